#pragma once
// Where a chart pane draws: the frame (client less a 1-pixel border, the
// axis strip at the right and the label strip at the bottom), the plot inside
// it where candles and bars stand, the axis and label strips, and the
// horizontal pixels per shown candle.

#include "platform/core/rect.h"

namespace yul {

struct PaneLayout {
  Rect frame;
  Rect plot;
  Rect axis;
  Rect label;
  double slotWidth = 0;  // pixels per candle; 0 while nothing is shown
  double bodyWidth = 1;  // width of a candle body or volume bar
};

// For a client of width x height, `shown` candles.
PaneLayout ComputePaneLayout(int width, int height, int axisWidth, int labelHeight, int shown);

}  // namespace yul
