/*
 * Tests the HOGA row record. GetTimeText shows a time by its length, its level and today's date.
 * ParseLine fills only the time, price and quantity fields from a '|'-separated line. The time
 * field keeps the length of an over-long value while reading only its first 14 characters, and a
 * byte-wise copy keeps the same time.
 */
#include "market/model/hoga.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace yul {
namespace {

// Builds a row with only its time and level set.
HOGA At(std::u16string_view time, int level) {
  HOGA h;
  h.time.Assign(time);
  h.level = level;
  return h;
}

struct TimeCase {
  const char16_t* time;
  int level;
  const char16_t* today;
  const char16_t* shown;
};

class TimeTextTable : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeTextTable, ShowsAsTheRulesSay) {
  const TimeCase& c = GetParam();
  EXPECT_EQ(At(c.time, c.level).GetTimeText(c.today), std::u16string(c.shown));
}

// A 14-character time shows as HH:MM:SS on today's date and as MM/DD HH:MM otherwise, at any level
// tested. A 6-character time shows only above level 10. An empty today never matches, so dated
// times take the MM/DD form.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeTextTable,
    ::testing::Values(TimeCase{u"20240105090012", 1, u"20240105", u"09:00:12"},
                      TimeCase{u"20240104153012", 1, u"20240105", u"01/04 15:30"},
                      TimeCase{u"090012", 5, u"20240105", u""},
                      TimeCase{u"090012", 12, u"20240105", u"09:00:12"},
                      TimeCase{u"090012", 11, u"20240105", u"09:00:12"},
                      TimeCase{u"090012", 10, u"20240105", u""},
                      // 20 characters: only the first 14 are read.
                      TimeCase{u"20240105090012345678", 3, u"20240105", u"09:00:12"},
                      TimeCase{u"20240104090012345678", 3, u"20240105", u"01/04 09:00"},
                      // An empty today (the replay book): never today's form.
                      TimeCase{u"20240105090012", 3, u"", u"01/05 09:00"},
                      TimeCase{u"090012", 15, u"", u"09:00:12"},
                      // 7 to 13 characters never show; nor a 5-character one.
                      TimeCase{u"0900123", 15, u"20240105", u""},
                      TimeCase{u"2024010509001", 15, u"20240105", u""},
                      TimeCase{u"90012", 15, u"20240105", u""}));

// The fields are time, price, bid and ask quantity in that order. Level and change must survive a
// parse untouched.
TEST(HogaTest, ParseLineFillsTimePriceAndQuantitiesOnly) {
  HOGA h;
  h.level = 7;
  h.change = -3;
  h.ParseLine(u"20240105090012|10050|120|340");
  EXPECT_EQ(h.time.Kept(), u"20240105090012");
  EXPECT_EQ(h.price, 10050);
  EXPECT_EQ(h.bidQty, 120);
  EXPECT_EQ(h.askQty, 340);
  EXPECT_EQ(h.level, 7);
  EXPECT_EQ(h.change, -3);
  // A leading separator shifts nothing; missing fields read as 0.
  h.ParseLine(u"|20240105090013|99");
  EXPECT_EQ(h.time.Kept(), u"20240105090013");
  EXPECT_EQ(h.price, 99);
  EXPECT_EQ(h.bidQty, 0);
  EXPECT_EQ(h.askQty, 0);
}

// A 25-character time reports length 25 but keeps only its first 14 characters. The memcpy copy
// must compare equal and format the same, which is what raw copies of HOGA rows rely on.
TEST(HogaTest, ALongTimeKeepsItsLengthAndCopiesAsPlainBytes) {
  HOGA h;
  h.ParseLine(u"2024010509001234567890123|1|2|3");
  EXPECT_EQ(h.time.Length(), 25u);
  EXPECT_EQ(h.time.Kept(), u"20240105090012");
  HOGA copy;
  std::memcpy(static_cast<void*>(&copy), &h, sizeof h);
  EXPECT_EQ(copy.time, h.time);
  EXPECT_EQ(copy.GetTimeText(u"20240105"), u"09:00:12");
}

}  // namespace
}  // namespace yul
