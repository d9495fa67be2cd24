/*
 * Computes the player's child rectangles from the client size: negative sizes clamp to zero and
 * Upright raises each rectangle's right and bottom to its left and top, so a tiny client gives
 * empty boxes.
 */
#include "replay/core/player_layout.h"

#include <algorithm>

namespace yul::player_layout {
namespace {
Rect Upright(Rect r) {
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}
}  // namespace

Places Layout(int clientWidth, int clientHeight, double ratio) {
  const int right = std::max(clientWidth, 0);
  const int bottom = std::max(clientHeight, 0);
  const int ctrlTop = std::max(bottom - kCtrlHeight, 0);
  Places p;
  p.book = Upright({0, kHeaderHeight, kBookRight, bottom});
  p.ctrl = Upright({kRightColumn, ctrlTop, right, bottom});
  p.splitterLimits = Upright({kRightColumn, 0, right, ctrlTop});
  const double r = ratio > 0 ? ratio : 0.5;
  // The bar sits at the ratio's share of the height above the control bar: ctrlTop 400 at ratio
  // 0.25 gives 100.
  p.barY = static_cast<int>(ctrlTop * r);
  return p;
}

Rect CentredPanel(int clientWidth, int clientHeight) {
  const int x = (clientWidth - kLoadPanel.Width()) / 2;
  const int y = (clientHeight - kLoadPanel.Height()) / 2;
  return RectXYWH(std::max(x, 0), std::max(y, 0), kLoadPanel.Width(), kLoadPanel.Height());
}

}  // namespace yul::player_layout
