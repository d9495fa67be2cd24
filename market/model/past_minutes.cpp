/*
 * Lists a trading day's minutes, newest first, by stepping a server timestamp back one minute at a
 * time and keeping only 09:01..15:19 and 15:31. It also builds the scan stamp of a picked minute.
 * The starting moment is chosen by comparing the chosen date with the business date and the
 * business date with the server's local date.
 */
#include "market/model/past_minutes.h"

#include <optional>

#include "platform/core/exchange_time.h"

namespace yul {
namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3600;
constexpr int kFirstMinute = 901;   // 09:00 is the opening auction
constexpr int kLastMinute = 1519;   // 15:20 to 15:30 is the closing auction
constexpr int kClosingMinute = 1531;

std::u16string MinuteText(int hour, int minute) {
  // Filled with ':' so only the digits need setting: hour 9 and minute 5 give "09:05".
  std::u16string text(5, u':');
  text[0] = static_cast<char16_t>(u'0' + hour / 10);
  text[1] = static_cast<char16_t>(u'0' + hour % 10);
  text[3] = static_cast<char16_t>(u'0' + minute / 10);
  text[4] = static_cast<char16_t>(u'0' + minute % 10);
  return text;
}

}  // namespace

std::vector<std::u16string> ListPastMinutes(std::int32_t chosenDate, std::int32_t businessDate,
                                            std::int64_t serverTime) {
  std::vector<std::u16string> minutes;
  if (serverTime == 0) return minutes;
  std::int64_t t = serverTime;
  const LocalDateTime now = ToLocalDateTime(t);
  if (chosenDate == businessDate && now.hour > 15 && now.minute > 30) {
    // At 17:45 the scan starts at 15:45, and 15:31 is the first minute it keeps.
    t -= (now.hour - 15) * kHour;  // the same minute in the 15 o'clock hour
  } else if (chosenDate == businessDate && businessDate >= LocalYmd(t)) {
    // From the present minute.
  } else {
    // Starts at 15:31:00 on the server's local date, so the whole day is listed; nothing is listed
    // when that moment cannot be formed.
    LocalDateTime close = now;
    close.hour = 15;
    close.minute = 31;
    close.second = 0;
    const std::optional<std::int64_t> at = FromLocalDateTime(close);
    if (!at) return minutes;
    t = *at;
  }
  // From 23:59 at the latest down to 09:00: a few hundred steps at most.
  for (LocalDateTime local = ToLocalDateTime(t); local.hour > 8; local = ToLocalDateTime(t)) {
    const int m = local.hour * 100 + local.minute;
    if ((m >= kFirstMinute && m <= kLastMinute) || m == kClosingMinute) {
      minutes.push_back(MinuteText(local.hour, local.minute));
    }
    t -= kMinute;
  }
  return minutes;
}

std::u16string PastMinuteStamp(std::u16string_view date, std::u16string_view minuteText) {
  std::u16string minute;
  for (char16_t c : minuteText) {
    if (c != u':') minute.push_back(c);
  }
  if (minute.empty()) return {};
  std::u16string stamp(date);
  // "09:31" becomes "0931", so the stamp reads YYYYMMDD093100.
  stamp += minute;
  stamp += u"00";
  return stamp;
}

}  // namespace yul
