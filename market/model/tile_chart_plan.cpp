/*
 * Turns a copied tile record into drawing marks: per shown tick a candle body, wick and volume bar
 * with their tones, the ma5 and ma20 lines, and horizontal lines at the capture and second alarm
 * prices. Both loops walk shown from its back, starting at the price plot's left edge and stepping
 * barStep, so the last element of shown is drawn leftmost.
 */
#include "market/model/tile_chart_plan.h"

#include <cmath>

#include "session/number_format.h"

namespace yul {
namespace {

std::vector<TileSegment> AveragePolyline(const TileGeometry& g, const SeriesSnapshot& s, double TICK::*average) {
  std::vector<TileSegment> out;
  Point previous;
  int x = g.pricePlot.left;
  for (std::size_t k = s.shown.size(); k-- > 0;) {
    const double value = s.shown[k].*average;
    // A non-positive average adds no point but x still advances; the next positive point joins the
    // last one kept, bridging the skipped ticks.
    if (value > 0) {
      // The point lies at the middle of the tick's step; std::trunc drops the fraction of both x
      // and the average before PriceY.
      const Point point{static_cast<int>(std::trunc(g.barStep * 0.5 + x)),
                             g.PriceY(static_cast<std::int64_t>(std::trunc(value)), s)};
      if (previous.y > 0) out.push_back({previous, point});
      previous = point;
    }
    x += g.barStep;
  }
  return out;
}

}  // namespace

TileChartPlan PlanTileChart(const TileGeometry& g, const TileRecordCopy& copy) {
  TileChartPlan plan;
  // These early returns give the plan as default-built, before drawn is set to true.
  if (!copy.bound || !copy.hasSeries) return plan;
  const SeriesSnapshot& s = copy.series;
  if (!TileGeometry::IsDrawable(s) || s.shown.empty()) return plan;
  plan.drawn = true;

  // The oldest shown candle's volume is compared with its older neighbour.
  const TICK* ref = s.ref ? &*s.ref : &s.shown.back();
  // Starting as up means a doji as the leftmost candle takes the up tone.
  CandleTone tone = CandleTone::kUp;
  int x = g.pricePlot.left;
  plan.candles.reserve(s.shown.size());
  for (std::size_t k = s.shown.size(); k-- > 0;) {
    const TICK& c = s.shown[k];
    TileCandleMarks m;
    // With x 10 and bodyWidth 4, the body spans 11 to 15 and the wick sits at 10 + 2 + 1 = 13.
    const int left = x + 1;
    const int right = x + 1 + g.bodyWidth;
    const int yOpen = g.PriceY(c.open, s);
    if (c.close < c.open) {
      tone = CandleTone::kDown;
      m.body = {left, yOpen, right, g.PriceY(c.close, s)};
    } else if (c.close > c.open) {
      tone = CandleTone::kUp;
      m.body = {left, g.PriceY(c.close, s), right, yOpen};
    } else {
      // A doji: one pixel in the colour of the candle to its left.
      m.body = {left, yOpen, right, yOpen + 1};
    }
    m.bodyTone = tone;
    const int wickX = x + g.bodyWidth / 2 + 1;
    m.wick = {wickX, g.PriceY(c.high, s), wickX + 1, g.PriceY(c.low, s)};
    m.volume = {left, g.VolumeY(c.volume, s.maxVolume), right, g.volumePlot.bottom};
    // Each bar compares with the tick just to its left. The leftmost bar compares with ref, which
    // is the older neighbour when present, or else itself, which gives down.
    m.volumeTone = ref->volume < c.volume ? CandleTone::kUp : CandleTone::kDown;
    ref = &c;
    plan.candles.push_back(m);
    x += g.barStep;
  }
  plan.ma5 = AveragePolyline(g, s, &TICK::ma5);
  plan.ma20 = AveragePolyline(g, s, &TICK::ma20);
  // Lines appear only for positive prices; true marks the capture line and false the second alarm
  // line, each labelled by FormatComma.
  if (copy.capturePrice > 0) plan.priceLines.push_back({true, g.PriceY(copy.capturePrice, s), FormatComma(copy.capturePrice, true)});
  if (copy.alarmPrice2 > 0) plan.priceLines.push_back({false, g.PriceY(copy.alarmPrice2, s), FormatComma(copy.alarmPrice2, true)});
  return plan;
}

}  // namespace yul
