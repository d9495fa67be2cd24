/*
 * Checks that FieldCursor yields exactly the fields SplitFields makes for awkward lines, then
 * empty views once they run out, and that another separator can be passed.
 */
#include "market/model/field_cursor.h"

#include <gtest/gtest.h>

#include "session/packet.h"

namespace yul {
namespace {

// The cursor reads exactly SplitFields' fields, then "" for ever.
TEST(FieldCursorTest, ReadsTheFieldsSplitFieldsMakes) {
  // Empty, leading, trailing and doubled bars put empty fields at every position, so both readers
  // must agree on each.
  for (std::u16string_view line : {u"", u"|", u"||", u"a", u"|a", u"a|", u"|a|b", u"a||b|", u"||a", u"093005|1|2"}) {
    const std::vector<std::u16string_view> fields = SplitFields(line);
    FieldCursor cursor(line);
    for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(cursor.Next(), fields[i]) << i;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cursor.Next(), u"");
  }
  FieldCursor caret(u"^1^2", u'^');
  EXPECT_EQ(caret.Next(), u"1");
  EXPECT_EQ(caret.Next(), u"2");
}

}  // namespace
}  // namespace yul
