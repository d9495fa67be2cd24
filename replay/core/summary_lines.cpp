#include "replay/core/summary_lines.h"

#include "market/model/field_cursor.h"
#include "platform/core/text_number.h"
#include "replay/core/replay_text_lines.h"

namespace yul {

// Turns each non-empty line into one YUL point whose fields are cut at '^'. The stamp keeps its
// full text, and the two totals go through ToInt32.
std::size_t ReadSummaryLines(std::u16string_view text, std::vector<YUL>& out) {
  constexpr std::size_t kTimeFrom = 8;
  std::size_t n = 0;
  ReplayTextLines lines(text);
  std::u16string_view line;
  while (lines.Next(line)) {
    FieldCursor f(line, u'^');
    YUL point;
    const std::u16string_view stamp = f.Next();
    point.stamp.assign(stamp);
    // Only the tail from index 8 is read as the time: a 14-character stamp ending in 093000 passes
    // just "093000" to ToInt32.
    point.time = stamp.size() > kTimeFrom ? ToInt32(stamp.substr(kTimeFrom)) : 0;
    point.totalAsk = ToInt32(f.Next());
    point.totalBid = ToInt32(f.Next());
    out.push_back(std::move(point));
    ++n;
  }
  return n;
}

}  // namespace yul
