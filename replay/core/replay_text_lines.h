#pragma once
// The lines of a recorded replay text (HOGA lines, tick lines, summary
// lines): cut at every CR and LF as SplitReplayLines cuts them, the first
// line trimmed of white space at both ends, and an empty line skipped.

#include <string_view>

#include "replay/core/replay_lines.h"

namespace yul {

class ReplayTextLines {
 public:
  explicit ReplayTextLines(std::u16string_view text) : cursor_(text) {}
  // The next non-empty line; false at the end.
  bool Next(std::u16string_view& line);

 private:
  ReplayLineCursor cursor_;
  bool first_ = true;
};

}  // namespace yul
