#pragma once
// The decoding call through which the session reads encoded payloads (the
// memo of the login reply, the stock master, chart and replay data). The
// program binds the outside library's GB_DEC at start and hands the session a
// LibraryDecoder over it; tests may pass any implementation.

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
};

// Calls the library's exports, however they were bound.
class LibraryDecoder final : public IPayloadDecoder {
 public:
  LibraryDecoder(GB_DEC_FN decode, GB_FREE_FN release) : decode_(decode), release_(release) {}
  std::u16string Decode(std::u16string_view encoded) const override;

 private:
  GB_DEC_FN decode_;
  GB_FREE_FN release_;
};

}  // namespace yul
