/*
 * Derives a pane's frame, plot, strips and per-candle widths from its client size; the plot's top
 * margin grows in steps with the height.
 */
#include "chart/model/pane_layout.h"

namespace yul {

PaneLayout ComputePaneLayout(int width, int height, int axisWidth, int labelHeight, int shown) {
  PaneLayout l;
  l.frame = {1, 1, width - 1 - axisWidth, height - 1 - labelHeight};
  const int topMargin = height < 50 ? 5 : height < 100 ? 10 : 20;
  l.plot = {l.frame.left + 3, l.frame.top + topMargin, l.frame.right - 3, l.frame.bottom - 1};
  l.axis = {l.frame.right, 0, width, l.frame.bottom};
  l.label = {0, l.frame.bottom, width, height};
  if (shown > 0) {
    l.slotWidth = static_cast<double>(l.plot.Width()) / shown;
    // Example: a plot 300 wide over 100 candles gives slot 3 and body 2; over 600 candles it gives
    // slot 0.5 and body 1.
    l.bodyWidth = l.slotWidth > 2.0 ? l.slotWidth - 1 : l.slotWidth;
    if (l.bodyWidth < 1.0) l.bodyWidth = 1.0;
  }
  return l;
}

}  // namespace yul
