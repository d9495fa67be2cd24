#include "platform/core/text_number.h"

#include <cstdlib>
#include <limits>

namespace yul {
namespace {

template <typename Char>
bool IsBlank(Char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <typename Int, typename Char>
Int ParseSaturating(std::basic_string_view<Char> text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate as a negative number: its range holds the minimum.
  constexpr Int kMin = std::numeric_limits<Int>::min();
  constexpr Int kMax = std::numeric_limits<Int>::max();
  Int acc = 0;
  bool overflow = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // After an overflow the remaining digits are still consumed but no longer change anything.
    if (overflow) continue;
    const Int digit = static_cast<Int>(text[i] - '0');
    // This tests whether acc*10 - digit would fall below the minimum, without doing the
    // multiplication. Division truncates toward zero, which gives the ceiling here. For int32 with
    // acc -214748364, a digit of 8 gives a limit of -214748364 and passes, while a digit of 9
    // gives -214748363 and overflows.
    if (acc < (kMin + digit) / 10) {
      overflow = true;
      continue;
    }
    acc = acc * 10 - digit;
  }
  if (overflow) return negative ? kMin : kMax;
  if (negative) return acc;
  // The text "2147483648" accumulates exactly to the int32 minimum, whose negation does not fit,
  // so it saturates at the maximum.
  return acc == kMin ? kMax : static_cast<Int>(-acc);
}

}  // namespace

std::int32_t ToInt32(std::u16string_view text) { return ParseSaturating<std::int32_t>(text); }
std::int32_t ToInt32(std::string_view text) { return ParseSaturating<std::int32_t>(text); }
std::int64_t ToInt64(std::u16string_view text) { return ParseSaturating<std::int64_t>(text); }

std::int32_t ToInt32IgnoringCommas(std::u16string_view text) {
  if (text.find(u',') == std::u16string_view::npos) return ToInt32(text);
  std::u16string plain;
  plain.reserve(text.size());
  for (char16_t c : text) {
    if (c != u',') plain.push_back(c);
  }
  return ToInt32(plain);
}

double ToDouble(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (char16_t c : text) {
    // Parsing stops at a NUL or a non-ASCII unit, so strtod sees only the ASCII prefix.
    if (c == 0 || c > 0x7F) break;
    narrow.push_back(static_cast<char>(c));
  }
  return std::strtod(narrow.c_str(), nullptr);
}

std::u16string IntToText(std::int64_t value) {
  // The int64 minimum needs 19 digits plus a sign, so 24 units are enough.
  char16_t buf[24];
  std::size_t pos = sizeof buf / sizeof buf[0];
  const bool negative = value < 0;
  // Work in unsigned so the minimum value has a magnitude.
  std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // Using do-while means a value of 0 still writes "0".
  do {
    buf[--pos] = static_cast<char16_t>(u'0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  if (negative) buf[--pos] = u'-';
  return std::u16string(buf + pos, buf + sizeof buf / sizeof buf[0]);
}

}  // namespace yul
