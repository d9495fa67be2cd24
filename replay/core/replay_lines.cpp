/*
 * Cuts UTF-16 text into lines at CR and LF without copying. The cursor skips any run of breaks,
 * then takes characters up to the next break, and SplitReplayLines collects each line as a view
 * into the same text.
 */
#include "replay/core/replay_lines.h"

namespace yul {

namespace {
bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }
}  // namespace

bool ReplayLineCursor::Next(std::u16string_view& line) {
  while (pos_ < text_.size() && IsBreak(text_[pos_])) ++pos_;
  // Empty text, or text made only of breaks, gives no line at all.
  if (pos_ >= text_.size()) return false;
  std::size_t end = pos_;
  while (end < text_.size() && !IsBreak(text_[end])) ++end;
  line = text_.substr(pos_, end - pos_);
  pos_ = end;
  return true;
}

std::vector<std::u16string_view> SplitReplayLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  ReplayLineCursor cursor(text);
  std::u16string_view line;
  while (cursor.Next(line)) lines.push_back(line);
  return lines;
}

}  // namespace yul
