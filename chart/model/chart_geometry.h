#pragma once
// Points of the chart maths, in pixels; its rectangles are the windows' own
// (platform/core/rect.h). No toolkit here.

#include "platform/core/rect.h"

namespace yul {

struct ChartPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

}  // namespace yul
