#pragma once
// Where the chart window's children go for a client of W x H: the 30-pixel
// top band with the period buttons, the minute box and the average toggles;
// the price pane, the 1-pixel splitter bar and the volume pane; the 20-pixel
// bottom band with the scroll bar and the zoom slider; the crosshair lines
// and the tracking rectangles. Sizes never go below 0.

#include <array>

#include "platform/core/rect.h"
#include "platform/core/size.h"

namespace yul {

struct ChartWindowLayout {
  static constexpr int kTopBand = 30;
  static constexpr int kBottomBand = 20;
  static constexpr int kAxisWidth = 70;
  static constexpr int kSplitterThickness = 1;
  static constexpr double kDefaultRatio = 0.8;
  // A bar pushed down stops this far above the bottom.
  static constexpr int kBarFromBottom = 23;
  // The top band's children: four period buttons from the left, the minute
  // box, and five average toggles ending at the right edge.
  static constexpr int kPeriodButtonWidth = 25;
  static constexpr int kPeriodButtonHeight = 22;
  static constexpr int kMinuteBoxLeft = 111;
  static constexpr int kMinuteBoxWidth = 50;
  static constexpr int kAverageButtonSize = 13;
  static constexpr int kAverageReach = 75;  // the first toggle's distance from the right edge

  int splitY = 0;
  // Positions only: these children keep their sizes.
  std::array<Point, 4> periodButtons{};
  Point minuteBox;
  std::array<Point, 5> averageButtons{};
  Rect pricePane;
  Rect volumePane;
  Rect candleTrack;  // the price pane less its axis strip
  Rect volumeTrack;  // the volume pane less its axis strip
  Rect vline;
  Rect hline;
  Rect scroll;
  Rect slider;
  Rect splitter;
};

// `ratio` is the splitter bar's position over the client height; 0 or less
// (never placed) stands for 0.8.
ChartWindowLayout ComputeChartWindowLayout(int width, int height, double ratio);

// The least client at which the children stand apart: the average toggles
// right of the minute box, and the bottom band (its slider at least
// `sliderHeight` high) with the bar above it below the top band. Smaller,
// they are drawn over each other.
Size ChartWindowLeast(int sliderHeight);

}  // namespace yul
