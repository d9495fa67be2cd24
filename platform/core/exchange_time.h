#pragma once
// Dates and times of the exchange: every "local" date or time of the program
// is Korean time (Asia/Seoul). The program switches the process's time zone
// to it once at start, before any other thread runs, so the C library's local
// time is the exchange's whatever the machine's zone is.

#include <cstdint>
#include <optional>
#include <string_view>

namespace yul {

// Sets TZ to "Asia/Seoul" (or, when the zone database lacks it, the
// equivalent fixed rule "KST-9": Korea has kept UTC+9 without summer time
// since 1988) and applies it. Call before other threads exist.
void UseExchangeTimeZone();

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Seconds since 1970 now.
std::int64_t NowSeconds();

LocalDateTime ToLocalDateTime(std::int64_t seconds);
// Seconds since 1970 of a local date and time; nothing when a field is out
// of range (month 13, 30 February, hour 24, a year before 1970 ...).
std::optional<std::int64_t> FromLocalDateTime(const LocalDateTime& local);

// YYYYMMDD of a moment, and of today.
std::int32_t LocalYmd(std::int64_t seconds);
std::int32_t TodayYmd();

// The first 14 characters "YYYYMMDDhhmmss" as a local date and time; nothing
// when the text is shorter or they are not all digits of a valid moment.
std::optional<std::int64_t> ParseLocalStamp(std::u16string_view text);

}  // namespace yul
