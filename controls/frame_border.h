#pragma once
// The rim of the borderless frames (main frame, replay frame): which edge or
// corner a point is on, so the frame can be resized from its thin border
// while everything inside stays clickable. No toolkit here.

namespace yul {

enum class BorderHit {
  kNowhere,
  kClient,
  kTop,
  kBottom,
  kLeft,
  kRight,
  kTopLeft,
  kTopRight,
  kBottomLeft,
  kBottomRight,
};

// The rim's width and height: the thin border plus 2.
inline constexpr int kFrameRim = 3;

// A point in window coordinates of a width x height window. Inside the
// window inset by rimX and rimY: client. Otherwise the strips along each
// side (rimY high at the top and bottom, rimX wide at the left and right,
// the full length of the side) give the edge or corner; a point outside the
// window is nowhere.
inline BorderHit HitTestBorder(int x, int y, int width, int height, int rimX = kFrameRim, int rimY = kFrameRim) {
  if (x < 0 || y < 0 || x >= width || y >= height) return BorderHit::kNowhere;
  if (x >= rimX && x < width - rimX && y >= rimY && y < height - rimY) return BorderHit::kClient;
  const bool top = y < rimY;
  const bool bottom = y >= height - rimY;
  const bool left = x < rimX;
  const bool right = x >= width - rimX;
  const int strips = (top ? 1 : 0) | (bottom ? 2 : 0) | (left ? 4 : 0) | (right ? 8 : 0);
  switch (strips) {
    case 1: return BorderHit::kTop;
    case 2: return BorderHit::kBottom;
    case 4: return BorderHit::kLeft;
    case 8: return BorderHit::kRight;
    case 1 | 4: return BorderHit::kTopLeft;
    case 1 | 8: return BorderHit::kTopRight;
    case 2 | 4: return BorderHit::kBottomLeft;
    case 2 | 8: return BorderHit::kBottomRight;
    default: return BorderHit::kNowhere;
  }
}

struct FrameRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend constexpr bool operator==(const FrameRect&, const FrameRect&) = default;
};

// The window's rectangle while its `hit` edge is dragged by (dx, dy) from
// `start`; the opposite edges stay put and the size keeps its minimum.
inline FrameRect ResizeByEdge(const FrameRect& start, BorderHit hit, int dx, int dy, int minWidth, int minHeight) {
  FrameRect r = start;
  const bool left = hit == BorderHit::kLeft || hit == BorderHit::kTopLeft || hit == BorderHit::kBottomLeft;
  const bool right = hit == BorderHit::kRight || hit == BorderHit::kTopRight || hit == BorderHit::kBottomRight;
  const bool top = hit == BorderHit::kTop || hit == BorderHit::kTopLeft || hit == BorderHit::kTopRight;
  const bool bottom = hit == BorderHit::kBottom || hit == BorderHit::kBottomLeft || hit == BorderHit::kBottomRight;
  if (right) r.width = start.width + dx < minWidth ? minWidth : start.width + dx;
  if (bottom) r.height = start.height + dy < minHeight ? minHeight : start.height + dy;
  if (left) {
    r.width = start.width - dx < minWidth ? minWidth : start.width - dx;
    r.x = start.x + start.width - r.width;
  }
  if (top) {
    r.height = start.height - dy < minHeight ? minHeight : start.height - dy;
    r.y = start.y + start.height - r.height;
  }
  return r;
}

}  // namespace yul
