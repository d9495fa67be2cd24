/*
 * Turns a client size and a splitter ratio into the children's places: the split y is found first
 * and kept between the two bands, and every pane, track, line and band rectangle hangs off it.
 * ChartWindowLeast gives the client size below which those children overlap.
 */
#include "chart/model/chart_window_layout.h"

#include <algorithm>
#include <cmath>

namespace yul {

ChartWindowLayout ComputeChartWindowLayout(int width, int height, double ratio) {
  using L = ChartWindowLayout;
  L l;
  const int w = width;
  const int h = height;
  // The negated test also sends NaN to the default ratio.
  if (!(ratio > 0)) ratio = L::kDefaultRatio;
  // A bar the user dropped at y has the ratio y / H; the product can come
  // back a hair under y, which must not move the bar up a pixel.
  l.splitY = static_cast<int>(std::trunc(h * ratio + 1e-9));

  // Each button steps its width plus a 1-pixel gap: x = 3, 29, 55, 81.
  for (int i = 0; i < 4; ++i) l.periodButtons[static_cast<std::size_t>(i)] = {3 + (L::kPeriodButtonWidth + 1) * i, 3};
  l.minuteBox = {L::kMinuteBoxLeft, 5};
  // The toggles sit 15 apart from w - 75: for w = 400 they are at 325 through 385.
  for (int i = 0; i < 5; ++i) l.averageButtons[static_cast<std::size_t>(i)] = {w - L::kAverageReach + 15 * i, 5};

  if (l.splitY < L::kTopBand) l.splitY = L::kTopBand;
  // A bar too low lands at h - 23, three pixels above the h - 20 limit: h = 500 with ratio 0.99
  // gives 495, stored as 477.
  if (l.splitY > h - L::kBottomBand) l.splitY = h - L::kBarFromBottom;

  l.pricePane = Rect{0, L::kTopBand, w, l.splitY}.Clamped();
  l.candleTrack = Rect{0, L::kTopBand, w - L::kAxisWidth, l.splitY}.Clamped();
  l.vline = Rect{0, L::kTopBand, 1, h - 20}.Clamped();
  l.hline = Rect{0, L::kTopBand, w - L::kAxisWidth, L::kTopBand + 1}.Clamped();
  l.volumePane = Rect{0, l.splitY + L::kSplitterThickness, w, h - L::kBottomBand}.Clamped();
  l.volumeTrack = Rect{0, l.splitY + L::kSplitterThickness, w - L::kAxisWidth, h - L::kBottomBand}.Clamped();
  l.scroll = Rect{0, h - L::kBottomBand, w - L::kAxisWidth, h}.Clamped();
  l.slider = Rect{w - L::kAxisWidth, h - L::kBottomBand, w, h}.Clamped();
  l.splitter = Rect{0, l.splitY, w, l.splitY + L::kSplitterThickness}.Clamped();
  return l;
}

Size ChartWindowLeast(int sliderHeight) {
  using L = ChartWindowLayout;
  // The width is 111 + 50 + 75 = 236. The height is the top band plus the larger of 23 and the
  // slider height.
  return {L::kMinuteBoxLeft + L::kMinuteBoxWidth + L::kAverageReach,
          L::kTopBand + std::max(L::kBarFromBottom, sliderHeight)};
}

}  // namespace yul
