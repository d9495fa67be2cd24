#pragma once
// Colour values as the windows keep them: 0x00BBGGRR in 32 bits, with -1 for
// "no colour set". No toolkit here, so the colour rules can be tested alone.

#include <cstdint>

namespace yul {

using ColorRef = std::int32_t;
inline constexpr ColorRef kNoColor = -1;

constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(ColorRef c) { return c & 0xFF; }
constexpr int GreenOf(ColorRef c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(ColorRef c) { return (c >> 16) & 0xFF; }

}  // namespace yul
