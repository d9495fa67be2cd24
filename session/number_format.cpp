#include "session/number_format.h"

#include <cstdio>

namespace yul {

std::u16string FormatComma(std::int32_t value, bool noSign) {
  const bool negative = value < 0;
  // In 64 bits the most negative value has a magnitude too.
  std::uint64_t mag = negative ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(value))
                               : static_cast<std::uint64_t>(value);
  if (mag == 0) return u" ";
  char16_t buf[32];
  std::size_t pos = sizeof buf / sizeof buf[0];
  int digits = 0;
  while (mag != 0) {
    if (digits > 0 && digits % 3 == 0) buf[--pos] = u',';
    buf[--pos] = static_cast<char16_t>(u'0' + mag % 10);
    mag /= 10;
    ++digits;
  }
  if (negative && !noSign) buf[--pos] = u'-';
  return std::u16string(buf + pos, buf + sizeof buf / sizeof buf[0]);
}

std::u16string FormatRate(double value, bool absolute) {
  if (absolute && value < 0) value = -value;
  // The largest double needs 309 digits before the point.
  char buf[400];
  const int n = std::snprintf(buf, sizeof buf, "%.2f", value);
  std::u16string out;
  for (int i = 0; i < n && i < static_cast<int>(sizeof buf) - 1; ++i) out.push_back(static_cast<char16_t>(buf[i]));
  // A value that rounds to zero is zero on the screen: "-0.00" would read as
  // a fall where there is none.
  if (out.size() > 1 && out[0] == u'-' && out.find_first_not_of(u"0.", 1) == std::u16string::npos) out.erase(0, 1);
  return out;
}

std::int32_t GetHogaUnit(std::int32_t price, std::int32_t market) {
  if (market != 1 && market != 2) return 5;
  if (price < 1000) return 1;
  if (price < 5000) return 5;
  if (price < 10000) return 10;
  if (price < 50000) return 50;
  if (price < 100000) return 100;
  if (market == 2) return 100;
  if (price < 500000) return 500;
  return 1000;
}

}  // namespace yul
