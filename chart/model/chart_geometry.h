#pragma once
// Points and rectangles of the chart maths, in pixels. A rectangle's right
// and bottom edges are exclusive, as the window layer's client rectangles
// are. No toolkit here.

#include <algorithm>

namespace yul {

struct ChartPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

struct ChartRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(ChartPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // The same rectangle with a width and height of at least 0: what a window
  // may be given.
  ChartRect Clamped() const { return {left, top, std::max(left, right), std::max(top, bottom)}; }
  friend bool operator==(const ChartRect&, const ChartRect&) = default;
};

}  // namespace yul
