#pragma once
// Lenient decimal conversion for every numeric field of wire text and files:
// leading blanks skipped, optional sign, digits up to the first other
// character, no digits gives 0, and a value beyond 32 bits saturates at the
// limit (as a 32-bit text-to-long does; a 64-bit long would wrap instead).

#include <cstdint>
#include <string>
#include <string_view>

namespace yul {

std::int32_t ToInt32(std::u16string_view text);
std::int32_t ToInt32(std::string_view text);
// ToInt32 of the text with every "," removed first, so "1,234,567" reads
// as its plain number.
std::int32_t ToInt32IgnoringCommas(std::u16string_view text);
// Same rules in 64 bits, for totals that exceed 32 bits (volumes, amounts).
std::int64_t ToInt64(std::u16string_view text);
// Leading-number reading of a decimal fraction ("12.34abc" -> 12.34); no
// number gives 0.
double ToDouble(std::u16string_view text);

std::u16string IntToText(std::int64_t value);

}  // namespace yul
