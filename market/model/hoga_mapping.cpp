/*
 * Builds the live and replay mappings and converts between canvas units and device pixels. Floor
 * division is used going forward and ceiling division for outward edges, so the rectangles to
 * repaint and the cursor hits match the pixels actually painted.
 */
#include "market/model/hoga_mapping.h"

namespace yul {

HogaMapping HogaMapping::Live(int clientHeight) {
  HogaMapping m;
  if (clientHeight >= kDesignHeight) return m;
  // trunc(min(1, h / 756) x 100), without the rounding of a fraction.
  const std::int64_t s = clientHeight > 0 ? std::int64_t{clientHeight} * 100 / kDesignHeight : 0;
  m.yNum_ = s;
  m.yDen_ = 100;
  m.drawable_ = s > 0;
  return m;
}

HogaMapping HogaMapping::Replay(int clientWidth, int clientHeight) {
  HogaMapping m;
  m.drawable_ = clientWidth > 0 && clientHeight > 0;
  // At full height the replay mapping stays the identity whatever the width.
  if (clientHeight >= kDesignHeight || !m.drawable_) return m;
  m.xNum_ = clientWidth;
  m.xDen_ = kDesignWidth;
  m.yNum_ = clientHeight;
  m.yDen_ = kDesignHeight;
  return m;
}

Rect HogaMapping::ToDeviceOutward(const Rect& canvas) const {
  if (!drawable_) return {};
  // Right and bottom are exclusive, so they are rounded up to keep a partly covered pixel inside.
  return {ToDeviceX(canvas.left), ToDeviceY(canvas.top),
          static_cast<int>(CeilDiv(std::int64_t{canvas.right} * xNum_, xDen_)),
          static_cast<int>(CeilDiv(std::int64_t{canvas.bottom} * yNum_, yDen_))};
}

std::optional<HogaPoint> HogaMapping::ToCanvas(HogaPoint device) const {
  if (!drawable_) return std::nullopt;
  // The largest c with floor(c x num / den) <= d, that is
  // floor(((d + 1) x den - 1) / num).
  const auto back = [](int d, std::int64_t num, std::int64_t den) {
    // Example: scale 66/100 and d = 33 give 3399 / 66 = 51. Unit 51 maps to 33, and unit 52 maps
    // to 34.
    return static_cast<int>(FloorDiv((std::int64_t{d} + 1) * den - 1, num));
  };
  return HogaPoint{back(device.x, xNum_, xDen_), back(device.y, yNum_, yDen_)};
}

}  // namespace yul
