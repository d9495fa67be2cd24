/*
 * Converts text between UTF-8 and UTF-16. AppendUtf8ToUtf16 sizes its output for the worst case of
 * one unit per byte, copies ASCII runs in bulk through WidenAscii, and decodes each multibyte
 * sequence by checking the second byte against a range set by the lead byte. It then shrinks the
 * output to the units it actually wrote. Utf8ToUtf16 is the same decoding into a fresh string, and
 * Utf16ToUtf8 joins surrogate pairs and encodes each code point in one to four bytes.
 */
#include "platform/core/text.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yul {
namespace {

// One of these replaces each rejected UTF-8 subpart and each unpaired UTF-16 surrogate.
constexpr char16_t kReplacement = 0xFFFD;

// A continuation byte has the bit pattern 10xxxxxx, which is the range 0x80..0xBF.
inline bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Widens a run of ASCII bytes; returns how many bytes were consumed
// (stops before the first byte >= 0x80).
std::size_t WidenAscii(const unsigned char* src, std::size_t n, char16_t* dst) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  while (i + 16 <= n) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    // The movemask gathers the top bit of all 16 bytes, so any nonzero result means the block
    // holds a byte of 0x80 or more; the scalar loop then stops exactly at that byte.
    if (_mm_movemask_epi8(v) != 0) break;
    // Interleaving with zero bytes turns each byte into a 16-bit unit with a zero high byte; the
    // low 8 bytes go first, then the high 8.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 8), _mm_unpackhi_epi8(v, zero));
    i += 16;
  }
#endif
  // Handles a tail shorter than 16 bytes and the block where the SIMD loop stopped.
  while (i < n && src[i] < 0x80) {
    dst[i] = src[i];
    ++i;
  }
  return i;
}

}  // namespace

void AppendUtf8ToUtf16(std::string_view bytes, std::u16string& out) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  const std::size_t base = out.size();
  // UTF-16 never needs more units than UTF-8 has bytes.
  out.resize(base + n);
  char16_t* d = out.data() + base;
  std::size_t o = 0;
  std::size_t i = 0;
  while (i < n) {
    if (s[i] < 0x80) {
      std::size_t run = WidenAscii(s + i, n - i, d + o);
      i += run;
      o += run;
      continue;
    }
    const unsigned char c = s[i];
    std::size_t need;
    std::uint32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 are excluded because they could only start an overlong form of an ASCII character.
    if (c >= 0xC2 && c <= 0xDF) {
      need = 1; cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      need = 2; cp = c & 0x0F;
      if (c == 0xE0) lo = 0xA0;        // overlong
      else if (c == 0xED) hi = 0x9F;   // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      need = 3; cp = c & 0x07;
      if (c == 0xF0) lo = 0x90;        // overlong
      else if (c == 0xF4) hi = 0x8F;   // above U+10FFFF
    } else {
      d[o++] = kReplacement;  // C0, C1, F5..FF, lone continuation byte
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (std::size_t k = 0; k < need; ++k, ++j) {
      if (j >= n) { ok = false; break; }
      unsigned char b = s[j];
      // For example, with E2 41 the second byte fails the range check, so j stays at i+1 and 41 is
      // decoded on the next pass. With a truncated E2 82 at the end of the input, j reaches n and
      // both bytes become a single replacement.
      if (k == 0 ? (b < lo || b > hi) : !IsContinuation(b)) { ok = false; break; }
      cp = (cp << 6) | (b & 0x3F);
    }
    if (!ok) {
      // The maximal subpart (lead plus the valid continuation bytes seen) is
      // one replacement; the offending byte is looked at again.
      d[o++] = kReplacement;
      i = j;
      continue;
    }
    // For example, U+1F600 minus 0x10000 is 0xF600. Its top ten bits (0x3D) give the unit D83D,
    // and its low ten bits (0x200) give the unit DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      d[o++] = static_cast<char16_t>(0xD800 + (cp >> 10));
      d[o++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      d[o++] = static_cast<char16_t>(cp);
    }
    i = j;
  }
  out.resize(base + o);
}

std::u16string Utf8ToUtf16(std::string_view bytes) {
  std::u16string out;
  AppendUtf8ToUtf16(bytes, out);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  // The reserve is only a size hint; push_back grows the string further for text that needs three
  // or four bytes per unit.
  out.reserve(text.size() + text.size() / 2);
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t cp = text[i];
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is 0x1F600. Both units
    // are consumed.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

std::u16string AsciiToUtf16(std::string_view ascii) {
  // Each char becomes one unit without any decoding.
  return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace yul
