#pragma once
// Points and rectangles of the chart maths, in pixels. A rectangle's right
// and bottom edges are exclusive, as the window layer's client rectangles
// are. Sizes and edges from shape arithmetic are worked out in 64 bits and
// cut to 32 here, so a value far outside the plot cannot overflow. No
// toolkit here.

#include <algorithm>
#include <cstdint>
#include <limits>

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

  // A 64-bit value held within 32 bits.
  static constexpr int Saturate(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }
  // The rectangle of 64-bit edges (l, t) to (r, b) cut to `clip`; empty
  // (right = left or bottom = top) where it lies outside.
  static constexpr ChartRect Clip(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, const ChartRect& clip) {
    const std::int64_t cl = std::clamp<std::int64_t>(l, clip.left, std::max(clip.left, clip.right));
    const std::int64_t ct = std::clamp<std::int64_t>(t, clip.top, std::max(clip.top, clip.bottom));
    const std::int64_t cr = std::clamp<std::int64_t>(r, cl, std::max<std::int64_t>(cl, clip.right));
    const std::int64_t cb = std::clamp<std::int64_t>(b, ct, std::max<std::int64_t>(ct, clip.bottom));
    return {static_cast<int>(cl), static_cast<int>(ct), static_cast<int>(cr), static_cast<int>(cb)};
  }

  std::int64_t Width64() const { return std::int64_t{right} - left; }
  std::int64_t Height64() const { return std::int64_t{bottom} - top; }
  int Width() const { return Saturate(Width64()); }
  int Height() const { return Saturate(Height64()); }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(ChartPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  // Whether `inner` lies within this rectangle (an empty one anywhere on it).
  bool Holds(const ChartRect& inner) const {
    return inner.left >= left && inner.top >= top && inner.right <= right && inner.bottom <= bottom;
  }
  // The same rectangle with a width and height of at least 0: what a window
  // may be given.
  ChartRect Clamped() const { return {left, top, std::max(left, right), std::max(top, bottom)}; }
  friend bool operator==(const ChartRect&, const ChartRect&) = default;
};

}  // namespace yul
