#pragma once
// The state of the replay order book (the CHoga20 window shows it): 20 ask
// and 20 bid levels loaded one recorded record at a time, the previous
// record's levels that decide each level's change and which rows repaint,
// the bar scale, the current tick and the master values it reads. It keeps
// no price history and runs no thread: the player feeds it, the playback
// tick from its own thread and everything else from the UI thread.
//
// Every operation changes the state under m_lock, ORs what it changed into
// the pending change set and asks the book's window for one wake-up (a
// RepaintRequest: at most one waits at a time). The tick rows that SetQuote
// adds to the tick list wait in a queue, stamped with a generation that
// ClearTicks bumps; the window takes the changes and the rows on the UI
// thread (TakeWork) and paints from a copy of the state (CopyTo). Nobody
// waits for the UI thread while holding m_lock. Lock order: the player's
// m_cs, then m_lock.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "market/model/book_unit_rule.h"
#include "market/model/hoga.h"
#include "market/model/hoga_changes.h"
#include "market/model/hoga_time.h"
#include "platform/core/repaint_request.h"
#include "platform/core/window_message.h"
#include "replay/core/hogaplay.h"
#include "session/cpkt.h"
#include "session/locks.h"

namespace yul {

class Packet;
struct HogaPaintState;

class ReplayBook {
 public:
  static constexpr int kLevels = 20;
  // The tick list keeps 50 rows: older queued rows would only be pushed out.
  static constexpr std::size_t kMaxQueuedTicks = 50;

  // The book window's wake-ups go to `window` through `poster`; until bound
  // (or after Unbind) changes only collect.
  void Bind(IMessagePoster& poster, WindowHandle window);
  void Unbind();

  // Shows a record: its levels, split at "," into TIME|PRICE|ASKQTY|BIDQTY
  // items in the order given, fill the asks priced at or above the best ask
  // (or one unit above the best bid when there is no ask) and the bids at
  // or below the best bid (or one unit below the best ask); each side takes
  // at most 20 and counts the rest. A short time (under 10 characters)
  // raises the bar scale, adds to the side's sum and, at an unchanged price
  // at the same index, gives the level its change. Totals come from the
  // record, or from the sums when its bid total is 0.
  void LoadPlayBook(const HOGAPLAY& record);
  // The current tick: the day prices, and a row at the top of the tick list.
  // The book's totals stay as the last record (or ClearBook) set them.
  void SetQuote(const CPKT& quote);
  // Copies what the book reads of the master ("SHCODE", "ETFGUBUN",
  // "MARKET", "KPRC", "UPLMTPRICE", "DNLMTPRICE", "PER", "PBR", "ROE"); the
  // caller may change or free the packet afterwards. Null: no master.
  void SetMaster(const Packet* master);
  // Every level empty and both totals 0; the bar scale, the book time, the
  // previous record's levels and the tick list stay.
  void ClearBook();
  // Empties the tick list: queued rows go and the window clears its rows.
  void ClearTicks();

  // Set by the player before it loads records; the master cells show only
  // for a master of this code.
  void SetCode(std::u16string_view code);
  std::u16string Code() const;
  void SetDate(std::u16string_view ymd);
  std::u16string Date() const;

  // What the painters read: the levels, the bar scale, the base price, the
  // quote's day prices and totals, the code, the book time and the master
  // values; today's date stays empty and both total changes 0.
  void CopyTo(HogaPaintState& state) const;

  // The window's part, on the UI thread, for the wake-up message: the
  // changed set (emptied here), whether the tick list is to be cleared
  // first, and the queued rows of the current generation in the order they
  // were added (each goes in at row 0). Nothing for any other message.
  struct Work {
    HogaChanges changes;
    bool clearTicks = false;
    std::vector<CPKT> ticks;
  };
  std::optional<Work> TakeWork(const WindowMessage& message);

  // For tests and the playback: plain copies taken under the lock.
  struct Levels {
    std::array<HOGA, kLevels> bid{};
    std::array<HOGA, kLevels> ask{};
    std::array<HOGA, kLevels> prevBid{};
    std::array<HOGA, kLevels> prevAsk{};
    std::int32_t askCount = 0;  // accepted ask items of the last record, shown or not
    std::int32_t bidCount = 0;
    std::int32_t maxQty = 0;
    HogaTime time;
    std::int32_t totalAsk = 0;
    std::int32_t totalBid = 0;
    std::int32_t basePrice = 0;
  };
  Levels CopyLevels() const;
  CPKT CopyQuote() const;
  std::int32_t UnitAt(std::int32_t price) const;
  HogaChanges PendingChanges() const;
  std::uint64_t TickGeneration() const;
  std::size_t QueuedTicks() const;

 private:
  // After a change: one wake-up unless one waits. Called without m_lock.
  void Wake();

  mutable CCriticalSection m_lock;
  std::array<HOGA, kLevels> m_bid{};
  std::array<HOGA, kLevels> m_ask{};
  std::array<HOGA, kLevels> m_prevBid{};
  std::array<HOGA, kLevels> m_prevAsk{};
  std::int32_t m_askCount = 0;
  std::int32_t m_bidCount = 0;
  std::int32_t m_maxQty = 0;
  std::int32_t m_basePrice = 0;  // "KPRC" of the master
  std::u16string m_date;
  std::u16string m_code;
  CPKT m_quote;  // its totalBid and totalAsk are the book's totals
  HogaTime m_time;

  // The master's values.
  bool m_hasMaster = false;
  std::u16string m_masterCode;
  std::int32_t m_upperLimit = 0;
  std::int32_t m_lowerLimit = 0;
  std::u16string m_per, m_pbr, m_roe;
  BookUnitRule m_unit;

  HogaChanges m_changes;
  bool m_clearTicks = false;
  std::uint64_t m_tickGeneration = 0;
  struct QueuedTick {
    std::uint64_t generation = 0;
    CPKT quote;
  };
  std::vector<QueuedTick> m_tickRows;

  IMessagePoster* m_pPoster = nullptr;
  WindowHandle m_hWindow = kNoWindow;
  RepaintRequest m_repaint;
};

}  // namespace yul
