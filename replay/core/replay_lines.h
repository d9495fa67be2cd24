#pragma once
// Recorded replay data arrives with CR LF, lone CR or lone LF line ends: a
// line ends at every CR and every LF, and a run of them separates once, so
// no empty line comes out.

#include <string_view>
#include <vector>

namespace yul {

std::vector<std::u16string_view> SplitReplayLines(std::u16string_view text);

// Walks the same lines without building a vector: each call gives the next
// line, or false at the end.
class ReplayLineCursor {
 public:
  explicit ReplayLineCursor(std::u16string_view text) : text_(text) {}
  bool Next(std::u16string_view& line);

 private:
  std::u16string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace yul
