#pragma once
// The caption bar's height and the placement of its buttons (CMyTitleBar)
// from its right edge. No toolkit here.

#include "controls/dialog_units.h"
#include "platform/core/rect.h"

namespace yul {

// The caption bar keeps the height of its template: 17 dialog units, 28 pixels.
inline constexpr int kCaptionBarHeight = DialogUnitsToPixelsY(17);

struct CaptionButtons {
  Rect close;
  Rect maximise;
  Rect minimise;
};

// Each button sits in a window 3 pixels wider than its image, at y 3, as
// high as the close button's image; close ends at the right edge, maximise
// where close starts, minimise where maximise starts.
inline CaptionButtons LayoutCaptionButtons(int clientWidth, int closeWidth, int maximiseWidth, int minimiseWidth,
                                           int imageHeight) {
  CaptionButtons b;
  b.close = {clientWidth - (closeWidth + 3), 3, clientWidth, 3 + imageHeight};
  b.maximise = {b.close.left - (maximiseWidth + 3), 3, b.close.left, 3 + imageHeight};
  b.minimise = {b.maximise.left - (minimiseWidth + 3), 3, b.maximise.left, 3 + imageHeight};
  return b;
}

}  // namespace yul
