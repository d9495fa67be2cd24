#pragma once
// The texts a stock tile shows: the name line, the quote line with its sign
// mark, the candle popup and the header date of search kind 3006.

#include <cstdint>
#include <string>
#include <string_view>

#include "session/tick_series.h"

namespace yul {

enum class QuoteTone { kUp, kDown, kFlat };

// ↑ for sign 1, ▲ for 2, ↓ for 4, ▼ for 5, empty otherwise.
std::u16string_view SignMark(std::int32_t sign);
// Red below sign 3, blue above, the text colour at 3.
QuoteTone QuoteToneOf(std::int32_t sign);

// "HNAME(SHCODE)".
std::u16string TileNameLine(std::u16string_view name, std::u16string_view code);
// "12,300 ▲ 150 1.23％": price and change without sign, the rate with it.
std::u16string TileQuoteLine(std::int32_t price, std::int32_t sign, std::int32_t change, double rate);

// YYYYMMDD as "YYYY/MM/DD" (a shorter number gets its slashes at its end).
std::u16string CandleDateText(std::int32_t date);
// 날짜, 시가, 고가, 저가, 종가 (each with its percent from the previous close;
// blank when there is no previous close) and 거래량, one per line.
std::u16string CandlePopupText(const TICK& candle);

// "MM/DD" of a YYYYMMDD text (characters 4-5 and 6-7 from 0).
std::u16string TileHeaderDate(std::u16string_view regdt);
// Whether the registration date lies in the business date's month.
bool TileHeaderDateInMonth(std::u16string_view regdt, std::int32_t businessDate);

}  // namespace yul
