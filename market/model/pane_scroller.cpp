/*
 * Keeps a custom-drawn window's scroll bars and pixel offsets in step through IScrollTarget.
 * UpdateScrollInfo sizes each page to the client area, counting any shown bar as client, and moves
 * the contents by what each position lost. The scroll codes and the wheel all end in Shift, which
 * clamps a wanted move and scrolls the contents the opposite way. scrollX, scrollY, the pages and
 * the content sizes are public state the owner sets too. The wheel does nothing until
 * UpdateScrollInfo has given the vertical bar a range, since lastMaxV_ starts at 0.
 */
#include "market/model/pane_scroller.h"

#include <algorithm>
#include <cstdlib>

namespace yul {

Rect CPaneScroller::GetClientRectSB() const {
  if (window == nullptr) return {};
  Rect r = window->ClientRect();
  const Rect w = window->WindowRectInClient();
  const int vbar = window->BarThickness(ScrollBar::kVertical);
  const int hbar = window->BarThickness(ScrollBar::kHorizontal);
  // A window rectangle reaching past the client area by at least a bar's thickness means that bar
  // is shown, so its width or height is counted back in.
  if (w.right >= r.right + vbar) r.right += vbar;
  if (w.bottom >= r.bottom + hbar) r.bottom += hbar;
  return r;
}

int CPaneScroller::UpdateBar(ScrollBar bar, int extent, int content, int& page, int& position) {
  int shift = 0;
  int max = 0;
  if (extent < content) {
    if (page > 0 && position > 0) {
      // Keeps the position's share of the old page: position 200 on a page of 500 that shrinks to
      // 400 becomes 160.
      position = static_cast<int>(static_cast<double>(position) * extent / page);
    }
    page = extent;
    // Held one pixel short of the end: with content 1000 and extent 400 the highest position is
    // 599. The shift is how far the bar's old position lies from the new one.
    position = std::min(position, content - extent - 1);
    shift = window->BarPosition(bar) - position;
    max = content - 1;
  } else {
    // The content fits, so the bar gets no range and the contents move back by the whole old bar
    // position.
    page = 0;
    position = 0;
    shift = window->BarPosition(bar);
  }
  (bar == ScrollBar::kHorizontal ? lastMaxH_ : lastMaxV_) = max;
  window->SetBar(bar, max, page, position);
  return shift;
}

void CPaneScroller::UpdateScrollInfo() {
  if (window == nullptr) return;
  const Rect r = GetClientRectSB();
  const int dx = UpdateBar(ScrollBar::kHorizontal, r.Width(), contentWidth, pageWidth, scrollX);
  const int dy = UpdateBar(ScrollBar::kVertical, r.Height(), contentHeight, pageHeight, scrollY);
  if (dx != 0 || dy != 0) window->ScrollContents(dx, dy);
}

void CPaneScroller::Shift(ScrollBar bar, int d) {
  const bool vertical = bar == ScrollBar::kVertical;
  int& position = vertical ? scrollY : scrollX;
  const int limit = vertical ? contentHeight - pageHeight : contentWidth - pageWidth;
  const int n = position + d;
  // Clamps the move to 0..limit: position 100 with d -150 becomes d -100, so the position lands on
  // 0.
  if (n < 0) d = -position;
  if (n > limit) d = limit - position;  // this bound wins when both apply
  if (d == 0) return;
  position += d;
  window->SetBarPosition(bar, position);
  if (vertical) {
    // The contents move against the position, so scrolling down by d pulls them up by d.
    window->ScrollContents(0, -d);
  } else {
    window->ScrollContents(-d, 0);
  }
}

void CPaneScroller::OnVScroll(ScrollCode code) {
  if (window == nullptr) return;
  switch (code) {
    case ScrollCode::kLineUp: Shift(ScrollBar::kVertical, -kLineStep); break;
    case ScrollCode::kLineDown: Shift(ScrollBar::kVertical, kLineStep); break;
    case ScrollCode::kPageUp: Shift(ScrollBar::kVertical, -pageHeight); break;
    case ScrollCode::kPageDown: Shift(ScrollBar::kVertical, pageHeight); break;
    case ScrollCode::kThumbPosition:
    case ScrollCode::kThumbTrack:
      Shift(ScrollBar::kVertical, window->TrackPosition(ScrollBar::kVertical) - scrollY);
      break;
    default: break;
  }
}

void CPaneScroller::OnHScroll(ScrollCode code) {
  if (window == nullptr) return;
  switch (code) {
    case ScrollCode::kLineUp: Shift(ScrollBar::kHorizontal, -kLineStep); break;
    case ScrollCode::kLineDown: Shift(ScrollBar::kHorizontal, kLineStep); break;
    case ScrollCode::kPageUp: Shift(ScrollBar::kHorizontal, -pageWidth); break;
    case ScrollCode::kPageDown: Shift(ScrollBar::kHorizontal, pageWidth); break;
    case ScrollCode::kThumbPosition:
    case ScrollCode::kThumbTrack:
      Shift(ScrollBar::kHorizontal, window->TrackPosition(ScrollBar::kHorizontal) - scrollX);
      break;
    default: break;
  }
}

int CPaneScroller::OnMouseWheel(int delta) {
  if (window == nullptr) return 0;
  if (lastMaxV_ == 0) return 0;  // an empty vertical range
  wheelRest_ += delta;
  const int notches = wheelRest_ / kWheelDelta;
  if (notches == 0) return 1;
  const int whole = notches * kWheelDelta;
  wheelRest_ -= whole;
  const int lines = window->WheelLines();
  if (lines == kPageScroll) {
    // A positive delta pages up and a negative one pages down; whole is never 0 here.
    OnVScroll(whole <= 0 ? ScrollCode::kPageDown : ScrollCode::kPageUp);
    return 1;
  }
  // One notch with a setting of 3 lines gives one 60-pixel step and 6 lines give two; any whole
  // notch moves at least one step.
  const int steps = std::max(1, (std::abs(whole) / kWheelDelta) * lines / 3);
  for (int i = 0; i < steps; ++i) Shift(ScrollBar::kVertical, whole > 0 ? -kLineStep : kLineStep);
  return 1;
}

void CPaneScroller::ScrollToOrigin() {
  if (window == nullptr) return;
  if (contentWidth > 0 && pageWidth > 0 && scrollX > 0) {
    const int s = scrollX;
    scrollX = 0;
    window->SetBarPosition(ScrollBar::kHorizontal, 0);
    window->ScrollContents(s, 0);
  }
  if (contentHeight > 0 && pageHeight > 0 && scrollY > 0) {
    const int s = scrollY;
    scrollY = 0;
    window->SetBarPosition(ScrollBar::kVertical, 0);
    window->ScrollContents(0, s);
  }
}

}  // namespace yul
