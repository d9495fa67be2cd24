/*
 * Places the login picture centred in the client area and every control at fixed offsets from the
 * picture's top-left corner. It also builds the window's rounded outline as one rectangle per
 * corner row and one for the middle band.
 */
#include "shell/login_layout.h"

#include <algorithm>
#include <cmath>

namespace yul {

LoginLayout ComputeLoginLayout(int clientWidth, int clientHeight) {
  LoginLayout l;
  // For example, a client 500 wide gives x0 = (500 - 441) / 2 = 29; a client narrower than the
  // picture gives a negative corner.
  l.x0 = (clientWidth - LoginLayout::kPictureWidth) / 2;
  l.y0 = (clientHeight - LoginLayout::kPictureHeight) / 2;
  l.idEdit = {l.x0 + 90, l.y0 + 140, l.x0 + 422, l.y0 + 172};
  l.passwordEdit = {l.x0 + 90, l.y0 + 211, l.x0 + 422, l.y0 + 243};
  l.loginX = l.x0 + 5;
  l.loginY = l.y0 + 278;
  l.lostPasswordX = l.x0 + 65;
  l.lostPasswordY = l.y0 + 355;
  l.saveIdX = l.x0 + 225;
  l.saveIdY = l.y0 + 355;
  return l;
}

std::vector<Rect> RoundRectSpans(int width, int height, int ellipseWidth, int ellipseHeight) {
  std::vector<Rect> spans;
  // A zero or negative size gives no spans.
  if (width <= 0 || height <= 0) return spans;
  // The ellipse is clamped to the rectangle, so the corners never exceed half its width or height.
  const double rx = std::min(ellipseWidth, width) / 2.0;
  const double ry = std::min(ellipseHeight, height) / 2.0;
  const int cornerRows = static_cast<int>(std::ceil(ry));
  // How far in from the side a corner row starts: the ellipse's x at the
  // row's middle.
  auto inset = [&](int row) {
    if (rx <= 0 || ry <= 0) return 0;
    // For example, with rx = ry = 25 and row 0: dy = 24.5, t = 0.0396, dx is about 4.97, and the
    // inset rounds to 20.
    const double dy = ry - (row + 0.5);
    if (dy <= 0) return 0;
    const double t = 1.0 - (dy * dy) / (ry * ry);
    const double dx = rx * std::sqrt(std::max(0.0, t));
    return static_cast<int>(std::lround(rx - dx));
  };
  // Capped at half the height so the top and bottom corner rows never overlap.
  const int rows = std::min(cornerRows, height / 2);
  for (int y = 0; y < rows; ++y) {
    const int in = inset(y);
    spans.push_back({in, y, width - in, y + 1});
  }
  if (height - 2 * rows > 0) spans.push_back({0, rows, width, height - rows});
  // The bottom corner rows mirror the top ones, from the middle band outward.
  for (int y = rows - 1; y >= 0; --y) {
    const int in = inset(y);
    spans.push_back({in, height - 1 - y, width - in, height - y});
  }
  return spans;
}

}  // namespace yul
