#pragma once
// Rectangles in pixels, as the windows, the controls and their models compute
// them: left and top inclusive, right and bottom exclusive. Sizes and edges
// from arithmetic on outside values are worked out in 64 bits and held within
// 32 here, so a value far outside a window cannot overflow. No toolkit here.

#include <algorithm>
#include <cstdint>

#include "platform/core/point.h"
#include "platform/core/saturate.h"

namespace yul {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  // The rectangle of 64-bit edges (l, t) to (r, b) cut to `clip`; empty
  // (right = left or bottom = top) where it lies outside.
  static constexpr Rect Clip(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, const Rect& clip) {
    const std::int64_t cl = std::clamp<std::int64_t>(l, clip.left, std::max(clip.left, clip.right));
    const std::int64_t ct = std::clamp<std::int64_t>(t, clip.top, std::max(clip.top, clip.bottom));
    const std::int64_t cr = std::clamp<std::int64_t>(r, cl, std::max<std::int64_t>(cl, clip.right));
    const std::int64_t cb = std::clamp<std::int64_t>(b, ct, std::max<std::int64_t>(ct, clip.bottom));
    return {static_cast<int>(cl), static_cast<int>(ct), static_cast<int>(cr), static_cast<int>(cb)};
  }

  constexpr std::int64_t Width64() const { return std::int64_t{right} - left; }
  constexpr std::int64_t Height64() const { return std::int64_t{bottom} - top; }
  constexpr int Width() const { return SaturateToInt32(Width64()); }
  constexpr int Height() const { return SaturateToInt32(Height64()); }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  constexpr bool Contains(Point p) const { return Contains(p.x, p.y); }
  constexpr bool Intersects(const Rect& o) const {
    return std::max(left, o.left) < std::min(right, o.right) && std::max(top, o.top) < std::min(bottom, o.bottom);
  }
  // Whether `inner` lies within this rectangle (an empty one anywhere on it).
  constexpr bool Holds(const Rect& inner) const {
    return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
  }
  // The same rectangle with a width and height of at least 0: what a window
  // may be given.
  constexpr Rect Clamped() const { return {left, top, std::max(left, right), std::max(top, bottom)}; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Edges past the 32-bit range are held at it.
constexpr Rect RectXYWH(int x, int y, int w, int h) {
  return {x, y, SaturateToInt32(std::int64_t{x} + w), SaturateToInt32(std::int64_t{y} + h)};
}

}  // namespace yul
