/*
 * Filters the cursor's lines. Only the very first line read is trimmed of blanks, so a first line
 * of spaces alone is skipped. A later line of spaces is not empty, so it is returned as it is.
 */
#include "replay/core/replay_text_lines.h"

namespace yul {

namespace {
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\n'; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

bool ReplayTextLines::Next(std::u16string_view& line) {
  std::u16string_view got;
  while (cursor_.Next(got)) {
    if (first_) {
      first_ = false;
      got = Trim(got);
    }
    if (got.empty()) continue;
    line = got;
    return true;
  }
  return false;
}

}  // namespace yul
