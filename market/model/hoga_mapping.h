#pragma once
// How an order book maps its 580 x 756 design canvas onto its window, in
// exact integer arithmetic. Below 756 pixels of height the live view scales
// only vertically, by s / 100 with s = trunc(height / 756 x 100); the replay
// book scales both ways, by width / 580 and height / 756. At 756 pixels or
// more nothing is scaled. A mapping whose scale comes to 0 (the live view
// below 8 pixels, a replay book 0 wide) maps nothing: nothing is painted
// and no tooltip shows.
//
// A canvas unit c lands on device pixel floor(c x scale); a device pixel d
// maps back to the last canvas unit that lands on or before it, so d -> c
// -> d holds wherever the scale is at most 1 and c -> d -> c wherever it is
// at least 1.

#include <cstdint>
#include <optional>

#include "platform/core/rect.h"

namespace yul {

struct HogaPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const HogaPoint&, const HogaPoint&) = default;
};

class HogaMapping {
 public:
  static constexpr int kDesignHeight = 756;
  static constexpr int kDesignWidth = 580;

  // No scaling at all.
  static HogaMapping Identity() { return {}; }
  static HogaMapping Live(int clientHeight);
  static HogaMapping Replay(int clientWidth, int clientHeight);

  bool Drawable() const { return drawable_; }
  bool Scaled() const { return xNum_ != xDen_ || yNum_ != yDen_; }
  // The user scale to give a device context.
  double ScaleX() const { return static_cast<double>(xNum_) / static_cast<double>(xDen_); }
  double ScaleY() const { return static_cast<double>(yNum_) / static_cast<double>(yDen_); }
  // The scales as exact fractions.
  std::int64_t XNumerator() const { return xNum_; }
  std::int64_t XDenominator() const { return xDen_; }
  std::int64_t YNumerator() const { return yNum_; }
  std::int64_t YDenominator() const { return yDen_; }
  // The live view's s (100 when unscaled).
  int LivePercent() const { return static_cast<int>(yNum_ * 100 / yDen_); }

  int ToDeviceX(int canvasX) const { return static_cast<int>(FloorDiv(std::int64_t{canvasX} * xNum_, xDen_)); }
  int ToDeviceY(int canvasY) const { return static_cast<int>(FloorDiv(std::int64_t{canvasY} * yNum_, yDen_)); }
  HogaPoint ToDevice(HogaPoint canvas) const { return {ToDeviceX(canvas.x), ToDeviceY(canvas.y)}; }
  // The device rectangle that holds every pixel a canvas rectangle paints:
  // its edges rounded outwards.
  Rect ToDeviceOutward(const Rect& canvas) const;
  // The canvas point under a device point (the cursor); none when the
  // mapping maps nothing.
  std::optional<HogaPoint> ToCanvas(HogaPoint device) const;

  friend bool operator==(const HogaMapping&, const HogaMapping&) = default;

 private:
  static std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
  }
  static std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

  bool drawable_ = true;
  std::int64_t xNum_ = 1;
  std::int64_t xDen_ = 1;
  std::int64_t yNum_ = 1;
  std::int64_t yDen_ = 1;
};

}  // namespace yul
