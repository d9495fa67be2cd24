#pragma once
// A recorded chunk of a replay day, read from a GBN 3001 reply of TYPE
// "HOGA": its DATA lines become order-book records (HOGAPLAY) and its CDATA
// lines trade ticks (CPKT quote lines with "^" separators; a line the quote
// parse does not accept, fewer than 26 fields, is dropped). Both values are
// decoded first unless the reply's ZIP is "NO". Parsing needs no lock: the
// player parses a chunk outside its lock and moves it into the stores.

#include <cstddef>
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
  // Past a bound of its own (session/input_bounds.h): nothing was kept and
  // the chunk is not to be stored. Reading stopped at the bound.
  bool refused = false;
  std::size_t parsedLines = 0;  // HOGA and tick lines read, refused or not
  std::size_t bytes = 0;        // what the records and ticks take when stored
};

// Appends one record per non-empty line; returns how many. Stops after
// max + 1 lines (the caller refuses what has more than max).
std::int32_t ReadHogaLines(std::u16string_view text, std::vector<HOGAPLAY>& out,
                           std::size_t max = static_cast<std::size_t>(-1));
// Appends the ticks the quote parse accepts; returns how many. Stops after
// max + 1 non-empty lines, accepted or not; `seen` (when given) tells how
// many it read.
std::int32_t ReadTickLines(std::u16string_view text, std::vector<CPKT>& out,
                           std::size_t max = static_cast<std::size_t>(-1), std::size_t* seen = nullptr);

// The memory one stored record or tick takes, as the day's bound counts it.
std::size_t StoredBytes(const HOGAPLAY& record);
std::size_t StoredBytes(const CPKT& tick);

// Reads within the chunk's bounds: a value that decodes past its text bound
// or holds more lines than its bound gives a refused, empty chunk.
ReplayChunk ReadReplayChunk(const Packet& reply, const IPayloadDecoder& decoder);

// The reply's value `tag`, decoded unless ZIP is "NO" (empty when absent);
// used for the day's summary, and empty past its bound.
std::u16string ReplayValue(const Packet& reply, std::u16string_view tag, const IPayloadDecoder& decoder);

}  // namespace yul
