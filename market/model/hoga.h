#pragma once
// One price level of the order book. Plain and trivially copyable: the book
// copies whole sides on every push and the painters copy levels to set
// `level` on their own copy, with no allocation either way.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "market/model/hoga_time.h"

namespace yul {

struct HOGA {
  // 1-based level within its side; set by a painter on its own copy only.
  std::int32_t level = 0;
  std::int32_t price = 0;  // 0: an empty level
  std::int32_t bidQty = 0;
  std::int32_t askQty = 0;
  std::int32_t change = 0;  // of this price's quantity since its previous update
  // HHMMSS from a live book line, YYYYMMDDHHMMSS from the day's history.
  HogaTime time;

  // One history line TIME|PRICE|BIDQTY|ASKQTY: sets time, price and both
  // quantities (missing fields read as "" and 0); the rest stays.
  void ParseLine(std::u16string_view line);

  // What the third column shows for this level when its change is 0, with
  // today's date as YYYYMMDD: HH:MM:SS of a history time of today, MM/DD
  // HH:MM of another day, HH:MM:SS of a live time on levels 11 and up, and
  // nothing otherwise (times of 7 to 13 characters never show).
  std::u16string GetTimeText(std::u16string_view today) const;

  std::int32_t QtyOn(bool bidSide) const { return bidSide ? bidQty : askQty; }
};

static_assert(std::is_trivially_copyable_v<HOGA>);

}  // namespace yul
