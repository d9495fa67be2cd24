#pragma once
// The orders in which a window's merged notices and plain messages must be
// handled, shared by the tests of both event loops.

#include <cstdint>
#include <string>
#include <vector>

namespace yul::test {

struct NoticeMergeStep {
  int window;  // 0 or 1
  std::uint32_t code;
  bool notice;
};

struct NoticeMergeCase {
  const char* name;
  std::vector<NoticeMergeStep> posts;
  std::vector<std::string> handled;  // "window:code"
  bool repostWhileHandling = false;  // the plain message's handler posts the notice again
};

// A merge never lets a notice overtake a message posted after it for the
// same window: the notice that waits ahead of such a message takes no more
// merges, and the next one is queued behind it. Without anything between,
// or with only another window's message between, the notice still merges.
inline std::vector<NoticeMergeCase> NoticeMergeCases() {
  return {
      {"notice, notice", {{0, 5, true}, {0, 5, true}}, {"0:5"}},
      {"notice, message, notice", {{0, 5, true}, {0, 6, false}, {0, 5, true}}, {"0:5", "0:6", "0:5"}},
      {"notice, message, notice, notice",
       {{0, 5, true}, {0, 6, false}, {0, 5, true}, {0, 5, true}},
       {"0:5", "0:6", "0:5"}},
      {"notice, other window's message, notice", {{0, 5, true}, {1, 6, false}, {0, 5, true}}, {"0:5", "1:6"}},
      // The first notice has been taken by then; the one behind the message
      // still waits and takes the merge.
      {"notice, message that posts the notice, notice",
       {{0, 5, true}, {0, 6, false}, {0, 5, true}},
       {"0:5", "0:6", "0:5"},
       true},
  };
}

}  // namespace yul::test
