/*
 * Tests the exchange time helpers against UTC seconds computed here by civil-date arithmetic, so
 * no expected value depends on the C library's zone data. Each test first forces the Korean zone.
 * The tests check conversions both ways across day boundaries, today's date, and which
 * 14-character stamps ParseLocalStamp accepts.
 */
#include "platform/core/exchange_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace yul {
namespace {

// Seconds since 1970 of a UTC date and time, computed without the C library.
std::int64_t UtcSeconds(int y, int m, int d, int hh, int mm, int ss) {
  // Starts the year in March so that the leap day falls at its end; January 2024 becomes month
  // index 10 of 2023.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the March-based year: for 15 December, index 9 gives (153*9+2)/5 = 275, plus 14 gives
  // 289.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // The offset makes 1970-01-01 day zero.
  const std::int64_t days = era * 146097 + doe - 719468;
  return days * 86400 + hh * 3600 + mm * 60 + ss;
}

class ExchangeTime : public ::testing::Test {
 protected:
  void SetUp() override { UseExchangeTimeZone(); }
};

TEST_F(ExchangeTime, ZoneIsKoreaWhateverTheMachineSays) {
  ::setenv("TZ", "America/New_York", 1);
  UseExchangeTimeZone();
  const std::string tz = std::getenv("TZ");
  EXPECT_TRUE(tz == "Asia/Seoul" || tz == "KST-9") << tz;
  // 2014-12-15 10:05:00 in Seoul is 01:05:00 UTC.
  EXPECT_EQ(FromLocalDateTime({2014, 12, 15, 10, 5, 0}), UtcSeconds(2014, 12, 15, 1, 5, 0));
  // Just after midnight in Seoul is still the previous day in UTC.
  EXPECT_EQ(LocalYmd(UtcSeconds(2024, 2, 29, 15, 30, 0)), 20240301);
  const LocalDateTime d = ToLocalDateTime(UtcSeconds(2024, 7, 1, 23, 59, 59));
  EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, 20240702);
  EXPECT_EQ(d.hour, 8);
  EXPECT_EQ(d.minute, 59);
  EXPECT_EQ(d.second, 59);
}

TEST_F(ExchangeTime, TodayIsTheDateInSeoul) {
  const std::int64_t before = NowSeconds();
  const std::int32_t today = TodayYmd();
  const std::int64_t after = NowSeconds();
  // The day number of UTC shifted by nine hours, at either end of the call.
  const std::int64_t day = UtcSeconds(today / 10000, today / 100 % 100, today % 100, 0, 0, 0) / 86400;
  // Either end is accepted because the date can change between the two NowSeconds reads.
  EXPECT_TRUE(day == (before + 9 * 3600) / 86400 || day == (after + 9 * 3600) / 86400) << today;
}

TEST_F(ExchangeTime, StampParsing) {
  struct Case {
    const char* what;
    std::u16string_view text;
    std::int64_t expected;  // 0: refused
  } cases[] = {
      {"plain", u"20141215100500", UtcSeconds(2014, 12, 15, 1, 5, 0)},
      {"longer text uses 14 characters", u"20141215100500123", UtcSeconds(2014, 12, 15, 1, 5, 0)},
      {"leap day", u"20240229235959", UtcSeconds(2024, 2, 29, 14, 59, 59)},
      {"13 characters", u"2014121510050", 0},
      {"empty", u"", 0},
      {"letters", u"2014121510050x", 0},
      {"blank inside", u"2014 215100500", 0},
      {"sign", u"-0141215100500", 0},
      {"month 13", u"20141315100500", 0},
      {"30 February", u"20150230100500", 0},
      {"29 February of a common year", u"20230229100500", 0},
      {"hour 24", u"20141215240000", 0},
      {"minute 60", u"20141215106000", 0},
      {"year 0000", u"00000101000000", 0},
      {"full-width digits", u"２０１４1215100500", 0},
  };
  for (const auto& c : cases) {
    // An expected value of 0 marks a refusal; every accepted case lies after 1970, so none of them
    // is 0.
    const auto got = ParseLocalStamp(c.text);
    if (c.expected == 0) {
      EXPECT_FALSE(got.has_value()) << c.what;
    } else {
      ASSERT_TRUE(got.has_value()) << c.what;
      EXPECT_EQ(*got, c.expected) << c.what;
    }
  }
}

}  // namespace
}  // namespace yul
