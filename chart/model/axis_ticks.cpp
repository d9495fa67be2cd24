/*
 * Builds the tick lists of a pane's axis strip from the view's snapshot, each tick with its y, its
 * length, whether a grid line goes with it, and its label. Price ticks start at minPrice and step
 * by a fifth of priceStep. Volume ticks start at 0 and step by a fifth of volumeStep. The view
 * turns each value into a y. Values stay in 64 bits and are saturated to 32 bits only for
 * formatting.
 */
#include "chart/model/axis_ticks.h"

#include <algorithm>
#include <limits>

#include "session/number_format.h"

namespace yul {
namespace {

// Saturates to the int32 range, so a volume past it prints as the int32 limit rather than a
// wrapped value.
std::int32_t Clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Rect AxisLabelRect(const PaneLayout& layout, int y) {
  // A 12-pixel-high box centred on the tick, starting 7 pixels into the strip.
  return {layout.axis.left + 7, y - 6, layout.axis.right, y + 6};
}

std::vector<AxisTick> PriceAxisTicks(const PaneView& view) {
  std::vector<AxisTick> ticks;
  if (!view.HasCandles()) return ticks;
  const SeriesSnapshot& s = view.Snapshot();
  // A priceStep under 5 gives a step of 0; the tick count below still ends the loop.
  const std::int64_t step = s.priceStep / 5;
  // 64 bits: a price near the 32-bit limit plus a step must not wrap.
  std::int64_t v = s.minPrice;
  for (int i = 0; v < s.maxPrice;) {
    AxisTick t;
    t.y = view.ValueToY(v);
    // Every fifth tick falls on a whole priceStep from minPrice, and only those are long and may
    // be labelled.
    if (i % 5 == 0) {
      t.length = 6;
      // The label box reaches 6 pixels below y; a tick whose box would pass plot.bottom + 7 gets
      // neither grid nor label.
      if (t.y + 6 < view.Layout().plot.bottom + 7) {
        t.grid = true;
        t.label = FormatComma(Clamp32(v), true);
      }
    }
    ticks.push_back(std::move(t));
    // At most 101 ticks, whatever the step.
    if (++i > 100) break;
    v += step;
  }
  return ticks;
}

std::vector<AxisTick> VolumeAxisTicks(const PaneView& view) {
  std::vector<AxisTick> ticks;
  const SeriesSnapshot& s = view.Snapshot();
  if (!view.HasSeries() || s.maxVolume == 0) return ticks;
  const std::int64_t step = s.volumeStep / 5;
  std::int64_t v = 0;
  for (int i = 0; v < s.maxVolume; ++i, v += step) {
    // Ticks are drawn on even i only. Majors at i = 10, 20, … are every 2 × volumeStep, skipping
    // the one at 0.
    const bool major = i > 0 && i % 10 == 0;
    if (i % 2 == 0) {
      AxisTick t;
      t.y = view.ValueToY(v);
      if (major) {
        t.length = 6;
        t.grid = true;
        if (t.y + 6 < view.Layout().plot.bottom) t.label = FormatVolume(v, s.volumeStep);
      }
      ticks.push_back(std::move(t));
    }
    if (i > 100) break;
  }
  return ticks;
}

std::u16string FormatVolume(std::int64_t volume, std::int32_t volumeStep) {
  // For example, volume 400,000,000 with step 100,000,000 gives "400M".
  if (volumeStep >= 99999999) return FormatComma(Clamp32(volume / 1000000), true) + u"M";
  if (volumeStep >= 99999) return FormatComma(Clamp32(volume / 1000), true) + u"K";
  return FormatComma(Clamp32(volume), true);
}

}  // namespace yul
