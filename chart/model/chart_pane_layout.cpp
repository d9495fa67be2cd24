#include "chart/model/chart_pane_layout.h"

#include <algorithm>
#include <cmath>

namespace yul {

ChartPaneLayout ComputeChartPaneLayout(int width, int height, double ratio, int thickness) {
  const int w = std::max(0, width);
  const int h = std::max(0, height);
  const int t = std::max(0, thickness);
  const bool dragged = !(ratio == -1.0 || ratio == 0.0 || !std::isfinite(ratio));
  if (!dragged) ratio = 0.5;
  const double x = std::trunc(static_cast<double>(w) * ratio);
  // A dragged bar stands wholly inside the pane, where the pointer takes it,
  // as the drop at the right edge left it: its ratio may place it up to the
  // edge itself after a resize.
  const int last = dragged ? std::max(0, w - t) : w;
  ChartPaneLayout l;
  l.barX = static_cast<int>(std::clamp(x, 0.0, static_cast<double>(last)));
  l.left = Rect{0, 0, l.barX, h};
  l.bar = Rect{l.barX, 0, l.barX + t, h};
  l.right = Rect{l.barX + t, 0, w, h}.Clamped();
  return l;
}

}  // namespace yul
