#include "decoder/kj_comm_dec.h"

#include <sodium.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// A payload never legitimately unpacks to more than this; a larger result is
// treated as invalid so a crafted payload cannot exhaust memory.
constexpr std::size_t kMaxPlain = 64u << 20;

bool ToAscii(const uint16_t* text, std::size_t length, std::string& out) {
  out.resize(length);
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] > 0x7F) return false;
    out[i] = static_cast<char>(text[i]);
  }
  return true;
}

bool FromBase64(const std::string& ascii, std::vector<unsigned char>& out) {
  out.resize(ascii.size() / 4 * 3 + 3);
  std::size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out.data(), out.size(), ascii.data(), ascii.size(), " \t\r\n", &len, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return false;
  }
  if (end != ascii.data() + ascii.size()) return false;  // trailing rubbish
  out.resize(len);
  return true;
}

// Unpacks at most `maxBytes` bytes; a stream that holds more gives false
// with `tooLong` set. `maxUnits`: the unpacking also stops once the bytes
// so far are sure to make more UTF-16 units than that (every byte that is
// not a continuation byte starts one unit of its own).
bool Inflate(const std::vector<unsigned char>& packed, std::size_t maxBytes, std::size_t maxUnits,
             std::string& out, bool& tooLong) {
  tooLong = false;
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = const_cast<Bytef*>(packed.data());
  zs.avail_in = static_cast<uInt>(packed.size());
  out.clear();
  std::size_t starts = 0;  // bytes that begin a unit
  char buf[65536];
  int rc = Z_OK;
  while (rc == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    const std::size_t made = sizeof buf - zs.avail_out;
    for (std::size_t i = 0; i < made; ++i) starts += (static_cast<unsigned char>(buf[i]) & 0xC0) != 0x80;
    if (out.size() + made > maxBytes || starts > maxUnits) {
      tooLong = true;
      rc = Z_MEM_ERROR;
      break;
    }
    out.append(buf, made);
    if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
      rc = Z_DATA_ERROR;  // input ended before the stream did
      break;
    }
  }
  inflateEnd(&zs);
  return rc == Z_STREAM_END;
}

// UTF-8 to UTF-16; every invalid sequence becomes U+FFFD.
void Utf8To16(const std::string& in, std::vector<uint16_t>& out) {
  out.clear();
  out.reserve(in.size() + 1);
  const auto* s = reinterpret_cast<const unsigned char*>(in.data());
  const std::size_t n = in.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    int extra;
    uint32_t cp;
    uint32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1, cp = c & 0x1F, min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2, cp = c & 0x0F, min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3, cp = c & 0x07, min = 0x10000;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    int k = 0;
    for (; k < extra && j < n && (s[j] & 0xC0) == 0x80; ++k, ++j) cp = (cp << 6) | (s[j] & 0x3F);
    if (k < extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      i = (k == 0) ? i + 1 : j;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<uint16_t>(cp));
    }
    i = j;
  }
}

uint16_t* NewText(const std::vector<uint16_t>& units, std::size_t* outLength) {
  auto* p = static_cast<uint16_t*>(std::malloc((units.size() + 1) * sizeof(uint16_t)));
  if (p == nullptr) return nullptr;
  if (!units.empty()) std::memcpy(p, units.data(), units.size() * sizeof(uint16_t));
  p[units.size()] = 0;
  if (outLength != nullptr) *outLength = units.size();
  return p;
}

// The plain text of a payload within `maxUnits` units (and kMaxPlain bytes).
// Returns false only when memory runs out.
bool DecodeWithin(const uint16_t* text, std::size_t length, std::size_t maxUnits, std::vector<uint16_t>& units,
                  bool& tooLong) {
  tooLong = false;
  try {
    std::string ascii;
    std::vector<unsigned char> packed;
    std::string plain;
    // A unit takes at most three bytes of UTF-8 (a four-byte sequence makes
    // two units).
    const std::size_t maxBytes = maxUnits > kMaxPlain / 3 ? kMaxPlain : maxUnits * 3;
    if (text != nullptr && ToAscii(text, length, ascii) && FromBase64(ascii, packed) &&
        Inflate(packed, maxBytes, maxUnits, plain, tooLong)) {
      Utf8To16(plain, units);
      if (units.size() > maxUnits) {
        units.clear();
        tooLong = true;
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) uint16_t* GB_DEC(const uint16_t* text, size_t length,
                                                                  size_t* outLength) {
  if (outLength != nullptr) *outLength = 0;
  std::vector<uint16_t> units;
  bool tooLong = false;
  // Past kMaxPlain bytes a payload is treated as invalid: the empty text.
  if (!DecodeWithin(text, length, kMaxPlain, units, tooLong)) return nullptr;
  return NewText(units, outLength);
}

extern "C" __attribute__((visibility("default"))) uint16_t* GB_DEC_LIMIT(const uint16_t* text, size_t length,
                                                                        size_t maxUnits, size_t* outLength) {
  if (outLength != nullptr) *outLength = 0;
  std::vector<uint16_t> units;
  bool tooLong = false;
  if (!DecodeWithin(text, length, maxUnits, units, tooLong)) return nullptr;
  uint16_t* out = NewText(units, outLength);
  if (out != nullptr && tooLong && outLength != nullptr) *outLength = GB_DEC_TOO_LONG;
  return out;
}

extern "C" __attribute__((visibility("default"))) void GB_FREE(uint16_t* text) { std::free(text); }
