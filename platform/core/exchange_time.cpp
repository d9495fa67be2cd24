/*
 * Converts between seconds since 1970 and the process's local calendar time through the C
 * library's localtime_r and mktime, so the results follow whatever zone UseExchangeTimeZone put
 * into TZ. FromLocalDateTime checks every field itself before handing it to mktime, and
 * ParseLocalStamp only turns fourteen digits into fields, so both share those checks.
 */
#include "platform/core/exchange_time.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

namespace yul {
namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Month must be 1..12; the check chain in FromLocalDateTime tests the month before calling this,
// so kDays is never indexed outside 0..11. Example: 2100 is divisible by 100 but not 400, so
// February has 28 days.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

}  // namespace

void UseExchangeTimeZone() {
  struct stat st {};
  const bool haveZone = ::stat("/usr/share/zoneinfo/Asia/Seoul", &st) == 0;
  ::setenv("TZ", haveZone ? "Asia/Seoul" : "KST-9", 1);
  ::tzset();
}

std::int64_t NowSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

LocalDateTime ToLocalDateTime(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  LocalDateTime out;
  // On failure the default LocalDateTime comes back, so LocalYmd then gives 19700101.
  if (::localtime_r(&t, &tm) == nullptr) return out;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  return out;
}

std::optional<std::int64_t> FromLocalDateTime(const LocalDateTime& local) {
  // Checked here because mktime normalises out-of-range fields instead of failing: 30 February
  // would come back as a day in March.
  if (local.year < 1970 || local.year > 9999 || local.month < 1 || local.month > 12 || local.day < 1 ||
      local.day > DaysInMonth(local.year, local.month) || local.hour < 0 || local.hour > 23 ||
      local.minute < 0 || local.minute > 59 || local.second < 0 || local.second > 59)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  // Minus one lets mktime decide itself whether summer time applies to that moment.
  tm.tm_isdst = -1;
  const std::time_t t = ::mktime(&tm);
  // A moment the zone skips (a summer-time gap) comes back moved: refuse it.
  if (t == static_cast<std::time_t>(-1) || tm.tm_hour != local.hour || tm.tm_min != local.minute ||
      tm.tm_mday != local.day)
    return std::nullopt;
  return static_cast<std::int64_t>(t);
}

std::int32_t LocalYmd(std::int64_t seconds) {
  const LocalDateTime d = ToLocalDateTime(seconds);
  // Example: 5 March 2024 gives 2024 * 10000 + 3 * 100 + 5 = 20240305.
  return d.year * 10000 + d.month * 100 + d.day;
}

std::int32_t TodayYmd() { return LocalYmd(NowSeconds()); }

// Characters after the fourteenth are ignored. Example: "20240305093000" gives 2024, 3, 5, 9, 30,
// 0.
std::optional<std::int64_t> ParseLocalStamp(std::u16string_view text) {
  if (text.size() < 14) return std::nullopt;
  int digits[14];
  for (int i = 0; i < 14; ++i) {
    const char16_t c = text[static_cast<std::size_t>(i)];
    if (c < u'0' || c > u'9') return std::nullopt;
    digits[i] = c - u'0';
  }
  auto number = [&](int from, int count) {
    int v = 0;
    for (int i = from; i < from + count; ++i) v = v * 10 + digits[i];
    return v;
  };
  LocalDateTime local;
  local.year = number(0, 4);
  local.month = number(4, 2);
  local.day = number(6, 2);
  local.hour = number(8, 2);
  local.minute = number(10, 2);
  local.second = number(12, 2);
  return FromLocalDateTime(local);
}

}  // namespace yul
