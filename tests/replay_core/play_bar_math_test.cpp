#include "replay/core/play_bar_math.h"

#include <gtest/gtest.h>

#include "replay/core/play_engine.h"

namespace yul::play_bar {
namespace {

TEST(PlayBarMath, TimeToXOnAStripOf28800Pixels) {
  const std::pair<std::int64_t, int> cases[] = {
      {80000, 10}, {93000, 10 + 5400}, {120000, 10 + 14400}, {160000, 10 + 28800}, {85959, 10 + 3599},
  };
  for (auto [t, x] : cases) EXPECT_EQ(TimeToX(t, 10, 10 + kRange), x) << t;
  EXPECT_EQ(TimeToX(120000, 0, 100), 50);
}

TEST(PlayBarMath, SliderReleasesAndStripClicks) {
  EXPECT_EQ(SliderSeekTime(0), 80000);
  EXPECT_EQ(SliderSeekTime(5400), 93000);
  EXPECT_EQ(SliderSeekTime(28800), 160000);
  EXPECT_EQ(SliderSeekTime(-5), 80000);
  EXPECT_EQ(StripSeekTime(20, 20, 220), 80000);
  EXPECT_EQ(StripSeekTime(120, 20, 220), 120000);
  EXPECT_EQ(StripSeekTime(220, 20, 220), std::nullopt);  // the right edge is outside
  EXPECT_EQ(StripSeekTime(19, 20, 220), std::nullopt);
}

TEST(PlayBarMath, ClockTextAndSliderPosition) {
  EXPECT_EQ(SecondsToHhmmss(31800), "085000");
  EXPECT_EQ(SecondsToHhmmss(-1), "000000");
  EXPECT_EQ(ClockText(HhmmssToMs(93005)), "09:30:05");
  EXPECT_EQ(SliderPosition(HhmmssToMs(93000)), 5400);
  EXPECT_EQ(SliderPosition(HhmmssToMs(160000)), 28800);
  EXPECT_EQ(SliderPosition(HhmmssToMs(75959)), 0);  // before 08:00:00: the left end
  EXPECT_EQ(SliderPosition(0), 0);
}

TEST(PlayBarMath, SpeedSteps) {
  int speed = 1;
  for (int i = 0; i < 6; ++i) speed = FasterSpeed(speed);
  EXPECT_EQ(speed, 64);
  EXPECT_EQ(FasterSpeed(speed), 128);
  EXPECT_EQ(FasterSpeed(128), 128);
  EXPECT_EQ(SlowerSpeed(1), 1);
  EXPECT_EQ(SlowerSpeed(128), 64);
}

}  // namespace
}  // namespace yul::play_bar
