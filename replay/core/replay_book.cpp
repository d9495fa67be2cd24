/*
 * ReplayBook keeps the replay order book's state under m_lock. Each mutator changes that state,
 * ORs what it changed into m_changes, and calls Wake only after leaving the lock. Wake posts at
 * most one pending repaint request to the bound window. On the UI thread, TakeWork drains the
 * changes and queued tick rows, and CopyTo and the Copy methods hand out snapshots. LoadPlayBook
 * rebuilds both sides from a record's level text and compares each index with the previous record
 * to derive changes and decide which rows repaint.
 */
#include "replay/core/replay_book.h"

#include <algorithm>
#include <limits>

#include "market/model/field_cursor.h"
#include "market/model/hoga_paint_state.h"
#include "platform/core/saturate.h"
#include "platform/core/text_number.h"
#include "session/packet.h"
#include "session/protocol.h"

namespace yul {
namespace {

// A level of both sides made empty on its own side only: its time and its
// other side's quantity stay.
void EmptyAsk(HOGA& level) {
  // Only the ask side is cleared; bidQty and time stay for the bid side sharing this level.
  level.price = 0;
  level.askQty = 0;
  level.change = 0;
}
void EmptyBid(HOGA& level) {
  level.price = 0;
  level.bidQty = 0;
  level.change = 0;
}

}  // namespace

// Under the lock because Wake reads these from the tick thread.
void ReplayBook::Bind(IMessagePoster& poster, WindowHandle window) {
  CCritSecLock lock(m_lock);
  m_pPoster = &poster;
  m_hWindow = window;
}

void ReplayBook::Unbind() {
  CCritSecLock lock(m_lock);
  m_pPoster = nullptr;
  m_hWindow = kNoWindow;
}

// The poster and window are copied under the lock and used outside it. While unbound nothing is
// posted, but changes keep collecting.
void ReplayBook::Wake() {
  IMessagePoster* poster = nullptr;
  WindowHandle window = kNoWindow;
  {
    CCritSecLock lock(m_lock);
    poster = m_pPoster;
    window = m_hWindow;
  }
  if (poster != nullptr && window != kNoWindow) m_repaint.Request(*poster, window);
}

void ReplayBook::LoadPlayBook(const HOGAPLAY& record) {
  {
    CCritSecLock lock(m_lock);
    m_time = HogaTime::FromNumber(record.time);
    // Saved before emptying, so each index compares against the previous record's level at the
    // same index.
    m_prevBid = m_bid;
    m_prevAsk = m_ask;
    for (HOGA& level : m_ask) EmptyAsk(level);
    for (HOGA& level : m_bid) EmptyBid(level);
    const std::int32_t oldMax = m_maxQty;
    // Starts at 1, so the scale stays at least 1 when no short-time level is shown. oldMax decides
    // between a full repaint and a row-by-row one.
    m_maxQty = 1;
    std::int64_t askSum = 0;
    std::int64_t bidSum = 0;
    m_askCount = 0;
    m_bidCount = 0;

    // Thresholds in 64 bits: a best price near the limit plus a unit
    // leaves 32 bits.
    const std::int64_t askThreshold =
        record.askPrice != 0 ? record.askPrice : std::int64_t{record.bidPrice} + m_unit.UnitAt(record.bidPrice);
    // With no bid, e.g. ask 10010 with a unit of 10 gives 10000.
    const std::int64_t bidThreshold =
        record.bidPrice != 0 ? record.bidPrice : std::int64_t{record.askPrice} - m_unit.UnitAt(record.askPrice);

    const std::u16string_view levels = record.levels;
    std::size_t pos = 0;
    // `<=` lets the last item without a trailing comma be read; pos then becomes size+1 and ends
    // the loop. Empty text gives one empty item, which is skipped.
    while (pos <= levels.size()) {
      std::size_t end = levels.find(u',', pos);
      if (end == std::u16string_view::npos) end = levels.size();
      const std::u16string_view item = levels.substr(pos, end - pos);
      pos = end + 1;
      if (item.empty()) continue;
      FieldCursor f(item, u'|');
      const std::u16string_view time = f.Next();
      const std::int32_t price = ToInt32(f.Next());
      const std::int32_t askQty = ToInt32(f.Next());
      const std::int32_t bidQty = ToInt32(f.Next());
      const bool shortTime = time.size() < 10;
      if (price >= askThreshold && askQty > 0) {
        // Only a shown level has a change, a place in the sum and a say in
        // the bar scale; the count grows past the 20th all the same.
        if (m_askCount < kLevels) {
          HOGA& level = m_ask[static_cast<std::size_t>(m_askCount)];
          level.time.Assign(time);
          level.askQty = askQty;
          level.price = price;
          if (shortTime) {
            const HOGA& prev = m_prevAsk[static_cast<std::size_t>(m_askCount)];
            // The change is set only when the price at this index is unchanged, else it stays 0.
            // E.g. a previous 300 and a current 500 at the same price give +200.
            if (prev.price == price) level.change = SaturateToInt32(std::int64_t{askQty} - prev.askQty);
            askSum += askQty;
            m_maxQty = std::max(m_maxQty, askQty);
          }
        }
        // Capped so a huge record cannot overflow the count.
        if (m_askCount < std::numeric_limits<std::int32_t>::max()) ++m_askCount;
      }
      // The price > 0 test keeps a zero price out of the bids even when the threshold is 0 or
      // above.
      if (price <= bidThreshold && price > 0 && bidQty > 0) {
        if (m_bidCount < kLevels) {
          HOGA& level = m_bid[static_cast<std::size_t>(m_bidCount)];
          level.time.Assign(time);
          level.bidQty = bidQty;
          level.price = price;
          if (shortTime) {
            const HOGA& prev = m_prevBid[static_cast<std::size_t>(m_bidCount)];
            if (prev.price == price) level.change = SaturateToInt32(std::int64_t{bidQty} - prev.bidQty);
            bidSum += bidQty;
            m_maxQty = std::max(m_maxQty, bidQty);
          }
        }
        if (m_bidCount < std::numeric_limits<std::int32_t>::max()) ++m_bidCount;
      }
    }

    // A new scale resizes every bar, so all rows repaint. Otherwise only rows whose price,
    // quantity or change differ from the previous record at that index repaint.
    if (m_maxQty != oldMax) {
      m_changes.AddAllRows();
    } else {
      for (int i = 0; i < kLevels; ++i) {
        const HOGA& b = m_bid[static_cast<std::size_t>(i)];
        const HOGA& pb = m_prevBid[static_cast<std::size_t>(i)];
        if (b.price != pb.price || b.bidQty != pb.bidQty || b.change != pb.change) m_changes.AddBidRow(i);
        const HOGA& a = m_ask[static_cast<std::size_t>(i)];
        const HOGA& pa = m_prevAsk[static_cast<std::size_t>(i)];
        if (a.price != pa.price || a.askQty != pa.askQty || a.change != pa.change) m_changes.AddAskRow(i);
      }
    }
    // A bid total of 0 means the record has no totals; the sums of short-time shown levels,
    // saturated to 32 bits, take their place.
    if (record.bidTotal != 0) {
      m_quote.totalBid = record.bidTotal;
      m_quote.totalAsk = record.askTotal;
    } else {
      m_quote.totalBid = SaturateToInt32(bidSum);
      m_quote.totalAsk = SaturateToInt32(askSum);
    }
    m_changes.AddFooter();
  }
  // Called after the lock scope ends, so the post never happens under m_lock.
  Wake();
}

void ReplayBook::SetQuote(const CPKT& quote) {
  {
    CCritSecLock lock(m_lock);
    // Old high and low are kept to see whether the copied tick moved them.
    const std::int32_t high = m_quote.high;
    const std::int32_t low = m_quote.low;
    // The book's totals are the records' (a recorded tick line carries
    // none): the tick leaves them, and the footer, as they are.
    const std::int32_t totalBid = m_quote.totalBid;
    const std::int32_t totalAsk = m_quote.totalAsk;
    m_quote.Copy(quote);
    m_quote.totalBid = totalBid;
    m_quote.totalAsk = totalAsk;
    m_changes.AddDayPrices();
    // The rows mark the day's high and low: they are repainted when those
    // move, as in the live book.
    if (m_quote.high != high || m_quote.low != low) m_changes.AddAllRows();
    // At 50 queued rows the oldest is dropped before the new one goes in.
    if (m_tickRows.size() >= kMaxQueuedTicks) m_tickRows.erase(m_tickRows.begin());
    // Stamped with the current generation so TakeWork keeps only rows added since the last
    // ClearTicks.
    m_tickRows.push_back(QueuedTick{m_tickGeneration, m_quote});
  }
  Wake();
}

void ReplayBook::SetMaster(const Packet* master) {
  {
    CCritSecLock lock(m_lock);
    // Strings are copied in, so the packet need not outlive this call. A null packet zeroes every
    // master value.
    m_hasMaster = master != nullptr;
    if (master != nullptr) {
      m_unit.SetMaster(master);
      m_masterCode.assign(master->ViewValue(tag::SHCODE));
      m_basePrice = master->GetIntValue(tag::KPRC);
      m_upperLimit = master->GetIntValue(tag::UPLMTPRICE);
      m_lowerLimit = master->GetIntValue(tag::DNLMTPRICE);
      m_per.assign(master->ViewValue(tag::PER));
      m_pbr.assign(master->ViewValue(tag::PBR));
      m_roe.assign(master->ViewValue(tag::ROE));
    } else {
      m_masterCode.clear();
      m_basePrice = m_upperLimit = m_lowerLimit = 0;
      m_per.clear();
      m_pbr.clear();
      m_roe.clear();
    }
    m_changes.AddMasterValues();
  }
  Wake();
}

void ReplayBook::ClearBook() {
  {
    CCritSecLock lock(m_lock);
    for (HOGA& level : m_ask) EmptyAsk(level);
    for (HOGA& level : m_bid) EmptyBid(level);
    m_quote.totalBid = 0;
    m_quote.totalAsk = 0;
    m_changes.AddAllRows();
    m_changes.AddFooter();
    // The grid is marked too, beyond the rows and footer.
    m_changes.AddGrid();
  }
  Wake();
}

void ReplayBook::ClearTicks() {
  {
    CCritSecLock lock(m_lock);
    // m_clearTicks tells the window to empty its list before it adds the rows TakeWork returns.
    ++m_tickGeneration;
    m_tickRows.clear();
    m_clearTicks = true;
  }
  Wake();
}

void ReplayBook::SetCode(std::u16string_view code) {
  {
    CCritSecLock lock(m_lock);
    m_code.assign(code);
    m_changes.AddMasterValues();
    m_changes.AddDayPrices();
  }
  Wake();
}

std::u16string ReplayBook::Code() const {
  CCritSecLock lock(m_lock);
  return m_code;
}

// Records no change and posts no wake-up.
void ReplayBook::SetDate(std::u16string_view ymd) {
  CCritSecLock lock(m_lock);
  m_date.assign(ymd);
}

std::u16string ReplayBook::Date() const {
  CCritSecLock lock(m_lock);
  return m_date;
}

void ReplayBook::CopyTo(HogaPaintState& state) const {
  CCritSecLock lock(m_lock);
  state.bid = m_bid;
  state.ask = m_ask;
  state.m_maxQty = m_maxQty;
  state.m_basePrice = m_basePrice;
  // Today's date and both total changes are fixed at empty and 0; kprc and m_basePrice get the
  // same value.
  state.m_today.clear();
  state.SetQuote(m_quote);
  state.m_code = m_code;
  state.m_time = m_time;
  state.m_bidTotalChange = 0;
  state.m_askTotalChange = 0;
  state.hasMaster = m_hasMaster;
  state.masterCode = m_masterCode;
  state.kprc = m_basePrice;
  state.upperLimit = m_upperLimit;
  state.lowerLimit = m_lowerLimit;
  state.per = m_per;
  state.pbr = m_pbr;
  state.roe = m_roe;
}

std::optional<ReplayBook::Work> ReplayBook::TakeWork(const WindowMessage& message) {
  // Any message that m_repaint does not take as this book's wake-up gets nothing, and no state is
  // touched.
  if (!m_repaint.Take(message)) return std::nullopt;
  Work work;
  CCritSecLock lock(m_lock);
  // The pending changes and the clear flag are consumed. Matching rows are moved out in insertion
  // order, then the queue is emptied.
  work.changes = m_changes.Take();
  work.clearTicks = m_clearTicks;
  m_clearTicks = false;
  work.ticks.reserve(m_tickRows.size());
  for (QueuedTick& row : m_tickRows) {
    if (row.generation == m_tickGeneration) work.ticks.push_back(std::move(row.quote));
  }
  m_tickRows.clear();
  return work;
}

ReplayBook::Levels ReplayBook::CopyLevels() const {
  CCritSecLock lock(m_lock);
  Levels l;
  l.bid = m_bid;
  l.ask = m_ask;
  l.prevBid = m_prevBid;
  l.prevAsk = m_prevAsk;
  l.askCount = m_askCount;
  l.bidCount = m_bidCount;
  l.maxQty = m_maxQty;
  l.time = m_time;
  l.totalAsk = m_quote.totalAsk;
  l.totalBid = m_quote.totalBid;
  l.basePrice = m_basePrice;
  return l;
}

CPKT ReplayBook::CopyQuote() const {
  CCritSecLock lock(m_lock);
  return m_quote;
}

std::int32_t ReplayBook::UnitAt(std::int32_t price) const {
  CCritSecLock lock(m_lock);
  return m_unit.UnitAt(price);
}

HogaChanges ReplayBook::PendingChanges() const {
  CCritSecLock lock(m_lock);
  return m_changes;
}

std::uint64_t ReplayBook::TickGeneration() const {
  CCritSecLock lock(m_lock);
  return m_tickGeneration;
}

std::size_t ReplayBook::QueuedTicks() const {
  CCritSecLock lock(m_lock);
  return m_tickRows.size();
}

}  // namespace yul
