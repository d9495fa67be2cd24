#include "session/payload_decoder.h"

#include <cstdint>

namespace yul {

std::u16string LibraryDecoder::Decode(std::u16string_view encoded) const {
  if (decode_ == nullptr) return {};
  std::size_t length = 0;
  static_assert(sizeof(char16_t) == sizeof(std::uint16_t));
  std::uint16_t* out = decode_(reinterpret_cast<const std::uint16_t*>(encoded.data()), encoded.size(), &length);
  if (out == nullptr) return {};
  std::u16string text(reinterpret_cast<const char16_t*>(out), length);
  if (release_ != nullptr) release_(out);
  return text;
}

}  // namespace yul
