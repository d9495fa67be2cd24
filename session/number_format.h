#pragma once
// How every window shows numbers, and the exchange's price steps that the
// order book walks between levels.

#include <cstdint>
#include <string>

namespace yul {

// 1234567 -> "1,234,567"; -1234567 -> "-1,234,567", or "1,234,567" with
// `noSign`. Zero is shown as a blank cell: " ".
std::u16string FormatComma(std::int32_t value, bool noSign = false);

// "%.2f" of the value, of its magnitude with `absolute`: -3.456 -> "-3.46";
// a value that rounds to zero shows "0.00", without a sign.
std::u16string FormatRate(double value, bool absolute = false);

// The price tick for `price` on `market` (1 KOSPI, 2 KOSDAQ; any other code
// uses a flat 5).
std::int32_t GetHogaUnit(std::int32_t price, std::int32_t market);

}  // namespace yul
