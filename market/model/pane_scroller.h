#pragma once
// Pixel scrolling of a custom-drawn window through its own scroll bars: the
// owner reports its content size, the scroller derives pages and positions
// from the client area, keeps the bars up to date and moves the contents.
//
// Invariant after every operation: 0 <= scrollX <= max(0, contentWidth -
// pageWidth), and likewise vertically. Resizing keeps a position's
// proportion to the page, then holds it one pixel short of the end (so a
// window scrolled to the very bottom moves up a pixel at its next update).

#include <cstdint>

#include "market/model/scroll_target.h"
#include "platform/core/rect.h"

namespace yul {

enum class ScrollCode { kLineUp, kLineDown, kPageUp, kPageDown, kThumbPosition, kThumbTrack, kTop, kBottom, kEndScroll };

class CPaneScroller {
 public:
  static constexpr int kLineStep = 60;
  static constexpr int kWheelDelta = 120;
  static constexpr int kPageScroll = -1;  // the wheel lines setting for a page a notch

  // Re-derives pages and positions from the client area and updates both
  // bars, moving the contents by what the positions lost.
  void UpdateScrollInfo();
  // Line, page and thumb codes; any other code does nothing.
  void OnHScroll(ScrollCode code);
  void OnVScroll(ScrollCode code);
  // 1 when handled, 0 when the window has no vertical range. Deltas below a
  // whole notch (smooth scrolling) add up until they make one.
  int OnMouseWheel(int delta);
  // Back to (0, 0); nothing at all when already there.
  void ScrollToOrigin();
  // The client rectangle with any shown scroll bar counted as client area.
  Rect GetClientRectSB() const;

  IScrollTarget* window = nullptr;  // not owned; null: every operation does nothing
  int pageWidth = 0;
  int pageHeight = 0;
  int contentWidth = 0;
  int contentHeight = 0;
  int scrollX = 0;
  int scrollY = 0;

 private:
  // One bar: returns the contents' shift.
  int UpdateBar(ScrollBar bar, int extent, int content, int& page, int& position);
  // Clamps and applies a wanted shift d along one bar.
  void Shift(ScrollBar bar, int d);

  int lastMaxH_ = 0;  // the ranges set last (what the toolkit reads back may differ)
  int lastMaxV_ = 0;
  int wheelRest_ = 0;  // wheel delta short of a notch
};

}  // namespace yul
