#pragma once
// A point in pixels, as the windows, the controls and their models use it.
// No toolkit here.

namespace yul {

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

}  // namespace yul
