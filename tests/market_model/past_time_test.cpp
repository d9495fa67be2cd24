// The past-time picker's logic: the minutes of a trading date, the scan
// moment of a chosen minute, and what a scan answer does to the date list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "market/model/date_fill.h"
#include "market/model/past_minutes.h"
#include "platform/core/exchange_time.h"
#include "platform/core/text.h"
#include "session/protocol.h"

namespace yul {
namespace {

// 15:31, then 15:19 down to 09:01.
std::vector<std::u16string> WholeDay() {
  // Holds 1 + 379 = 380 entries, the most any case expects; 15:20 to 15:30 are left out.
  std::vector<std::u16string> out{u"15:31"};
  for (int m = 15 * 60 + 19; m >= 9 * 60 + 1; --m) {
    char text[6];
    // Formats a minute of the day as hh:mm, 919 giving 15:19; six bytes hold the five characters
    // and the terminator.
    std::snprintf(text, sizeof text, "%02d:%02d", m / 60, m % 60);
    out.push_back(AsciiToUtf16(text));
  }
  return out;
}

struct WalkCase {
  const char* name;
  // chosen is the date picked and business the newest business date, both as YYYYMMDD numbers.
  std::int32_t chosen;
  std::int32_t business;
  const char16_t* server;  // YYYYMMDDhhmmss; empty: not known yet
  std::size_t count;
  const char16_t* first;   // when count > 0
  const char16_t* second;  // when count > 1
};

class MinuteWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(MinuteWalk, ListsTheMinutesNewestFirst) {
  const WalkCase& c = GetParam();
  const std::u16string_view stamp = c.server;
  // An empty stamp is passed as time 0, and the cases without a server time expect no minutes from
  // it.
  const std::int64_t t = stamp.empty() ? 0 : ParseLocalStamp(stamp).value();
  // For the business date itself the list starts at the server's minute: 10:30:45 gives 10:30 down
  // to 09:01, 630 - 541 + 1 = 90 entries. Between 15:20 and 15:30 it starts at 15:19, and from
  // 15:31 on it is the whole 380.
  const std::vector<std::u16string> got = ListPastMinutes(c.chosen, c.business, t);
  ASSERT_EQ(got.size(), c.count);
  if (c.count == 0) return;
  EXPECT_EQ(got.front(), c.first);
  if (c.count > 1) {
    EXPECT_EQ(got[1], c.second);
  }
  EXPECT_EQ(got.back(), u"09:01");
  // Whatever the start, the rest is the day's list from there on.
  const std::vector<std::u16string> day = WholeDay();
  // Comparing from the back checks that got is a tail of the whole day's list, in the same order
  // and with no gaps.
  EXPECT_TRUE(std::equal(got.rbegin(), got.rend(), day.rbegin()));
}

INSTANTIATE_TEST_SUITE_P(
    Picker, MinuteWalk,
    ::testing::Values(
        WalkCase{"at_10_30_45", 20141215, 20141215, u"20141215103045", 90, u"10:30", u"10:29"},
        WalkCase{"in_the_closing_auction", 20141215, 20141215, u"20141215152500", 379, u"15:19", u"15:18"},
        WalkCase{"at_15_31", 20141215, 20141215, u"20141215153100", 380, u"15:31", u"15:19"},
        WalkCase{"at_16_45", 20141215, 20141215, u"20141215164500", 380, u"15:31", u"15:19"},
        WalkCase{"at_16_10", 20141215, 20141215, u"20141215161000", 380, u"15:31", u"15:19"},
        WalkCase{"at_23_59", 20141215, 20141215, u"20141215235959", 380, u"15:31", u"15:19"},
        WalkCase{"at_09_01", 20141215, 20141215, u"20141215090130", 1, u"09:01", nullptr},
        WalkCase{"at_09_00", 20141215, 20141215, u"20141215090059", 0, nullptr, nullptr},
        WalkCase{"before_the_opening", 20141215, 20141215, u"20141215083000", 0, nullptr, nullptr},
        WalkCase{"a_past_date", 20141212, 20141215, u"20141215103045", 380, u"15:31", u"15:19"},
        WalkCase{"a_past_date_before_the_opening", 20141212, 20141215, u"20141215083000", 380, u"15:31",
                 u"15:19"},
        // A holiday: the newest business date is older than the server's.
        WalkCase{"business_date_older_than_the_server", 20141212, 20141212, u"20141215103045", 380, u"15:31",
                 u"15:19"},
        WalkCase{"server_time_unknown", 20141215, 20141215, u"", 0, nullptr, nullptr},
        WalkCase{"server_time_unknown_past_date", 20141212, 20141215, u"", 0, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PastMinuteStamp, IsTheDateTheMinuteAndZeroSeconds) {
  // The stamp is the date, the minute's digits without the colon and 00 seconds; an empty minute
  // or one with no digits yields an empty stamp.
  EXPECT_EQ(PastMinuteStamp(u"20141215", u"10:05"), u"20141215100500");
  EXPECT_EQ(PastMinuteStamp(u"20141215", u"15:31"), u"20141215153100");
  EXPECT_EQ(PastMinuteStamp(u"20141215", u""), u"");
  EXPECT_EQ(PastMinuteStamp(u"20141215", u":"), u"");
}

// The inputs are the date combo's current entries, the fresh date list, the business date, the
// chosen date and the search kind; the remaining fields are the expected plan.
struct FillCase {
  const char* name;
  std::vector<std::u16string> combo;
  std::vector<std::u16string> dates;
  std::int32_t business;
  const char16_t* chosen;
  std::int32_t kind;
  bool rebuild;
  int select;
  const char16_t* chosenAfter;
  bool listMinutes;
};

class DateFillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(DateFillTable, Plans) {
  const FillCase& c = GetParam();
  // rebuild follows whether the combo already holds exactly the new dates. select is the chosen
  // date's index in the new list, falling back to 0 and the newest date when it is not listed, and
  // -1 when there are no dates.
  const DateFill f = DateFill::Plan(c.combo, c.dates, c.business, c.chosen, c.kind);
  EXPECT_EQ(f.rebuild, c.rebuild);
  EXPECT_EQ(f.select, c.select);
  EXPECT_EQ(f.chosenDate, c.chosenAfter);
  EXPECT_EQ(f.listMinutes, c.listMinutes);
}

// kNew adds 20141215 and drops 20141210, so a choice of 20141210 falls off the list.
const std::vector<std::u16string> kOld{u"20141212", u"20141211", u"20141210"};
const std::vector<std::u16string> kNew{u"20141215", u"20141212", u"20141211"};

// Kind 3007 lists the minutes. 3016, whose answer already carries a minute, does not, and neither
// does 3004.
INSTANTIATE_TEST_SUITE_P(
    Picker, DateFillTable,
    ::testing::Values(
        FillCase{"first_fill", {}, kNew, 20141215, u"", 3007, true, 0, u"20141215", true},
        FillCase{"listed_choice_stays", kNew, kNew, 20141215, u"20141211", 3007, false, 2, u"20141211", true},
        FillCase{"past_time_answer_keeps_the_minutes", kNew, kNew, 20141215, u"20141212", 3016, false, 1,
                 u"20141212", false},
        FillCase{"new_list_keeps_a_listed_choice", kOld, kNew, 20141215, u"20141212", 3007, true, 1, u"20141212",
                 true},
        FillCase{"choice_no_longer_listed", kOld, kNew, 20141215, u"20141210", 3007, true, 0, u"20141215", true},
        FillCase{"no_dates_yet", {}, {}, 20141215, u"", 3007, true, -1, u"", false},
        FillCase{"other_kinds_list_nothing", kNew, kNew, 20141215, u"20141215", 3004, false, 0, u"20141215",
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace yul
