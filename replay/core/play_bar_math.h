#pragma once
// The replay control bar's arithmetic: where its parts stand, the strip's
// axes and summary bars, times on the strip, slider positions and strip
// clicks to seek times, the clock text, the speed steps. The bar spans
// 08:00:00 to 16:00:00. No wx header here.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "market/model/yul.h"
#include "platform/core/color_ref.h"
#include "platform/core/rect.h"

namespace yul::play_bar {

inline constexpr int kRange = 28800;  // seconds from 08:00:00 to 16:00:00
inline constexpr int kSliderPage = 300;

// Fixed places in the bar's client area.
inline constexpr int kButtonY = 38;
inline constexpr int kRfX = 17;
inline constexpr int kPlayX = 60;
inline constexpr int kFfX = 103;
inline constexpr Rect kDateCombo{20, 105, 120, 200};  // the box at the top; the height is the open list's
inline constexpr Rect kClockBox{44, 15, 99, 33};
inline constexpr Rect kSpeedBox{44, 68, 99, 93};

inline constexpr ColorRef kBackground = Rgb(82, 82, 82);
inline constexpr ColorRef kSliderBackground = Rgb(83, 83, 83);
inline constexpr ColorRef kClockText = Rgb(210, 126, 36);  // the clock's and the speed's
inline constexpr ColorRef kSpeedRim = Rgb(39, 39, 39);
inline constexpr ColorRef kSpeedFill = Rgb(61, 61, 61);
inline constexpr ColorRef kRatioLine = Rgb(216, 216, 216);
inline constexpr ColorRef kLabelText = Rgb(50, 50, 50);
inline constexpr ColorRef kCrosshair = Rgb(203, 23, 67);
inline constexpr ColorRef kAskHeavy = Rgb(231, 17, 14);
inline constexpr ColorRef kBidHeavy = Rgb(30, 40, 235);

// The bar's places for a client of width x height. Nothing comes out
// inverted, however small the client.
struct Layout {
  Rect frame;   // the strip chart's frame
  Rect strip;   // its plot area: the frame inset by 15, 10, 10, 10
  Rect slider;  // x 150 to width - 3, y 5 to 25
  Rect vLine;   // the crosshair lines at rest: the strip's left edge, 1 wide
  Rect hLine;   // and its top edge, 1 high
  double pixelsPerSecond = 1.0;  // (strip width - 2) / kRange
};
Layout LayoutFor(int width, int height);

// The strip's ratio lines: the middle, three steps above and below.
struct Axes {
  int midY = 0;
  double unit = 1.0;  // one ratio step: a quarter of half the strip's height
  int topY = -1;      // the highest line, three whole steps above the middle
  int bottomY = 1;    // the lowest, three below
  std::array<int, 7> lineY{};  // from the lowest to the highest
  struct Label {
    Rect box;  // the text is right-aligned and centred vertically in it
    int value = 0;
  };
  std::array<Label, 3> labels{};  // "3" at the lowest line, "0" and "3" above the middle
  struct Hour {
    int x = 0;
    Rect labelBox;  // the text centred in it
    int hour = 0;
  };
  std::array<Hour, 8> hours{};  // 9 ... 16
};
Axes AxesFor(const Rect& strip);

// One summary point's bar, filled (right and bottom exclusive).
struct Bar {
  Rect rect;
  ColorRef color = kAskHeavy;
};
// The bars of the points from 08:30:00 to 15:59:00 inclusive, in order.
// A zero total counts as 1; a bar reaches three steps at most. Totals that
// make no positive ratio (negative ones from the wire) draw no bar.
std::vector<Bar> SummaryBars(const std::deque<YUL>& summary, const Rect& strip, const Axes& axes,
                             double pixelsPerSecond);

// "%02d%02d%02d" of hours, minutes and seconds; negative counts as 0.
std::string SecondsToHhmmss(std::int64_t seconds);
std::int64_t SecondsToHhmmssNumber(std::int64_t seconds);

// x of an HHMMSS time on a strip from `left` to `right`.
int TimeToX(std::int64_t hhmmss, int left, int right);

// The seek time (HHMMSS) of a slider released at `position` (0 ... kRange).
std::int64_t SliderSeekTime(int position);

// The seek time of a press at (x, y) in the bar; none outside the strip
// (its right and bottom edges are outside).
std::optional<std::int64_t> StripSeekTime(const Rect& strip, int x, int y);

// The clock text "HH:MM:SS" of a play clock in milliseconds.
std::string ClockText(std::int64_t clockMs);

// The slider position of a play clock. Before 08:00:00 the slider stands
// at its left end, after 16:00:00 at its right end.
int SliderPosition(std::int64_t clockMs);

// What the once-a-second clock timer shows: nothing while paused or while
// the clock is 0.
struct ClockShow {
  std::string text;
  int sliderPosition = 0;
};
std::optional<ClockShow> ClockTimer(bool playing, std::int64_t clockMs);

// FF doubles below 128, RF halves from 2.
inline int FasterSpeed(int speed) { return speed >= 128 ? speed : speed * 2; }
inline int SlowerSpeed(int speed) { return speed >= 2 ? speed / 2 : speed; }
// "x%d" of the speed.
std::string SpeedText(int speed);

}  // namespace yul::play_bar
