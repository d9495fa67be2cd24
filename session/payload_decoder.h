#pragma once
// The decoding call through which the session reads encoded payloads (the
// memo of the login reply, the stock master, chart and replay data). The
// program binds the outside library's GB_DEC at start and hands the session a
// LibraryDecoder over it; tests may pass any implementation.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "decoder/kj_comm_dec.h"

namespace yul {

class IPayloadDecoder {
 public:
  virtual ~IPayloadDecoder() = default;
  // The plain text of one encoded payload; the empty text when it does not
  // decode. Called on the UI thread and on the data manager's worker at the
  // same time, without a lock.
  virtual std::u16string Decode(std::u16string_view encoded) const = 0;
  // The same, held to `maxUnits` UTF-16 units: nothing when the plain text
  // is longer (a payload that does not decode still gives the empty text).
  // This default decodes whole and then refuses; a decoder that can stop at
  // the bound does so, and pays no more than it.
  virtual std::optional<std::u16string> DecodeWithin(std::u16string_view encoded, std::size_t maxUnits) const;
};

// Calls the library's exports, however they were bound. With GB_DEC_LIMIT
// (a library may lack it) a bounded decode stops at its bound; without it,
// GB_DEC decodes whole and the result is refused past the bound.
class LibraryDecoder final : public IPayloadDecoder {
 public:
  LibraryDecoder(GB_DEC_FN decode, GB_FREE_FN release, GB_DEC_LIMIT_FN decodeLimit = nullptr)
      : decode_(decode), release_(release), decodeLimit_(decodeLimit) {}
  std::u16string Decode(std::u16string_view encoded) const override;
  std::optional<std::u16string> DecodeWithin(std::u16string_view encoded, std::size_t maxUnits) const override;

 private:
  GB_DEC_FN decode_;
  GB_FREE_FN release_;
  GB_DEC_LIMIT_FN decodeLimit_;
};

}  // namespace yul
