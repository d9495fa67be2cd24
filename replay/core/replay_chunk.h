#pragma once
// A recorded chunk of a replay day, read from a GBN 3001 reply of TYPE
// "HOGA": its DATA lines become order-book records (HOGAPLAY) and its CDATA
// lines trade ticks (CPKT quote lines with "^" separators; a line the quote
// parse does not accept, fewer than 26 fields, is dropped). Both values are
// decoded first unless the reply's ZIP is "NO". Parsing needs no lock: the
// player parses a chunk outside its lock and moves it into the stores.

#include <cstdint>
#include <string_view>
#include <vector>

#include "replay/core/hogaplay.h"
#include "session/cpkt.h"
#include "session/packet.h"

namespace yul {

class IPayloadDecoder;

struct ReplayChunk {
  std::vector<HOGAPLAY> records;
  std::vector<CPKT> ticks;
  std::int32_t lines = 0;  // the non-empty HOGA lines
  std::int32_t ix = 0;     // the reply's IX
};

// Appends one record per non-empty line; returns how many.
std::int32_t ReadHogaLines(std::u16string_view text, std::vector<HOGAPLAY>& out);
// Appends the ticks the quote parse accepts; returns how many.
std::int32_t ReadTickLines(std::u16string_view text, std::vector<CPKT>& out);

ReplayChunk ReadReplayChunk(const Packet& reply, const IPayloadDecoder& decoder);

// The reply's value `tag`, decoded unless ZIP is "NO" (empty when absent).
std::u16string ReplayValue(const Packet& reply, std::u16string_view tag, const IPayloadDecoder& decoder);

}  // namespace yul
