#pragma once
// What the pane scroller needs of the window it scrolls, so that its
// arithmetic runs without a display: the window's rectangles, its scroll
// bars and the moving of its contents.

#include "platform/core/rect.h"

namespace yul {

enum class ScrollBar { kHorizontal, kVertical };

class IScrollTarget {
 public:
  virtual ~IScrollTarget() = default;
  // The client area, and the whole window in client coordinates.
  virtual Rect ClientRect() const = 0;
  virtual Rect WindowRectInClient() const = 0;
  // A vertical bar's width, a horizontal bar's height.
  virtual int BarThickness(ScrollBar bar) const = 0;
  // Range 0..max with the page and position, redrawn; a range of 0..0 shows
  // the bar disabled rather than hiding it.
  virtual void SetBar(ScrollBar bar, int max, int page, int position) = 0;
  virtual int BarPosition(ScrollBar bar) const = 0;
  virtual void SetBarPosition(ScrollBar bar, int position) = 0;
  // Where the user holds the thumb now.
  virtual int TrackPosition(ScrollBar bar) const = 0;
  // Moves the pixels and the child windows by (dx, dy).
  virtual void ScrollContents(int dx, int dy) = 0;
  // Lines per wheel notch; -1 (all ones) asks for a page per notch.
  virtual int WheelLines() const = 0;
};

}  // namespace yul
