#pragma once
// Where the login dialog puts its picture and controls, and the rounded
// outline of its window. No toolkit here.

#include <vector>

#include "controls/dialog_units.h"
#include "platform/core/rect.h"

namespace yul {

struct LoginLayout {
  static constexpr int kWidthDu = 545;
  static constexpr int kHeightDu = 396;
  static constexpr int kPictureWidth = 441;
  static constexpr int kPictureHeight = 414;

  int x0 = 0;  // the picture's top-left corner in the client area
  int y0 = 0;
  Rect idEdit;
  Rect passwordEdit;
  // Top-left corners; the buttons take their bitmaps' sizes.
  int loginX = 0, loginY = 0;
  int lostPasswordX = 0, lostPasswordY = 0;
  int saveIdX = 0, saveIdY = 0;
};

// The picture is centred (divisions truncating), everything else is placed
// from its corner.
LoginLayout ComputeLoginLayout(int clientWidth, int clientHeight);

// The window's outline: a rectangle of width x height whose corners are
// quarters of an ellipseWidth x ellipseHeight ellipse, as horizontal spans
// (one rectangle per row inside the corners, one for the straight middle).
std::vector<Rect> RoundRectSpans(int width, int height, int ellipseWidth, int ellipseHeight);

}  // namespace yul
