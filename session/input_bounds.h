#pragma once
// The largest input of each kind that the program takes from the server or a
// file: what it may hold in memory and so what it may cost the UI thread.
// Each figure is what a real exchange day needs with wide room to spare; an
// input past its bound is refused whole or cut whole records at a time (as
// its reader says), counted, and the program goes on.
// One table, so that a reviewer sees every bound at once.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace yul::bounds {

// Decoded text of one encoded payload (chart data, replay chunk, master,
// memo), in UTF-16 units: the decode stops here rather than paying a bomb's
// whole expansion.
inline constexpr std::size_t kMaxDecodedChars = 8u << 20;

// Chart reply (3011): a request asks 1,200 or 400 candles.
inline constexpr std::size_t kMaxChartLines = 20'000;

// Stock master (3002): a market lists about 2,700 stocks.
inline constexpr std::size_t kMaxMasterEntries = 50'000;

// Scan results (3014 and its kin): a whole-market scan brings about 2,700.
inline constexpr std::size_t kMaxScanRecords = 10'000;

}  // namespace yul::bounds
