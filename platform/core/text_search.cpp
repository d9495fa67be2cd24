/*
 * Finds a UTF-16 substring. FindText first settles empty and out-of-range cases and sends
 * single-unit needles to the standard find. It then filters candidate starts on the needle's first
 * two units, eight starts at a time with SSE2. Only for candidates that pass does matchesAt
 * compare the remaining units.
 */
#include "platform/core/text_search.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yul {

std::size_t FindText(std::u16string_view text, std::u16string_view needle, std::size_t from) {
  const std::size_t n = text.size();
  const std::size_t m = needle.size();
  // A from equal to n is allowed, and an empty needle matches there.
  if (from > n) return std::u16string_view::npos;
  if (m == 0) return from;
  // Written this way so that n - m cannot underflow. After this check, last >= from.
  if (m > n - from) return std::u16string_view::npos;
  if (m == 1) return text.find(needle[0], from);
  const char16_t* s = text.data();
  const char16_t* p = needle.data();
  const std::size_t last = n - m;  // last possible start
  std::size_t i = from;
  const auto matchesAt = [&](std::size_t at) {
    // The first two units have already matched, so only the remaining m - 2 are compared; for m
    // equal to 2 this compares zero bytes.
    return std::memcmp(s + at + 2, p + 2, (m - 2) * sizeof(char16_t)) == 0;
  };
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi16(static_cast<short>(p[0]));
  const __m128i second = _mm_set1_epi16(static_cast<short>(p[1]));
  // Eight candidate starts per step; loads reach s[i + 8], within the text
  // while i + 8 <= last + 1 (since m >= 2).
  while (i + 8 <= last + 1) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, second))));
    while (mask != 0) {
      const unsigned bit = static_cast<unsigned>(__builtin_ctz(mask));
      const std::size_t at = i + bit / 2;
      if (matchesAt(at)) return at;
      // For example, a match in lane 3 sets bits 6 and 7: bit/2 gives the start i+3, and this line
      // clears both bits.
      mask &= ~(3u << bit);
    }
    i += 8;
  }
#endif
  // This loop checks the starts the SIMD loop left, or all of them when SSE2 is absent.
  for (; i <= last; ++i) {
    if (s[i] == p[0] && s[i + 1] == p[1] && matchesAt(i)) return i;
  }
  return std::u16string_view::npos;
}

}  // namespace yul
