#pragma once
// The ticks, grid lines and labels of a pane's axis strip: the price axis
// labels every priceStep from minPrice, the volume axis every second
// volumeStep from 2 x volumeStep.

#include <cstdint>
#include <string>
#include <vector>

#include "chart/model/pane_view.h"

namespace yul {

struct AxisTick {
  int y = 0;
  int length = 2;     // pixels from the axis strip's left edge: 2 or 6
  bool grid = false;  // a grid line across the frame at y
  std::u16string label;  // drawn in LabelRect when not empty
};

// Where a tick's label is drawn: (axis left + 7, y - 6, axis right, y + 6).
Rect AxisLabelRect(const PaneLayout& layout, int y);

std::vector<AxisTick> PriceAxisTicks(const PaneView& view);
std::vector<AxisTick> VolumeAxisTicks(const PaneView& view);

// A volume as its axis text by the series' volume step: in millions ("400M")
// from a step of 99,999,999, in thousands ("80K") from 99,999, else whole.
std::u16string FormatVolume(std::int64_t volume, std::int32_t volumeStep);

}  // namespace yul
