/*
 * Checks that SplitReplayLines and ReplayLineCursor cut UTF-16 text into the same lines. Any run
 * of CR and LF characters counts as one break, and empty lines never appear. Spaces inside a line
 * are kept. Each table case goes through both readers, and both must give the case's list.
 */
#include "replay/core/replay_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yul {
namespace {

struct LinesCase {
  std::u16string text;
  std::vector<std::u16string> lines;
};

class ReplayLinesTable : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ReplayLinesTable, CutsAtEveryBreakRun) {
  const LinesCase& c = GetParam();
  std::vector<std::u16string> got;
  for (auto line : SplitReplayLines(c.text)) got.emplace_back(line);
  EXPECT_EQ(got, c.lines);
  // The cursor walks the same lines.
  ReplayLineCursor cursor(c.text);
  std::vector<std::u16string> walked;
  std::u16string_view line;
  while (cursor.Next(line)) walked.emplace_back(line);
  EXPECT_EQ(walked, c.lines);
}

// A break run at the start or the end gives no empty line: "\n\ra\n\n\r\rb" yields only "a" and
// "b", and "\r\n\r\n" yields nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayLinesTable,
    ::testing::Values(LinesCase{u"", {}},                                         //
                      LinesCase{u"\r\n\r\n", {}},                                 //
                      LinesCase{u"a", {u"a"}},                                    //
                      LinesCase{u"a\r\nb\r\n", {u"a", u"b"}},                     // CR LF
                      LinesCase{u"a\rb\nc", {u"a", u"b", u"c"}},                  // lone CR, lone LF
                      LinesCase{u"\n\ra\n\n\r\rb", {u"a", u"b"}},                 // runs separate once
                      LinesCase{u"090000^1^2\r\n090001^3", {u"090000^1^2", u"090001^3"}},
                      LinesCase{u"  x \r y", {u"  x ", u" y"}}));                 // no trimming

}  // namespace
}  // namespace yul
