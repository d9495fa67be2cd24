#pragma once
// A width and a height in pixels. No toolkit here.

namespace yul {

struct Size {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(const Size&, const Size&) = default;
};

// Whether `room` holds `least` both ways (an empty room never does).
constexpr bool Holds(const Size& room, const Size& least) {
  return room.width >= (least.width > 1 ? least.width : 1) && room.height >= (least.height > 1 ? least.height : 1);
}

}  // namespace yul
