#pragma once
// Colours and shapes of the owner-drawn buttons (CRoundButton, CMAButton).
// No toolkit here.

#include "platform/core/color_ref.h"
#include "platform/core/rect.h"

namespace yul {

struct RoundButtonColors {
  ColorRef face = Rgb(238, 227, 197);
  ColorRef faceChecked = Rgb(217, 198, 158);
  ColorRef text = Rgb(50, 50, 50);
  ColorRef textChecked = Rgb(50, 50, 50);
  ColorRef border = Rgb(238, 227, 197);
  ColorRef borderChecked = Rgb(161, 131, 77);
  int cornerSize = 2;
};

struct RoundButtonLook {
  bool fillRect;  // the whole item rectangle is filled with the face first
  ColorRef face;
  ColorRef border;
  ColorRef text;
};

// Unchecked: the corners outside the rounded rectangle show the face colour;
// checked: they show the memory context's background.
inline RoundButtonLook RoundButtonLookFor(const RoundButtonColors& c, bool checked) {
  if (checked) return {false, c.faceChecked, c.borderChecked, c.textChecked};
  return {true, c.face, c.border, c.text};
}

struct Segment {
  int x0, y0, x1, y1;
  friend constexpr bool operator==(const Segment&, const Segment&) = default;
};

struct CheckMark {
  int penWidth;
  Segment first;
  Segment second;
};

// The white tick of a checked moving-average switch over its item rectangle.
inline CheckMark MACheckMark(const Rect& item) {
  const int w = item.Height() / 5;
  const int half = item.Width() / 2;
  return {w, {w, 2 * w + 1, half, 4 * w + 1}, {half, 3 * w + 1, item.right - w, item.top + w}};
}

}  // namespace yul
