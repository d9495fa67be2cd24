#pragma once
// Geometry of a free splitter bar (CMySplitter) between two panes, in the
// parent's client coordinates. No toolkit here.

#include <algorithm>

#include "platform/core/rect.h"

namespace yul {

struct SplitterGeometry {
  bool vertical = true;  // a vertical bar moves left and right
  int thickness = 1;
  Rect limits;           // where the bar may move
  int minPane = 10;      // the smallest extent either pane keeps
};

// The bar's position (x of a vertical bar, y of a horizontal one) for a
// requested one: the bar stays inside the limits and both panes keep their
// minimum. Limits too small for both minimums put the bar in their middle.
inline int ClampBarPosition(const SplitterGeometry& g, int requested) {
  const int start = g.vertical ? g.limits.left : g.limits.top;
  const int end = g.vertical ? g.limits.right : g.limits.bottom;
  const int lo = start + std::max(0, g.minPane);
  const int hi = end - g.thickness - std::max(0, g.minPane);
  if (hi < lo) return std::max(start, start + (end - start - g.thickness) / 2);
  return std::clamp(requested, lo, hi);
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
