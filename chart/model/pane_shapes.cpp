#include "chart/model/pane_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace yul {
namespace {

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
  BarColor color = BarColor::kRising;
  double x = l.plot.left;
  for (auto it = s.shown.rbegin(); it != s.shown.rend(); ++it, x += l.slotWidth) {
    const TICK& t = *it;
    CandleShape c;
    const int left = Trunc(x);
    const int right = Trunc(left + l.bodyWidth);
    const int yHigh = view.ValueToY(t.high);
    const int yLow = view.ValueToY(t.low);
    const int yOpen = view.ValueToY(t.open);
    const int yClose = view.ValueToY(t.close);
    int top = yOpen;
    int bottom = yOpen + 1;
    if (t.close < t.open) {
      color = BarColor::kFalling;
      top = yOpen;
      bottom = yClose;
    } else if (t.close > t.open) {
      color = BarColor::kRising;
      top = yClose;
      bottom = yOpen;
    }
    c.color = color;
    c.body = {left, top, right, bottom};
    if (c.body.Width() == 0) c.body.right = left + 1;
    if (c.body.Height() == 0) c.body.bottom = top + 1;
    const int xw = Trunc(l.bodyWidth / 2 + x);
    c.wick = {xw, yHigh, xw + 1, yLow};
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
  std::int32_t refVolume = s.ref ? s.ref->volume : 0;
  double x = l.plot.left;
  for (auto it = s.shown.rbegin(); it != s.shown.rend(); ++it, x += l.slotWidth) {
    const int left = Trunc(x);
    int right = Trunc(left + l.bodyWidth);
    if (right - left < 1) right = left + 1;
    out.push_back({it->volume > refVolume ? BarColor::kRising : BarColor::kFalling,
                   {left, view.ValueToY(it->volume), right, l.frame.bottom}});
    refVolume = it->volume;
  }
  return out;
}

std::vector<std::vector<ChartPoint>> AverageLines(const PaneView& view, int length) {
  std::vector<std::vector<ChartPoint>> lines;
  if (!view.HasCandles() || !IsAverageShown(view.Snapshot(), length)) return lines;
  const SeriesSnapshot& s = view.Snapshot();
  const PaneLayout& l = view.Layout();
  std::vector<ChartPoint> run;
  double x = l.plot.left;
  for (auto it = s.shown.rbegin(); it != s.shown.rend(); ++it, x += l.slotWidth) {
    const double v = AverageOf(*it, length);
    if (!(v > 0)) continue;
    const ChartPoint p{Trunc(l.slotWidth / 2 + x), view.ValueToY(static_cast<std::int64_t>(std::trunc(v)))};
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
