#pragma once
// What a pane paints for its candles: candle bodies and wicks, volume bars
// and the moving-average lines, oldest candle first, in pixels of the pane.

#include <vector>

#include "chart/model/pane_view.h"

namespace yul {

enum class BarColor { kRising, kFalling };

struct CandleShape {
  BarColor color = BarColor::kRising;
  Rect body;
  Rect wick;  // empty when high and low meet
};

struct VolumeBar {
  BarColor color = BarColor::kFalling;
  Rect bar;
};

// The price pane's candles; an unchanged candle keeps the colour of the one
// before it (rising for the first).
std::vector<CandleShape> CandleShapes(const PaneView& view);
// The volume pane's bars, each rising when its volume exceeds the next older
// candle's (the oldest shown compared with the first candle outside the
// window, or with itself at the oldest candle).
std::vector<VolumeBar> VolumeBars(const PaneView& view);
// The lines of the `length`-candle average (5, 10, 20, 60 or 120) as
// polylines; candles without the average are skipped and the line joins
// across them. Nothing when the average is not shown.
std::vector<std::vector<Point>> AverageLines(const PaneView& view, int length);

// An average of a candle by its length; 0 for other lengths.
double AverageOf(const TICK& tick, int length);
bool IsAverageShown(const SeriesSnapshot& snapshot, int length);

}  // namespace yul
