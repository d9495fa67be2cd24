#pragma once
// The colours of the chart panes and the chart window.

#include "platform/core/color_ref.h"

namespace yul::chart_color {

inline constexpr ColorRef kRising = Rgb(231, 17, 14);
inline constexpr ColorRef kFalling = Rgb(30, 40, 235);
inline constexpr ColorRef kGrid = Rgb(216, 216, 216);
inline constexpr ColorRef kOtherSeparator = Rgb(128, 128, 128);
inline constexpr ColorRef kAxis = Rgb(227, 227, 227);
inline constexpr ColorRef kMA5 = Rgb(206, 32, 183);
inline constexpr ColorRef kMA10 = Rgb(7, 39, 174);
inline constexpr ColorRef kMA20 = Rgb(245, 176, 0);
inline constexpr ColorRef kMA60 = Rgb(1, 159, 66);
inline constexpr ColorRef kMA120 = Rgb(119, 119, 119);
inline constexpr ColorRef kTopBand = Rgb(238, 227, 197);
inline constexpr ColorRef kTopBandLine = Rgb(50, 50, 50);
inline constexpr ColorRef kSplitter = Rgb(128, 128, 128);
inline constexpr ColorRef kCrosshair = Rgb(203, 23, 67);
inline constexpr ColorRef kTipBack = Rgb(255, 223, 114);
inline constexpr ColorRef kTooltipBack = Rgb(240, 240, 240);
// The main window's chart pane (and the replay player's): its background and
// the bar between its two charts.
inline constexpr ColorRef kPaneBack = Rgb(58, 58, 58);
inline constexpr ColorRef kPaneBar = Rgb(50, 50, 50);

// The averages in drawing order.
inline constexpr int kAverageLengths[5] = {5, 10, 20, 60, 120};
inline constexpr ColorRef kAverageColors[5] = {kMA5, kMA10, kMA20, kMA60, kMA120};

}  // namespace yul::chart_color
