#pragma once
// Where the live order-book view puts its children (the memo, the tick list
// and the tile) on its 580 x 756 design canvas, and how they follow the
// view's height: below 756 pixels the vertical positions and heights scale
// with it, the horizontal ones never do. Pure arithmetic, no window.

#include <optional>

#include "platform/core/rect.h"

namespace yul::hoga_view_layout {

inline constexpr int kDesignHeight = 756;

struct Children {
  Rect memo;
  Rect ticks;
  Rect tile;
};

// At creation: the memo (341, 0, 580, 180), the tick list (0, 362, 240, 542)
// and the tile below it (5, 548, 235, 718).
Children Initial();

// The vertical scale of a client height: height / 756, at most 1 (and not
// below 0).
double ScaleOf(int clientHeight);

// After a resize to `clientHeight` with the scale `currentScale` in force:
// nothing while both are 1; otherwise the memo (341, 0, 580, 180 s) and the
// tick list from 360 s + 2 down by 180 s, each truncated and shrunk by 1 on
// every side, and the tile where the tick list's rectangle moved down by its
// own height plus 1 lands, shrunk by 5 on every side. Widths and heights
// never fall below 0: in a short pane a child is empty instead of inverted.
std::optional<Children> Resized(int clientHeight, double currentScale);

}  // namespace yul::hoga_view_layout
