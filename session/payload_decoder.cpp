/*
 * Turns encoded payloads into UTF-16 text through the library's exports. The encoded units go in
 * as uint16_t, and the library's buffer is copied into a std::u16string before it goes back to the
 * release function. A bounded decode uses the limited export when it is bound; otherwise it
 * decodes whole and refuses text longer than the bound.
 */
#include "session/payload_decoder.h"

#include <cstdint>

namespace yul {

namespace {

// The reinterpret casts between char16_t and uint16_t buffers rest on the two types having the
// same size.
static_assert(sizeof(char16_t) == sizeof(std::uint16_t));

const std::uint16_t* Units(std::u16string_view text) { return reinterpret_cast<const std::uint16_t*>(text.data()); }

}  // namespace

std::optional<std::u16string> IPayloadDecoder::DecodeWithin(std::u16string_view encoded,
                                                            std::size_t maxUnits) const {
  std::u16string text = Decode(encoded);
  if (text.size() > maxUnits) return std::nullopt;
  return text;
}

std::u16string LibraryDecoder::Decode(std::u16string_view encoded) const {
  if (decode_ == nullptr) return {};
  std::size_t length = 0;
  std::uint16_t* out = decode_(Units(encoded), encoded.size(), &length);
  if (out == nullptr) return {};
  std::u16string text(reinterpret_cast<const char16_t*>(out), length);
  if (release_ != nullptr) release_(out);
  return text;
}

std::optional<std::u16string> LibraryDecoder::DecodeWithin(std::u16string_view encoded,
                                                           std::size_t maxUnits) const {
  if (decodeLimit_ == nullptr) return IPayloadDecoder::DecodeWithin(encoded, maxUnits);
  std::size_t length = 0;
  std::uint16_t* out = decodeLimit_(Units(encoded), encoded.size(), maxUnits, &length);
  if (out == nullptr) return std::u16string();  // out of memory: as GB_DEC, the empty text
  std::optional<std::u16string> text;
  // Either the too-long mark or a length past the bound leaves the optional empty, and the buffer
  // is still released.
  if (length != GB_DEC_TOO_LONG && length <= maxUnits) text.emplace(reinterpret_cast<const char16_t*>(out), length);
  if (release_ != nullptr) release_(out);
  return text;
}

}  // namespace yul
