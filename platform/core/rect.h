#pragma once
// Rectangles in pixels, as the windows, the controls and their models compute
// them: left and top inclusive, right and bottom exclusive. No toolkit here.

#include <algorithm>

namespace yul {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  constexpr bool Intersects(const Rect& o) const {
    return std::max(left, o.left) < std::min(right, o.right) && std::max(top, o.top) < std::min(bottom, o.bottom);
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

constexpr Rect RectXYWH(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

}  // namespace yul
