#pragma once
// Sums and differences of hostile quantities leave 32 bits: they are worked
// in 64 and held at the limits.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace yul {

constexpr std::int32_t SaturateToInt32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace yul
