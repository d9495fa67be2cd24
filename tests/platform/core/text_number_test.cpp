/*
 * Tests lenient decimal parsing with saturation (ToInt32, ToInt64), formatting (IntToText), and
 * slicing helpers that clamp out-of-range positions instead of throwing.
 */
#include "platform/core/text_number.h"
#include "platform/core/text_slice.h"

#include <gtest/gtest.h>

#include <limits>

namespace yul {
namespace {

// Leading blanks are skipped, an optional sign is read, parsing stops at the first non-digit ("12
// 34" gives 12), no digits gives 0, and overflow clamps to the type's limits.
TEST(ToInt32, LenientDecimalWithSaturation) {
  struct Case {
    std::u16string_view text;
    std::int32_t expected;
  } cases[] = {
      {u"", 0},          {u"abc", 0},        {u"  42", 42},       {u"\t-17x", -17},
      {u"+8", 8},        {u"12 34", 12},     {u"-", 0},           {u"0012", 12},
      {u"2147483647", std::numeric_limits<std::int32_t>::max()},
      {u"2147483648", std::numeric_limits<std::int32_t>::max()},
      {u"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {u"-99999999999999999999", std::numeric_limits<std::int32_t>::min()},
      {u"99999999999999999999", std::numeric_limits<std::int32_t>::max()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToInt32(c.text), c.expected) << std::string(c.text.begin(), c.text.end());
  }
  EXPECT_EQ(ToInt64(u"9999999999"), 9999999999LL);
  // The most negative int64 must format correctly, a value whose magnitude exceeds the largest
  // positive int64.
  EXPECT_EQ(IntToText(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808");
  EXPECT_EQ(IntToText(0), u"0");
}

TEST(TextSlice, PositionsClampInsteadOfThrowing) {
  const std::u16string_view t = u"20261215093000";
  EXPECT_EQ(Left(t, 8), u"20261215");
  EXPECT_EQ(Left(u"2026", 8), u"2026");
  EXPECT_EQ(Mid(t, 8, 6), u"093000");
  EXPECT_EQ(Mid(u"abc", 4, 8), u"");
  // A negative start clamps to 0, so the slice starts at "a" and takes two characters.
  EXPECT_EQ(Mid(u"abc", -2, 2), u"ab");
  EXPECT_EQ(Mid(u"abc", 1, -1), u"");
  EXPECT_EQ(Mid(u"abc", 1), u"bc");
  EXPECT_EQ(Right(u"abc", 5), u"abc");
  EXPECT_EQ(Right(u"abc", 2), u"bc");
  std::u16string s = u"ac";
  Insert(s, 1, u"b");
  Insert(s, 99, u"d");
  Insert(s, -3, u"_");
  // Traced: "ac" becomes "abc", then 99 clamps to the end for "abcd", then -3 clamps to the front
  // for "_abcd".
  EXPECT_EQ(s, u"_abcd");
}

}  // namespace
}  // namespace yul
