#pragma once
// Geometry of a free splitter bar (CMySplitter) between two panes, in the
// parent's client coordinates. No toolkit here.

#include "platform/core/rect.h"

namespace yul {

struct SplitterGeometry {
  bool vertical = true;  // a vertical bar moves left and right
  int thickness = 1;
  Rect limits;           // where the bar may move
};

// The bar's position (x of a vertical bar, y of a horizontal one) for a
// requested one: past the far limit the bar stands one thickness inside it,
// before the near limit one thickness past it; anywhere else, exactly onto
// the far limit included, it stays where it was asked.
inline int ClampBarPosition(const SplitterGeometry& g, int requested) {
  const int start = g.vertical ? g.limits.left : g.limits.top;
  const int end = g.vertical ? g.limits.right : g.limits.bottom;
  if (requested > end) return end - g.thickness;
  if (requested < start) return start + g.thickness;
  return requested;
}

// The bar's rectangle at a position: across the limits in the other direction.
inline Rect BarRect(const SplitterGeometry& g, int position) {
  if (g.vertical) return {position, g.limits.top, position + g.thickness, g.limits.bottom};
  return {g.limits.left, position, g.limits.right, position + g.thickness};
}

inline Rect FirstPaneRect(const SplitterGeometry& g, const Rect& bar) {
  if (g.vertical) return {g.limits.left, g.limits.top, bar.left, g.limits.bottom};
  return {g.limits.left, g.limits.top, g.limits.right, bar.top};
}

inline Rect SecondPaneRect(const SplitterGeometry& g, const Rect& bar) {
  if (g.vertical) return {bar.right, g.limits.top, g.limits.right, g.limits.bottom};
  return {g.limits.left, bar.bottom, g.limits.right, g.limits.bottom};
}

// Bar position over the extent of the limits (x / width or y / height), as
// the owners keep it to place the bar again after a resize.
inline double BarRatio(const SplitterGeometry& g, const Rect& bar) {
  const int extent = g.vertical ? g.limits.Width() : g.limits.Height();
  if (extent <= 0) return -1.0;
  return static_cast<double>(g.vertical ? bar.left : bar.top) / extent;
}

}  // namespace yul
