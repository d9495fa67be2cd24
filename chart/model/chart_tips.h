#pragma once
// The texts of the chart window's tips: the date tip under the price pane
// and the candle tooltip with its prices and their rates against the
// previous close. Dates and times shorter than their layout give shorter
// text.

#include <string>
#include <string_view>

#include "session/tick_series.h"

namespace yul {

// "D" YYYY/MM/DD, "M" YYYY/MM, "J" the candle's time with "/" after its 4th
// character, minutes MM/DD HH:MM.
std::u16string DateTipText(const TICK& tick, std::u16string_view period);

// Six lines: date (and time for minute candles), open, high, low, close with
// their rates, and volume. Without a previous close the rates are left out.
std::u16string CandleTipText(const TICK& tick, std::u16string_view period);

}  // namespace yul
