/*
 * Turns a pane's snapshot into drawable shapes: candle bodies and wicks, volume bars and
 * moving-average polylines. Each builder walks the shown candles in reverse storage order, so the
 * oldest lands at the plot's left, and steps x by the layout's slot width. Values become y through
 * the view's scale. Rectangles are clipped, and Trunc keeps doubles within int before conversion.
 */
#include "chart/model/pane_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace yul {
namespace {

// Clamping first matters, because converting a double outside int's range to int is undefined
// behaviour.
int Trunc(double v) {
  return static_cast<int>(std::clamp(std::trunc(v), static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

double AverageOf(const TICK& tick, int length) {
  switch (length) {
    case 5: return tick.ma5;
    case 10: return tick.ma10;
    case 20: return tick.ma20;
    case 60: return tick.ma60;
    case 120: return tick.ma120;
    default: return 0;
  }
}

bool IsAverageShown(const SeriesSnapshot& s, int length) {
  switch (length) {
    case 5: return s.showMA5;
    case 10: return s.showMA10;
    case 20: return s.showMA20;
    case 60: return s.showMA60;
    case 120: return s.showMA120;
    default: return false;
  }
}

std::vector<CandleShape> CandleShapes(const PaneView& view) {
  std::vector<CandleShape> out;
  if (!view.HasCandles()) return out;
  const SeriesSnapshot& s = view.Snapshot();
  const PaneLayout& l = view.Layout();
  out.reserve(s.shown.size());
  // Declared outside the loop so that an unchanged candle inherits the previous candle's colour.
  BarColor color = BarColor::kRising;
  double x = l.plot.left;
  for (auto it = s.shown.rbegin(); it != s.shown.rend(); ++it, x += l.slotWidth) {
    const TICK& t = *it;
    // A malformed candle's open or close outside its own high and low is
    // drawn at the nearer of the two: the range covers highs and lows only.
    const std::int32_t high = std::max(t.high, t.low);
    const std::int32_t low = std::min(t.high, t.low);
    const std::int32_t open = std::clamp(t.open, low, high);
    const std::int32_t close = std::clamp(t.close, low, high);
    CandleShape c;
    const std::int64_t left = Trunc(x);
    std::int64_t right = Trunc(static_cast<double>(left) + l.bodyWidth);
    const std::int64_t yHigh = view.ValueToY(high);
    const std::int64_t yLow = view.ValueToY(low);
    const std::int64_t yOpen = view.ValueToY(open);
    const std::int64_t yClose = view.ValueToY(close);
    // Rising: body from yClose down to yOpen; falling: yOpen down to yClose; unchanged: one pixel
    // at yOpen. Higher prices get smaller y, since PriceToY maps the maximum price to the plot
    // top.
    std::int64_t top = yOpen;
    std::int64_t bottom = yOpen + 1;
    if (close < open) {
      color = BarColor::kFalling;
      bottom = yClose;
    } else if (close > open) {
      color = BarColor::kRising;
      top = yClose;
      bottom = yOpen;
    }
    // At least one pixel of width and height, so a thin or flat candle still shows.
    if (right == left) right = left + 1;
    if (bottom == top) bottom = top + 1;
    c.color = color;
    // Cut to the plot: nothing is drawn outside it, whatever the range.
    c.body = Rect::Clip(left, top, right, bottom, l.plot);
    // The wick is one pixel wide at the body's centre and runs from the high's y to the low's.
    const std::int64_t xw = Trunc(l.bodyWidth / 2 + x);
    c.wick = Rect::Clip(xw, yHigh, xw + 1, yLow, l.plot);
    out.push_back(c);
  }
  return out;
}

std::vector<VolumeBar> VolumeBars(const PaneView& view) {
  std::vector<VolumeBar> out;
  if (!view.HasCandles()) return out;
  const SeriesSnapshot& s = view.Snapshot();
  const PaneLayout& l = view.Layout();
  out.reserve(s.shown.size());
  // The loop carries the previous volume forward, starting from the reference candle's, so each
  // bar compares with its older neighbour; an equal volume counts as falling.
  std::int32_t refVolume = s.ref ? s.ref->volume : 0;
  // The bars stand on the frame's bottom and stay within the plot's sides
  // and top.
  const Rect bars{l.plot.left, l.plot.top, l.plot.right, l.frame.bottom};
  double x = l.plot.left;
  for (auto it = s.shown.rbegin(); it != s.shown.rend(); ++it, x += l.slotWidth) {
    const std::int64_t left = Trunc(x);
    std::int64_t right = Trunc(static_cast<double>(left) + l.bodyWidth);
    if (right - left < 1) right = left + 1;
    out.push_back({it->volume > refVolume ? BarColor::kRising : BarColor::kFalling,
                   Rect::Clip(left, view.ValueToY(it->volume), right, l.frame.bottom, bars)});
    refVolume = it->volume;
  }
  return out;
}

std::vector<std::vector<Point>> AverageLines(const PaneView& view, int length) {
  std::vector<std::vector<Point>> lines;
  if (!view.HasCandles() || !IsAverageShown(view.Snapshot(), length)) return lines;
  const SeriesSnapshot& s = view.Snapshot();
  const PaneLayout& l = view.Layout();
  std::vector<Point> run;
  double x = l.plot.left;
  for (auto it = s.shown.rbegin(); it != s.shown.rend(); ++it, x += l.slotWidth) {
    const double v = AverageOf(*it, length);
    // The negated test also skips NaN averages.
    if (!(v > 0)) continue;
    const Point p{Trunc(l.slotWidth / 2 + x), view.ValueToY(static_cast<std::int64_t>(std::trunc(v)))};
    // A segment joins the previous point only when that point lies below
    // the top edge.
    if (!run.empty() && run.back().y <= 0) {
      if (run.size() > 1) lines.push_back(std::move(run));
      run.clear();
    }
    run.push_back(p);
  }
  if (run.size() > 1) lines.push_back(std::move(run));
  return lines;
}

}  // namespace yul
