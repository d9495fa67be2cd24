#include "chart/model/pane_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace yul {
namespace {

std::int32_t Saturate(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

// A plot side far beyond any screen; a height is held within it so that
// the products below stay within 64 bits.
constexpr std::int64_t kMaxPlotSide = std::int64_t{1} << 30;

int SaturateDouble(double v) {
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

void PaneView::Refresh(CTickSeries* series, int width, int height) {
  hasSeries_ = series != nullptr;
  if (series != nullptr) {
    series->ClampWindowEnd();
    snapshot_ = series->Snapshot();
  } else {
    snapshot_ = SeriesSnapshot{};
  }
  Resize(width, height);
}

void PaneView::Show(SeriesSnapshot snapshot, int width, int height) {
  hasSeries_ = true;
  snapshot_ = std::move(snapshot);
  Resize(width, height);
}

void PaneView::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  layout_ = ComputePaneLayout(width, height, kAxisWidth, labelHeight_, Shown());
}

int PaneView::ValueToY(std::int64_t value) const {
  return kind_ == PaneKind::kPrice ? PriceToY(value) : VolumeToY(value);
}

// 64 bits: a span of millions of won times a plot of hundreds of pixels
// does not fit in 32. Every price is a 32-bit one, so the span times any
// plot height stays within 64 bits.
int PaneView::PriceToY(std::int64_t value) const {
  const Rect& plot = layout_.plot;
  const std::int64_t maxP = snapshot_.maxPrice;
  const std::int64_t minP = snapshot_.minPrice;
  if (maxP == minP) return plot.top;
  const std::int64_t v = Saturate(value);
  const std::int64_t height = std::clamp<std::int64_t>(plot.Height64(), -kMaxPlotSide, kMaxPlotSide);
  return Saturate(plot.top + height * (maxP - v) / (maxP - minP));
}

int PaneView::VolumeToY(std::int64_t value) const {
  const Rect& plot = layout_.plot;
  const std::int64_t maxV = snapshot_.maxVolume;
  if (maxV <= 0) return plot.top;
  return SaturateDouble(plot.top + std::trunc(static_cast<double>(plot.Height()) *
                                              static_cast<double>(maxV - value) / static_cast<double>(maxV)));
}

std::int32_t PaneView::ValueAtCursor(Point p) const {
  const Rect& plot = layout_.plot;
  if (kind_ == PaneKind::kPrice) {
    if (!HasCandles() || !plot.Contains(p)) return 0;
    const std::int64_t maxP = snapshot_.maxPrice;
    const std::int64_t minP = snapshot_.minPrice;
    std::int64_t unit = snapshot_.priceStep / 20;
    if (unit <= 0) unit = 1;
    const std::int64_t v = maxP - (maxP - minP) * (p.y - plot.top) / plot.Height();
    return Saturate(unit * (v / unit));
  }
  // A pane too low for a plot has no volume under the cursor.
  if (!layout_.frame.Contains(p) || plot.Height() <= 0) return 0;
  const std::int64_t maxV = snapshot_.maxVolume;
  return Saturate(maxV - maxV * (p.y - plot.top) / plot.Height());
}

const TICK* PaneView::GetCandleAtX(int x, std::int32_t* index) const {
  if (!HasCandles() || Shown() <= 0) return nullptr;
  // A frame narrower than its margins leaves no plot and no slot.
  if (!(layout_.slotWidth > 0)) return nullptr;
  const double slots = std::trunc((x - layout_.plot.left) / layout_.slotWidth);
  const std::int64_t k = static_cast<std::int64_t>(std::clamp(slots, -1e12, 1e12));
  std::int64_t i = static_cast<std::int64_t>(snapshot_.windowEnd) - k - 1;
  i = std::clamp<std::int64_t>(i, snapshot_.windowStart, snapshot_.windowEnd);
  if (index != nullptr) *index = static_cast<std::int32_t>(i);
  return Candle(static_cast<std::int32_t>(i));
}

const TICK* PaneView::GetCandleAtCursor(Point p) const {
  if (p.x < layout_.frame.left || p.x >= layout_.frame.right) return nullptr;
  return GetCandleAtX(p.x, nullptr);
}

const TICK* PaneView::Candle(std::int32_t index) const {
  if (index >= snapshot_.windowStart && index < snapshot_.windowEnd)
    return &snapshot_.shown[static_cast<std::size_t>(index - snapshot_.windowStart)];
  // The snapshot's reference candle is candle windowEnd while one exists.
  if (index == snapshot_.windowEnd && index < snapshot_.count && snapshot_.ref) return &*snapshot_.ref;
  return nullptr;
}

}  // namespace yul
