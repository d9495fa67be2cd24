#pragma once
// The minutes the past-time picker offers for a chosen trading date, and the
// scan moment of a chosen minute.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yul {

// "HH:MM" texts, newest first: 15:31, then 15:19 down to 09:01 (the closing
// auction 15:20 to 15:30, 09:00 and everything after 15:31 never appear),
// cut at the present minute when `chosenDate` is the business date and the
// business date is not older than the server's own date. A past date, or a
// business date older than the server's (a holiday), gives the whole day.
// Nothing while the server time is unknown (0).
std::vector<std::u16string> ListPastMinutes(std::int32_t chosenDate, std::int32_t businessDate,
                                            std::int64_t serverTime);

// HTIME of a chosen date (YYYYMMDD) and minute ("HH:MM"): the date, the
// minute without its ":" and "00". Empty when the minute is.
std::u16string PastMinuteStamp(std::u16string_view date, std::u16string_view minuteText);

}  // namespace yul
