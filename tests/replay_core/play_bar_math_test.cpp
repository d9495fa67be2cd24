#include "replay/core/play_bar_math.h"

#include <gtest/gtest.h>

#include <climits>

#include "replay/core/play_engine.h"

namespace yul::play_bar {
namespace {

TEST(PlayBarMath, TimeToXOnAStripOf28800Pixels) {
  const std::pair<std::int64_t, int> cases[] = {
      {80000, 10}, {93000, 10 + 5400}, {120000, 10 + 14400}, {160000, 10 + 28800}, {85959, 10 + 3599},
      {87000, 10 + 1800},  // no such minute: 70 minutes less 40
  };
  for (auto [t, x] : cases) EXPECT_EQ(TimeToX(t, 10, 10 + kRange), x) << t;
  EXPECT_EQ(TimeToX(120000, 0, 100), 50);
}

TEST(PlayBarMath, LayoutOfTheBar) {
  const Layout l = LayoutFor(692, 136);  // the player's bar at its normal size
  EXPECT_EQ(l.frame, (Rect{145, 25, 689, 131}));
  EXPECT_EQ(l.strip, (Rect{160, 35, 679, 121}));
  EXPECT_EQ(l.slider, (Rect{150, 5, 689, 25}));
  EXPECT_EQ(l.vLine, (Rect{160, 35, 161, 121}));
  EXPECT_EQ(l.hLine, (Rect{160, 35, 679, 36}));
  EXPECT_DOUBLE_EQ(l.pixelsPerSecond, 517.0 / kRange);
  // A client too small for the strip: empty rectangles, none inverted.
  const Layout tiny = LayoutFor(100, 20);
  for (const Rect& r : {tiny.frame, tiny.strip, tiny.slider, tiny.vLine, tiny.hLine}) {
    EXPECT_LE(r.left, r.right);
    EXPECT_LE(r.top, r.bottom);
  }
  EXPECT_TRUE(tiny.strip.IsEmpty());
}

TEST(PlayBarMath, AxesOfTheStrip) {
  const Axes a = AxesFor(Rect{160, 35, 679, 121});  // 86 high: a step of 10.75, lines 10 apart
  EXPECT_EQ(a.midY, 78);
  EXPECT_DOUBLE_EQ(a.unit, 10.75);
  EXPECT_EQ(a.topY, 48);
  EXPECT_EQ(a.bottomY, 108);
  EXPECT_EQ(a.lineY, (std::array<int, 7>{108, 98, 88, 78, 68, 58, 48}));
  EXPECT_EQ(a.labels[0].box, (Rect{0, 102, 157, 114}));  // "3" at the lowest line
  EXPECT_EQ(a.labels[0].value, 3);
  EXPECT_EQ(a.labels[1].box, (Rect{0, 74, 157, 86}));  // "0"
  EXPECT_EQ(a.labels[1].value, 0);
  EXPECT_EQ(a.labels[2].box, (Rect{0, 44, 157, 56}));  // "3" above
  EXPECT_EQ(a.labels[2].value, 3);
  EXPECT_EQ(a.hours.front().hour, 9);
  EXPECT_EQ(a.hours.front().x, 160 + 3600 * 519 / kRange);
  EXPECT_EQ(a.hours.back().hour, 16);
  EXPECT_EQ(a.hours.back().x, 679);
  EXPECT_EQ(a.hours.back().labelBox, (Rect{669, 111, 689, 125}));
}

TEST(PlayBarMath, SummaryBarsFilterAndHeights) {
  const Rect strip{160, 35, 679, 121};
  const Axes a = AxesFor(strip);  // middle 78, lines from 48 to 108
  const auto x = [&](int t) { return TimeToX(t, strip.left, strip.right); };
  const std::deque<YUL> points = {
      {u"", 82959, 100, 300},      // before 08:30:00: skipped
      {u"", 83000, 100, 300},      // asks 3 times the bids: three steps, the top line
      {u"", 100000, 200, 100},     // bids twice the asks: two steps down
      {u"", 110000, 50, 0},        // no asks: taken as 1, clipped to the lowest line
      {u"", 120000, 0, 50},        // no bids: taken as 1, clipped to the top line
      {u"", 130000, 7, 7},         // equal: one pixel above the middle
      {u"", 133000, 0, 0},         // equal at zero too
      {u"", 140000, -3, 100},      // a negative total makes no ratio: no bar
      {u"", 150000, 1, INT_MAX},   // huge: clipped
      {u"", 155900, 100, 1000},    // the last point drawn, clipped to three steps
      {u"", 155901, 100, 300},     // after 15:59:00: skipped
  };
  const std::vector<Bar> bars = SummaryBars(points, strip, a, LayoutFor(692, 136).pixelsPerSecond);
  const std::vector<Bar> want = {
      {{x(83000), 48, x(83000) + 1, 78}, kAskHeavy},   {{x(100000), 78, x(100000) + 1, 99}, kBidHeavy},
      {{x(110000), 78, x(110000) + 1, 108}, kBidHeavy}, {{x(120000), 48, x(120000) + 1, 78}, kAskHeavy},
      {{x(130000), 77, x(130000) + 1, 78}, kAskHeavy},  {{x(133000), 77, x(133000) + 1, 78}, kAskHeavy},
      {{x(150000), 48, x(150000) + 1, 78}, kAskHeavy},  {{x(155900), 48, x(155900) + 1, 78}, kAskHeavy},
  };
  ASSERT_EQ(bars.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(bars[i].rect, want[i].rect) << i;
    EXPECT_EQ(bars[i].color, want[i].color) << i;
  }
  EXPECT_EQ(x(83000), 192);
  EXPECT_EQ(x(155900), 677);
  EXPECT_TRUE(SummaryBars({}, strip, a, 0.02).empty());
}

TEST(PlayBarMath, SliderReleasesAndStripClicks) {
  const std::pair<int, std::int64_t> releases[] = {{0, 80000}, {5400, 93000}, {28800, 160000}, {-5, 80000},
                                                   {30000, 160000}, {3599, 85959}};
  for (auto [position, t] : releases) EXPECT_EQ(SliderSeekTime(position), t) << position;

  const Rect strip{20, 10, 220, 50};
  struct Click {
    int x, y;
    std::optional<std::int64_t> seek;
  } clicks[] = {
      {20, 30, 80000},        // the left edge
      {120, 30, 120000},      // the middle
      {219, 49, 155736},      // the last pixel inside
      {220, 30, std::nullopt},  // the right edge lies outside
      {19, 30, std::nullopt}, {100, 9, std::nullopt}, {100, 50, std::nullopt},
  };
  for (const Click& c : clicks) EXPECT_EQ(StripSeekTime(strip, c.x, c.y), c.seek) << c.x << "," << c.y;
}

TEST(PlayBarMath, ClockTimerShowsNothingWhilePausedOrAtZero) {
  struct Case {
    bool playing;
    std::int64_t clockMs;
    std::optional<std::string> text;
    int slider;
  } cases[] = {
      {true, HhmmssToMs(93005), "09:30:05", 5405},
      {true, HhmmssToMs(85000), "08:50:00", 3000},
      {true, HhmmssToMs(75959), "07:59:59", 0},  // before 08:00:00: the left end
      {true, HhmmssToMs(170000), "17:00:00", kRange},
      {true, 1, "00:00:00", 0},
      {false, HhmmssToMs(93005), std::nullopt, 0},  // paused
      {true, 0, std::nullopt, 0},                   // no clock yet
  };
  for (const Case& c : cases) {
    const std::optional<ClockShow> show = ClockTimer(c.playing, c.clockMs);
    ASSERT_EQ(show.has_value(), c.text.has_value()) << c.clockMs;
    if (!show) continue;
    EXPECT_EQ(show->text, *c.text);
    EXPECT_EQ(show->sliderPosition, c.slider) << c.clockMs;
  }
  EXPECT_EQ(SecondsToHhmmss(31800), "085000");
  EXPECT_EQ(SecondsToHhmmss(-1), "000000");
}

TEST(PlayBarMath, SpeedSteps) {
  int speed = 1;
  std::vector<int> seen;
  for (int i = 0; i < 7; ++i) seen.push_back(speed = FasterSpeed(speed));
  EXPECT_EQ(seen, (std::vector<int>{2, 4, 8, 16, 32, 64, 128}));
  EXPECT_EQ(SpeedText(speed), "x128");
  EXPECT_EQ(FasterSpeed(128), 128);
  EXPECT_EQ(SlowerSpeed(1), 1);
  EXPECT_EQ(SlowerSpeed(128), 64);
  EXPECT_EQ(SlowerSpeed(3), 1);
}

}  // namespace
}  // namespace yul::play_bar
