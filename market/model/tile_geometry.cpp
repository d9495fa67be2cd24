/*
 * Turns a tile's client size into its rectangles, then maps prices and volumes to pixel rows and
 * back against a series snapshot, finds the candle under a point and places the heat cells. Layout
 * must run first, since each mapping reads the rectangles it sets, and SetWindowEnd before
 * CandleAtX, which divides by barStep. Products are taken in 64 bits and results held near the
 * plot.
 */
#include "market/model/tile_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "session/number_format.h"

namespace yul {
namespace {

// Further than any tile reaches, near enough that pixel sums stay in range.
constexpr std::int64_t kFar = 1 << 20;

// Clamps to kFar pixels beyond the plot on either side, so a price far off the range still fits an
// int and stays on its side of the plot.
int HoldNear(std::int64_t y, const Rect& plot) {
  return static_cast<int>(std::clamp<std::int64_t>(y, plot.top - kFar, plot.bottom + kFar));
}

// PriceAt can leave 32 bits for a y far from the plot; the value is pinned to the int32 limits
// before formatting.
std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void TileGeometry::Layout(int clientWidth, int clientHeight, bool header) {
  hasHeader = header;
  const int l = 0;
  const int t = header ? kHeaderHeight : 0;
  const int r = clientWidth - 1;
  const int b = clientHeight;
  // e is the chart's bottom, 58 pixels above the client's; g splits the chart at 8/10: t 0, b 185
  // gives e 127 and g (127 / 10) * 8 = 96.
  const int e = b - 58;
  const int g = t + ((e - t) / 10) * 8;
  tileRect = {l, t, r, b};
  chartRect = {l, t, r, e};
  priceArea = {l, t, r, g};
  pricePlot = {l + 4, t + 10, r - 4, g - 1};
  volumeArea = {l, g + 1, r, e};
  volumePlot = {l + 4, g + 3, r - 4, e - 1};
  textArea = {l, e + 1, r, b - 12};
  heatStrip = {l, b - 11, r, b};
}

void TileGeometry::SetWindowEnd(std::int32_t windowEnd) {
  if (windowEnd <= 0) {
    barStep = bodyWidth = 0;
    return;
  }
  // With a 160-wide client the plot runs 4 to 155, so windowEnd 60 gives 151 / 60 = 2.51,
  // truncated to barStep 2 and bodyWidth 1.
  barStep = static_cast<int>(std::trunc(static_cast<double>(pricePlot.right - pricePlot.left) / windowEnd));
  bodyWidth = barStep - 1;
}

bool TileGeometry::IsDrawable(const SeriesSnapshot& s) {
  return s.count >= 1 && s.count <= kMaxCandles && s.maxPrice > s.minPrice && s.maxVolume > 0;
}

int TileGeometry::PriceY(std::int64_t price, const SeriesSnapshot& s) const {
  const std::int64_t span = static_cast<std::int64_t>(s.maxPrice) - s.minPrice;
  if (span <= 0) return pricePlot.top;
  // maxPrice maps to the plot's top and minPrice to its bottom; prices outside the range land
  // beyond the plot.
  const std::int64_t y =
      pricePlot.top + static_cast<std::int64_t>(pricePlot.bottom - pricePlot.top) * (s.maxPrice - price) / span;
  return HoldNear(y, pricePlot);
}

int TileGeometry::VolumeY(std::int64_t volume, std::int32_t maxVolume) const {
  if (maxVolume <= 0) return volumePlot.bottom;
  const std::int64_t y =
      volumePlot.top + (maxVolume - volume) * static_cast<std::int64_t>(volumePlot.bottom - volumePlot.top) / maxVolume;
  return HoldNear(y, volumePlot);
}

std::optional<std::int64_t> TileGeometry::PriceAt(int y, const SeriesSnapshot& s) const {
  const std::int64_t height = pricePlot.bottom - pricePlot.top;
  if (s.count <= 0 || s.maxPrice <= s.minPrice || height <= 0) return std::nullopt;
  const std::int64_t span = static_cast<std::int64_t>(s.maxPrice) - s.minPrice;
  // The inverse of PriceY; the division truncates toward zero.
  return s.maxPrice - span * (static_cast<std::int64_t>(y) - pricePlot.top) / height;
}

std::u16string TileGeometry::PriceAtY(int /*x*/, int y, const SeriesSnapshot& s) const {
  const auto price = PriceAt(y, s);
  return price ? FormatComma(Saturate(*price), true) : std::u16string();
}

const TICK* TileGeometry::CandleAtX(int x, int /*y*/, const SeriesSnapshot& s) const {
  if (s.count < 1 || s.count >= kMaxCandles) return nullptr;
  // No spacing (the series had no candle when it was bound): every candle
  // sits at the left edge and none can be told apart.
  if (barStep <= 0) return nullptr;
  // x counts candles back from windowEnd: barStep 2 and x 10 give (10 - 4) / 2 = 3, so i is
  // windowEnd - 4.
  const std::int32_t i =
      s.windowEnd - static_cast<std::int32_t>(std::trunc(static_cast<double>(x - pricePlot.left) / barStep)) - 1;
  // The copy holds the shown candles only: shown[0] is candle windowStart.
  if (i < s.windowStart || i >= s.windowEnd || i >= s.count) return nullptr;
  const auto k = static_cast<std::size_t>(i - s.windowStart);
  return k < s.shown.size() ? &s.shown[k] : nullptr;
}

int TileGeometry::HeatCellWidth() const { return (tileRect.right - tileRect.left - 10) / 10; }

int TileGeometry::HeatCellLeft(int piece) const {
  // Tile 160 wide: width (159 - 10) / 10 = 14, pitch 15, piece 0 starts at 2 + 9 * 15 = 137, piece
  // 9 at 2.
  return 2 + (kHeatCells - 1 - piece) * (HeatCellWidth() + 1);
}

int TileGeometry::HeatCellAt(int x) const {
  const int pitch = HeatCellWidth() + 1;
  if (pitch <= 0) return -1;
  // x at or past ten pitches gives a negative cell, held at 0, so the rightmost cell answers for
  // it.
  return std::max(0, kHeatCells - 1 - x / pitch);
}

}  // namespace yul
