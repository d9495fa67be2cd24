#pragma once
// Where the main window's chart pane puts its two charts and the bar between
// them. The bar stands at trunc(W x ratio), a dragged one never further than
// W - thickness, so that it stays whole inside the pane; a bar never dragged
// (ratio -1, or 0) splits the pane in halves, at every width. The ratio is
// what the user's last drag left; placing the bar for a new size must not
// change it, or an odd width would shift the halves for good. No toolkit
// here.

#include "platform/core/rect.h"

namespace yul {

struct ChartPaneLayout {
  int barX = 0;
  Rect left;   // (0, 0) to (barX, H)
  Rect bar;    // barX, `thickness` wide, full height
  Rect right;  // from barX + thickness to W
};

// Every rectangle has a width and height of at least 0.
ChartPaneLayout ComputeChartPaneLayout(int width, int height, double ratio, int thickness);

}  // namespace yul
