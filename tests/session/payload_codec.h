#pragma once
// Encodes a text the way the server does (zlib, then base64), for tests that
// feed encoded payloads to the session; and the decoder over the library.

#include <sodium.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "decoder/kj_comm_dec.h"
#include "platform/core/text.h"
#include "session/payload_decoder.h"

namespace yul::test {

inline std::u16string EncodePayload(std::u16string_view text) {
  const std::string utf8 = Utf16ToUtf8(text);
  uLongf packedLen = compressBound(static_cast<uLong>(utf8.size()));
  std::vector<unsigned char> packed(packedLen);
  compress(packed.data(), &packedLen, reinterpret_cast<const Bytef*>(utf8.data()), static_cast<uLong>(utf8.size()));
  std::string b64(sodium_base64_ENCODED_LEN(packedLen, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(b64.data(), b64.size(), packed.data(), packedLen, sodium_base64_VARIANT_ORIGINAL);
  b64.resize(b64.find('\0'));
  return AsciiToUtf16(b64);
}

// Base64 of packed bytes, as the server sends them.
inline std::u16string Base64Payload(const unsigned char* packed, std::size_t length) {
  std::string b64(sodium_base64_ENCODED_LEN(length, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(b64.data(), b64.size(), packed, length, sodium_base64_VARIANT_ORIGINAL);
  b64.resize(b64.find('\0'));
  return AsciiToUtf16(b64);
}

// A payload that unpacks to `count` copies of `unit` (UTF-8) without ever
// holding them: a small text on the wire that expands a thousandfold. With
// `finished` false the stream stops short of its end (it never decodes
// whole).
inline std::u16string EncodeRepeated(std::string_view unit, std::size_t count, bool finished = true) {
  z_stream zs{};
  deflateInit(&zs, Z_BEST_COMPRESSION);
  std::string block;
  while (block.size() < (64u << 10)) block.append(unit);
  const std::size_t perBlock = block.size() / unit.size();
  std::vector<unsigned char> packed;
  unsigned char out[1 << 16];
  auto pump = [&](const char* data, std::size_t n, int flush) {
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs.avail_in = static_cast<uInt>(n);
    do {
      zs.next_out = out;
      zs.avail_out = sizeof out;
      deflate(&zs, flush);
      packed.insert(packed.end(), out, out + (sizeof out - zs.avail_out));
    } while (zs.avail_out == 0);
  };
  std::size_t left = count;
  while (left > 0) {
    const std::size_t n = std::min(left, perBlock);
    pump(block.data(), n * unit.size(), Z_NO_FLUSH);
    left -= n;
  }
  pump(nullptr, 0, finished ? Z_FINISH : Z_SYNC_FLUSH);
  deflateEnd(&zs);
  return Base64Payload(packed.data(), packed.size());
}

// The decoder over the library as the program binds ours: with its bounded
// entry.
inline const IPayloadDecoder& LibraryDecoderForTests() {
  static const LibraryDecoder decoder(&GB_DEC, &GB_FREE, &GB_DEC_LIMIT);
  return decoder;
}

// The same over a library that has only GB_DEC.
inline const IPayloadDecoder& PlainLibraryDecoderForTests() {
  static const LibraryDecoder decoder(&GB_DEC, &GB_FREE);
  return decoder;
}

}  // namespace yul::test
