/*
 * Computes where the live view's memo, tick list and tile go. The positions are fixed at creation
 * and rescale only vertically on resize, and the tile is always derived from the tick list's
 * rectangle.
 */
#include "market/model/hoga_view_layout.h"

#include <algorithm>

namespace yul::hoga_view_layout {
namespace {

Rect Deflated(const Rect& r, int by) {
  Rect out{r.left + by, r.top + by, r.right - by, r.bottom - by};
  // Clamping keeps width and height at 0 or more when shrinking would invert the rectangle.
  out.right = std::max(out.right, out.left);
  out.bottom = std::max(out.bottom, out.top);
  return out;
}

// The tile's place: the tick list's rectangle moved down by its own height
// plus 1, shrunk by 5.
Rect TileBelow(const Rect& ticks) {
  // Example: the initial ticks (0, 362, 240, 542) are 180 high, so they move down 181 to (0, 543,
  // 240, 723), and shrinking by 5 gives (5, 548, 235, 718).
  const int down = ticks.Height() + 1;
  return Deflated({ticks.left, ticks.top + down, ticks.right, ticks.bottom + down}, 5);
}

}  // namespace

Children Initial() {
  Children c;
  c.memo = {341, 0, 580, 180};
  c.ticks = {0, 362, 240, 542};
  c.tile = TileBelow(c.ticks);
  return c;
}

double ScaleOf(int clientHeight) {
  return std::clamp(static_cast<double>(clientHeight) / kDesignHeight, 0.0, 1.0);
}

std::optional<Children> Resized(int clientHeight, double currentScale) {
  const double s = ScaleOf(clientHeight);
  // Nothing is recomputed only when both scales are 1. Growing back to full height from a scaled
  // state still lays the children out again, with the 1-unit shrink applied.
  if (currentScale == 1.0 && s == 1.0) return std::nullopt;
  Children c;
  c.memo = Deflated({341, 0, 580, static_cast<int>(180 * s)}, 1);
  const double top = 360 * s + 2;
  // Example: height 378 gives s 0.5, so top is 182 and the ticks are (0, 182, 240, 272), shrunk to
  // (1, 183, 239, 271).
  c.ticks = Deflated({0, static_cast<int>(top), 240, static_cast<int>(top + 180 * s)}, 1);
  c.tile = TileBelow(c.ticks);
  return c;
}

}  // namespace yul::hoga_view_layout
