#pragma once
// One recorded order-book snapshot of the replay, read from one line of a
// chunk's DATA: fields separated by "^" (a leading "^" shifts nothing),
//   0 value, 1 time HHMMSS, 2 value, 3 one character, 4 best ask price,
//   5 total ask quantity, 6 best bid price, 7 total bid quantity, 8 levels
// where the levels are "TIME|PRICE|ASKQTY|BIDQTY" items separated by ",".
// Numbers read leniently (no digits: 0, beyond 32 bits: the limit); a
// missing field reads as empty.

#include <cstdint>
#include <string>
#include <string_view>

namespace yul {

struct HOGAPLAY {
  std::int32_t lineValue0 = 0;
  std::int32_t time = 0;  // HHMMSS
  std::int32_t lineValue2 = 0;
  char16_t lineChar3 = u' ';  // the field's first character; a space when empty
  std::int32_t askPrice = 0;  // best (lowest) ask; 0: none
  std::int32_t bidPrice = 0;  // best (highest) bid; 0: none
  std::int32_t bidTotal = 0;  // 0: not given (the book sums its levels)
  std::int32_t askTotal = 0;
  std::u16string levels;

  friend bool operator==(const HOGAPLAY&, const HOGAPLAY&) = default;
};

HOGAPLAY ParseHogaPlayLine(std::u16string_view line);

}  // namespace yul
