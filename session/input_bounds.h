#pragma once
// The largest input of each kind that the program takes from the server or a
// file: what it may hold in memory and so what it may cost the UI thread.
// Each figure is what a real exchange day needs with wide room to spare; an
// input past its bound is refused whole or cut whole records at a time (as
// its reader says), counted, and the program goes on.
// One table, so that a reviewer sees every bound at once.
//
// Text sizes are UTF-16 units (two bytes each in memory). A decode with a
// bound stops there (IPayloadDecoder::DecodeWithin), so a payload that
// unpacks to far more than its wire size costs no more than its bound.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace yul::bounds {

// ---- Chart reply (3011): refused whole past either; the chart counts it
// as its answer and keeps only candles known to be of its stock and period.
// A request asks 1,200 or 400 candles: sixteen times the larger.
inline constexpr std::size_t kMaxChartLines = 20'000;
// A candle line is under 60 characters: 20,000 of them fit four times over
// (8 MiB of text).
inline constexpr std::size_t kMaxChartChars = 4u << 20;
// The stock code the reply's quote line names (its last field): codes are 6
// to 9 characters. A longer one names no stock: the reply is judged by the
// count of replies alone, as one whose line names none.
inline constexpr std::size_t kMaxLineCodeChars = 12;

// ---- Replay chunk (3001 "HOGA", by the web page or the session): refused
// whole past any of these; the stores keep what they had.
// A server's chunk carries some hundreds of records (600 at our test peer's
// pace, a few seconds of a busy book): thirty times that.
inline constexpr std::size_t kMaxChunkRecords = 20'000;
// A record line with its 20 levels is under 800 characters (32 MiB of text).
inline constexpr std::size_t kMaxChunkRecordChars = 16u << 20;
// Trades of the chunk's span: a busy stock trades more often than its book
// is recorded, so more lines than records, each under 200 characters.
inline constexpr std::size_t kMaxChunkTicks = 50'000;
inline constexpr std::size_t kMaxChunkTickChars = 8u << 20;
// The day's summary (3001 "TOT"): one line a minute of the 8-hour axis is
// 480 lines of some 40 characters; past the bound it reads as empty.
inline constexpr std::size_t kMaxSummaryChars = 1u << 20;

// ---- Replay day (the player's stores): a chunk that would take them past
// any of these is refused whole, which also ends the follow-up chain.
// A busy stock's day records some hundreds of thousands of book changes
// and as many trades (08:00 to 15:30 is 27,000 seconds).
inline constexpr std::size_t kMaxDayRecords = 2'000'000;
inline constexpr std::size_t kMaxDayTicks = 2'000'000;
// 300,000 records with full 20-level lists take about 450 MiB: what the
// stores may hold in all (StoredBytes of the records and ticks).
inline constexpr std::size_t kMaxDayBytes = 512u << 20;

// ---- Scan results (3004-3007, 3016 records): cut; a record past the
// bound is not made, those made stay and are updated.
// A market lists about 2,700 stocks; a whole-market scan finds at most
// that many.
inline constexpr std::size_t kMaxScanRecords = 10'000;
// Daily lines (DAY50) a record keeps, newest first; cut past it. The tile
// draws at most 60 candles and a longer series only as its frames, and its
// two averages (5 and 20 days) over the 20 candles it shows read 39 lines:
// 61 lines keep every picture as the whole list would.
inline constexpr std::size_t kMaxDailyLines = 61;

// ---- Stock master (3002): cut; entries of new codes past the bound are
// not stored, known ones are still updated.
// A market lists about 2,700 stocks; both markets with funds and warrants
// stay well under 50,000.
inline constexpr std::size_t kMaxMasterEntries = 50'000;
// An entry is about 300 characters; past this the packet is refused whole
// (48 MiB of text, on the worker, outside the dispatch mutex).
inline constexpr std::size_t kMaxMasterChars = 24u << 20;

// ---- Memos of the login reply: refused whole (the memos stay as they were).
// A memo for each of 2,700 stocks at 1,500 characters.
inline constexpr std::size_t kMaxMemoChars = 4u << 20;

// ---- What was refused or cut, per kind: a count the program keeps going
// past (tests and benchmarks read it).
enum class Kind : std::size_t {
  kChart,         // chart replies refused
  kChunk,         // replay chunks refused for their own size
  kDay,           // replay chunks refused because the day was full
  kSummary,       // replay summaries read as empty
  kScanRecords,   // scan records not made
  kDailyLines,    // scan records whose daily lines were cut
  kMaster,        // master entries not stored, or packets refused
  kMemo,          // memo texts refused
  kCount
};

inline std::array<std::atomic<std::uint64_t>, static_cast<std::size_t>(Kind::kCount)> g_beyond{};

inline void NoteBeyond(Kind kind, std::uint64_t n = 1) {
  g_beyond[static_cast<std::size_t>(kind)].fetch_add(n, std::memory_order_relaxed);
}
inline std::uint64_t BeyondCount(Kind kind) {
  return g_beyond[static_cast<std::size_t>(kind)].load(std::memory_order_relaxed);
}

// Whether `text` holds more than `max` lines as the list readers cut them (at
// "\n", empty pieces skipped); stops counting past `max`.
inline bool HasMoreLinesThan(std::u16string_view text, std::size_t max) {
  std::size_t lines = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(u'\n', at);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > at && ++lines > max) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace yul::bounds
