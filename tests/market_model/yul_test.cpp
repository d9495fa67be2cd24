// The ratio pane's arithmetic: the 3015 lines, the grid, the x of a time,
// the bars and the live minute.
#include "market/model/yul.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace yul::ratio_pane {
namespace {

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

TEST(MinuteHistoryTest, LinesBecomePointsByTheStampRule) {
  const std::u16string data =
      u"20240105090000|300|100\n"     // kept
      u"0|1|2\n"                      // stamp 0: dropped
      u"|20240105090100|5|6\n"        // a leading "|": the stamp before it is empty, dropped
      u" |7|8\n"                      // blank stamp: dropped
      u"abc|1|2\n"                    // not a number: dropped
      u"\n"
      u"20240105|40|50\n"             // 8 characters: time 0
      u"20240105091500\n"             // missing fields read 0
      u"20240105093000|11|22\r\n"     // a trailing CR stays, and is not read
      u"20240105100000|33|44|9|9\n"   // fields after the third ignored
      u"12345678901234567890|1|1";    // 20 digits saturate
  const std::vector<YUL> points = LoadMinuteHistory(data);
  const std::vector<YUL> expected = {
      {u"20240105090000", 90000, 100, 300},
      {u"20240105", 0, 50, 40},
      {u"20240105091500", 91500, 0, 0},
      {u"20240105093000", 93000, 22, 11},
      {u"20240105100000", 100000, 44, 33},
      {u"12345678901234567890", kMax32, 1, 1},
  };
  EXPECT_EQ(points, expected);
  EXPECT_TRUE(LoadMinuteHistory(u"").empty());
}

TEST(RatioGridTest, StepsMiddleAndOuterLinesFollowThePlotHeight) {
  struct Case {
    int height;
    int steps;
    double unitHeight;
  };
  for (const Case c : {Case{59, 3, 59 * 0.5 / 3}, Case{60, 3, 10.0}, Case{63, 3, 10.5}, Case{64, 4, 8.0},
                       Case{300, 18, 300 * 0.5 / 18}}) {
    const Rect plot{25, 5, 400, 5 + c.height};
    const Grid g = GridOf(plot);
    EXPECT_EQ(g.steps, c.steps) << c.height;
    EXPECT_DOUBLE_EQ(g.unitHeight, c.unitHeight) << c.height;
    EXPECT_EQ(g.unit, static_cast<int>(c.unitHeight)) << c.height;
    EXPECT_EQ(g.midY, 5 + c.height / 2) << c.height;
    EXPECT_EQ(g.lowerY, g.midY + (c.steps - 1) * g.unit) << c.height;
    EXPECT_EQ(g.upperY, g.midY - (c.steps - 1) * g.unit) << c.height;
  }
  // A pane too small for a plot has an empty one, not an inverted one.
  EXPECT_EQ(PlotRect(20, 8), (Rect{25, 5, 25, 5}));
  EXPECT_EQ(PlotRect(600, 200), (Rect{25, 5, 593, 190}));
  EXPECT_DOUBLE_EQ(PixelsPerSecond(PlotRect(600, 200)), 566 / 23400.0);
}

TEST(RatioGridTest, TimesMapOntoTheTradingDay) {
  const Rect plot{25, 5, 25 + 2340, 100};
  EXPECT_EQ(XOfTime(90000, plot), 25);
  EXPECT_EQ(XOfTime(153000, plot), 25 + 2340);
  // HHMMSS arithmetic: 08:59:00 is -41 "minutes" of 60 seconds, left of
  // the plot.
  EXPECT_EQ(XOfTime(85900, plot), 25 - 246);
  EXPECT_EQ(XOfTime(101500, plot), 25 + 450);
  // Far past the day: in 64 bits, no wrap.
  EXPECT_GT(XOfTime(kMax32, plot), std::int64_t{kMax32} / 10000);
  EXPECT_LT(XOfTime(std::numeric_limits<std::int32_t>::min(), plot), 0);
  EXPECT_EQ(XOfHour(0, plot), 25);
  EXPECT_EQ(XOfHour(6, plot), 25 + 2160);
  EXPECT_EQ(XOfHour(7, plot), 25 + 2520);  // 16:00, right of the 15:30 close
}

TEST(RatioBarTest, BarsRiseForAsksAndFallForBidsWithinTheOuterLines) {
  const Rect plot{25, 5, 593, 305};  // height 300: 18 steps of 8.33
  const Grid g = GridOf(plot);
  const int u3 = static_cast<int>(3 * g.unitHeight);
  struct Case {
    std::int32_t ask, bid;
    int top, bottom;
    ColorRef color;
  };
  const Case cases[] = {
      {300, 100, g.midY - u3, g.midY, kUp},
      {100, 300, g.midY, g.midY + u3, kDown},
      {0, 0, g.midY - 1, g.midY, kUp},
      {0, 500, g.midY, g.lowerY, kDown},             // an ask of 0 counts as 1: clipped
      {2000000000, 0, g.upperY, g.midY, kUp},        // one-sided: clipped, no overflow
      {0, 2000000000, g.midY, g.lowerY, kDown},
      {-5, 3, g.midY, g.midY, kDown},                // hostile totals draw nothing
  };
  for (const Case& c : cases) {
    const Bar bar = BarOf(YUL{u"", 100000, c.bid, c.ask}, plot, g);
    EXPECT_EQ(bar.top, c.top) << c.ask << "/" << c.bid;
    EXPECT_EQ(bar.bottom, c.bottom) << c.ask << "/" << c.bid;
    EXPECT_EQ(bar.color, c.color) << c.ask << "/" << c.bid;
    EXPECT_EQ(bar.x, XOfTime(100000, plot));
  }
}

TEST(LiveMinuteTest, TheFirstPushOfANewMinuteAddsOnePoint) {
  std::vector<YUL> points = {{u"20240105101400", 101400, 10, 20}};
  std::optional<YUL> p = LiveMinutePoint(points, 20240105, u"101505", 111, 222);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(*p, (YUL{u"20240105101500", 101500, 111, 222}));
  points.push_back(*p);
  EXPECT_FALSE(LiveMinutePoint(points, 20240105, u"101540", 1, 2).has_value());
  EXPECT_FALSE(LiveMinutePoint(points, 20240105, u"101500", 1, 2).has_value());
  // Nothing before a day is loaded.
  EXPECT_FALSE(LiveMinutePoint({}, 20240105, u"101505", 1, 2).has_value());
  // An early morning time keeps its six digits in the stamp.
  EXPECT_EQ(LiveMinutePoint({{u"x", 0, 0, 0}}, 20240105, u"090130", 1, 2)->stamp, u"20240105090100");
}

}  // namespace
}  // namespace yul::ratio_pane
