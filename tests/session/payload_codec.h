#pragma once
// Encodes a text the way the server does (zlib, then base64), for tests that
// feed encoded payloads to the session; and the decoder over the library.

#include <sodium.h>
#include <zlib.h>

#include <string>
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

inline const IPayloadDecoder& LibraryDecoderForTests() {
  static const LibraryDecoder decoder(&GB_DEC, &GB_FREE);
  return decoder;
}

}  // namespace yul::test
