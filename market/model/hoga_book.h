#pragma once
// The live 20-level order book of one stock: the day's price history from
// the snapshot, the 10-level book line of the snapshot and of every push,
// each side completed to 20 levels from the history, and the totals, which
// live in the owner's quote. No lock of its own: the owner calls it under
// its lock. Nothing is allocated per push.
//
// Calling order of the owner:
//   snapshot: SetMaster (the code's master entry, or null to keep the last
//             one's market and ETF values), the quote parsed from "CPKT",
//             then ApplySnapshot;
//   push:     ApplyPush (or ApplyPushLine with the "DATA" value).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "market/model/book_unit_rule.h"
#include "market/model/hoga.h"
#include "market/model/hoga_changes.h"
#include "market/model/hoga_time.h"

namespace yul {

class CPKT;
class Packet;
struct HogaPaintState;

class HogaBook {
 public:
  static constexpr int kLevels = 20;
  static constexpr int kLineLevels = 10;
  static constexpr int kMaxCandidates = 100;
  static constexpr std::size_t kMinLineLength = 20;

  enum class Side { kBid, kAsk };
  // The snapshot's fill raises the bar scale with what it copies while its
  // side has no live level; a push's fill never does.
  enum class FillKind { kSnapshot, kPush };

  // The market and ETF values of the fill's price unit; null keeps the last.
  void SetMaster(const Packet* master) { m_unit.SetMaster(master); }
  const BookUnitRule& Unit() const { return m_unit; }

  // A 3003 snapshot whose "CPKT" the quote has just read: the history from
  // "HMAP", the book from "HPKT" with its totals into the quote, both total
  // changes 0, both sides filled. Everything is to be repainted.
  HogaChanges ApplySnapshot(const Packet& snapshot, CPKT& quote);
  // A 2002 "HOGA" push of this stock: its "DATA" line.
  HogaChanges ApplyPush(const Packet& push, CPKT& quote);
  // The push's book line: returns the rows whose price, quantity or change
  // differ from before (all of them when the bar scale changed) and the
  // footer.
  HogaChanges ApplyPushLine(std::u16string_view line, CPKT& quote);

  // The steps, for the owners that need them one by one.
  void LoadHistory(std::u16string_view hmap);
  // A line under 20 characters changes nothing at all.
  void ParseHogaData(std::u16string_view line, CPKT& quote);
  // Clears the side past its live count, then fills it from the history.
  void FillSide(Side side, FillKind kind, const CPKT& quote);

  // The history entry of exactly this price, or null.
  const HOGA* FindHistory(std::int32_t price) const;
  std::size_t HistorySize() const { return m_history.size(); }

  // The book's part of the painters' state: both sides, the bar scale, the
  // book time and both total changes.
  void CopyTo(HogaPaintState& state) const;

  std::array<HOGA, kLevels> m_bid{};
  std::array<HOGA, kLevels> m_ask{};
  std::array<HOGA, kLevels> m_prevBid{};
  std::array<HOGA, kLevels> m_prevAsk{};
  std::int32_t m_bidCount = 0;  // live levels of the latest line, 0..10
  std::int32_t m_askCount = 0;
  std::int32_t m_maxQty = 0;  // the bars' full length
  HogaTime m_time;            // HHMMSS of the latest book line
  std::int32_t m_bidTotalChange = 0;
  std::int32_t m_askTotalChange = 0;

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // The index of this price's entry or kNone, trying the places next to
  // `hint` first: a line's levels and a fill's candidates walk the sorted
  // prices one step at a time.
  std::size_t FindIndex(std::int32_t price, std::size_t hint) const;
  // A live level of the line meets its price's history entry.
  void UpdateEntry(HOGA& entry, std::int32_t qty, bool bidSide);

  // Sorted by price, one entry per price; the prices alone beside them, for
  // the searches.
  std::vector<HOGA> m_history;
  std::vector<std::int32_t> m_historyPrices;
  BookUnitRule m_unit;
};

}  // namespace yul
