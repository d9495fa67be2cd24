#pragma once
// A payload decoder that hands the text back as it came: for tests and
// benchmarks whose payloads are written in the clear.

#include <string>
#include <string_view>

#include "session/payload_decoder.h"

namespace yul::test {

class IdentityDecoder final : public IPayloadDecoder {
 public:
  std::u16string Decode(std::u16string_view encoded) const override { return std::u16string(encoded); }
};

}  // namespace yul::test
