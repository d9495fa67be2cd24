/*
 * Keeps a stock's order book up to date from a snapshot and from pushes. The snapshot's history
 * lines become a price-sorted table with one entry per price. Each book line writes up to ten
 * levels per side and updates the history entries of those prices. FillSide then extends each side
 * toward twenty levels by stepping one price unit at a time beyond the last live level and copying
 * the history entries found there.
 */
#include "market/model/hoga_book.h"

#include <algorithm>
#include <limits>

#include "market/model/field_cursor.h"
#include "market/model/hoga_paint_state.h"
#include "platform/core/saturate.h"
#include "platform/core/text_number.h"
#include "platform/core/text_slice.h"
#include "session/cpkt.h"
#include "session/packet.h"
#include "session/protocol.h"

namespace yul {
namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The line's time with one "0" put in front of a text shorter than 6
// characters (93005 -> 093005, 5 -> 05).
HogaTime LineTime(std::u16string_view field) {
  if (field.size() >= 6) return HogaTime(field);
  std::u16string padded(field);  // under 7 characters: no heap allocation
  Insert(padded, 0, u"0");
  return HogaTime(padded);
}

}  // namespace

HogaChanges HogaBook::ApplySnapshot(const Packet& snapshot, CPKT& quote) {
  // The history is loaded first because ParseHogaData updates the entries of the line's prices in
  // it.
  LoadHistory(snapshot.ViewValue(tag::HMAP));
  m_maxQty = 0;
  m_bidCount = 0;
  m_askCount = 0;
  // The quote's time stays as the book time when the HPKT line is too short for ParseHogaData to
  // set one.
  m_time = HogaTime::FromNumber(quote.time);
  ParseHogaData(snapshot.ViewValue(tag::HPKT), quote);
  // Zeroed after the parse, which computes them against the quote's earlier totals, so a snapshot
  // reports no change.
  m_bidTotalChange = 0;
  m_askTotalChange = 0;
  FillSide(Side::kBid, FillKind::kSnapshot, quote);
  FillSide(Side::kAsk, FillKind::kSnapshot, quote);
  return HogaChanges::Everything();
}

HogaChanges HogaBook::ApplyPush(const Packet& push, CPKT& quote) {
  return ApplyPushLine(push.ViewValue(tag::DATA), quote);
}

HogaChanges HogaBook::ApplyPushLine(std::u16string_view line, CPKT& quote) {
  const std::int32_t previousMax = m_maxQty;
  m_maxQty = 0;
  m_bidCount = 0;
  m_askCount = 0;
  // Both sides are copied before the parse, so the row comparison below sees the old levels.
  m_prevBid = m_bid;
  m_prevAsk = m_ask;
  ParseHogaData(line, quote);
  FillSide(Side::kBid, FillKind::kPush, quote);
  FillSide(Side::kAsk, FillKind::kPush, quote);

  HogaChanges changes;
  // A new bar scale changes every bar's length, so every row is repainted instead of being
  // compared.
  if (m_maxQty != previousMax) {
    changes.AddAllRows();
  } else {
    for (int i = 0; i < kLevels; ++i) {
      const HOGA& b = m_bid[i];
      const HOGA& pb = m_prevBid[i];
      if (b.price != pb.price || b.bidQty != pb.bidQty || b.change != pb.change) changes.AddBidRow(i);
      const HOGA& a = m_ask[i];
      const HOGA& pa = m_prevAsk[i];
      if (a.price != pa.price || a.askQty != pa.askQty || a.change != pa.change) changes.AddAskRow(i);
    }
  }
  changes.AddFooter();
  return changes;
}

void HogaBook::LoadHistory(std::u16string_view hmap) {
  m_history.clear();
  std::size_t pos = 0;
  // The test uses <= so that a last line without a trailing newline is still read; pos then passes
  // the size and the loop ends.
  while (pos <= hmap.size()) {
    std::size_t end = hmap.find(u'\n', pos);
    if (end == std::u16string_view::npos) end = hmap.size();
    const std::u16string_view line = hmap.substr(pos, end - pos);
    // Lines of 10 characters or fewer (empty ones too) hold no level.
    if (line.size() > 10) {
      HOGA entry;
      entry.ParseLine(line);
      m_history.push_back(entry);
    }
    pos = end + 1;
  }
  // A later line of the same price replaces the earlier one: after a stable
  // sort the last of each run of equal prices is kept.
  std::stable_sort(m_history.begin(), m_history.end(),
                   [](const HOGA& a, const HOGA& b) { return a.price < b.price; });
  // Prices 100, 100, 105, in that order after the sort, keep the second 100 entry and the 105
  // entry.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_history.size(); ++i) {
    if (i + 1 < m_history.size() && m_history[i + 1].price == m_history[i].price) continue;
    m_history[kept++] = m_history[i];
  }
  m_history.resize(kept);
  m_historyPrices.resize(kept);
  for (std::size_t i = 0; i < kept; ++i) m_historyPrices[i] = m_history[i].price;
}

std::size_t HogaBook::FindIndex(std::int32_t price, std::size_t hint) const {
  const std::size_t n = m_historyPrices.size();
  if (hint < n) {
    // hint - 1 and hint - 2 wrap to huge values at the start of the array and fail the at < n
    // test; a kNone hint goes straight to the binary search.
    for (std::size_t at : {hint, hint + 1, hint - 1, hint + 2, hint - 2}) {
      if (at < n && m_historyPrices[at] == price) return at;
    }
  }
  const auto it = std::lower_bound(m_historyPrices.begin(), m_historyPrices.end(), price);
  return it != m_historyPrices.end() && *it == price ? static_cast<std::size_t>(it - m_historyPrices.begin()) : kNone;
}

const HOGA* HogaBook::FindHistory(std::int32_t price) const {
  const std::size_t at = FindIndex(price, kNone);
  return at == kNone ? nullptr : &m_history[at];
}

void HogaBook::UpdateEntry(HOGA& entry, std::int32_t qty, bool bidSide) {
  std::int32_t& same = bidSide ? entry.bidQty : entry.askQty;
  std::int32_t& other = bidSide ? entry.askQty : entry.bidQty;
  // While the entry still holds its recorded time it has no live quantity
  // to compare with.
  entry.change = entry.time.Length() > 6 ? 0 : SaturateToInt32(std::int64_t{qty} - same);
  entry.time = m_time;
  same = qty;
  other = 0;
}

void HogaBook::ParseHogaData(std::u16string_view line, CPKT& quote) {
  if (line.size() < kMinLineLength) return;
  FieldCursor fields(line);
  m_time = LineTime(fields.Next());
  m_bidCount = 0;
  m_askCount = 0;
  std::int64_t askSum = 0;
  std::int64_t bidSum = 0;
  std::size_t askHint = kNone;
  std::size_t bidHint = kNone;
  // Each level is four fields: ask price, bid price, ask quantity, bid quantity. A price of 0 or
  // below leaves that slot as it was.
  for (int n = 1; n <= kLineLevels; ++n) {
    const int i = n - 1;
    const std::int32_t askPrice = ToInt32(fields.Next());
    const std::int32_t bidPrice = ToInt32(fields.Next());
    const std::int32_t askQty = ToInt32(fields.Next());
    const std::int32_t bidQty = ToInt32(fields.Next());
    if (askPrice > 0) {
      HOGA& a = m_ask[i];
      a.price = askPrice;
      a.askQty = askQty;
      a.bidQty = 0;
      a.time = m_time;
      a.change = 0;
      askSum += askQty;
    }
    if (bidPrice > 0) {
      HOGA& b = m_bid[i];
      b.price = bidPrice;
      b.bidQty = bidQty;
      b.askQty = 0;
      b.time = m_time;
      b.change = 0;
      bidSum += bidQty;
    }
    if (askPrice > 0) {
      // Ask prices rise with the level, so the next ask is looked for one place after the last one
      // found; bid prices fall, so the bid hint steps back.
      const std::size_t at = FindIndex(askPrice, askHint == kNone ? kNone : askHint + 1);
      if (at != kNone) {
        UpdateEntry(m_history[at], askQty, false);
        m_ask[i].change = m_history[at].change;
        askHint = at;
      }
      // This ends as the number of the last level with a positive price: prices at levels 1 to 3
      // and 5 give 5.
      m_askCount = n;
    }
    if (bidPrice > 0) {
      const std::size_t at = FindIndex(bidPrice, bidHint == kNone ? kNone : bidHint - 1);
      if (at != kNone) {
        UpdateEntry(m_history[at], bidQty, true);
        m_bid[i].change = m_history[at].change;
        bidHint = at;
      }
      m_bidCount = n;
    }
    m_maxQty = std::max({m_maxQty, askQty, bidQty});
  }
  // Totals below 1 are not given: the sums stand in.
  const std::int32_t totalAskField = ToInt32(fields.Next());
  const std::int32_t totalBidField = ToInt32(fields.Next());
  const std::int32_t totalAsk = totalAskField >= 1 ? totalAskField : SaturateToInt32(askSum);
  const std::int32_t totalBid = totalBidField >= 1 ? totalBidField : SaturateToInt32(bidSum);
  // Both changes are measured against the quote's totals before this line; the quote then keeps
  // the new totals for the next line.
  m_askTotalChange = SaturateToInt32(std::int64_t{totalAsk} - quote.totalAsk);
  quote.totalAsk = totalAsk;
  m_bidTotalChange = SaturateToInt32(std::int64_t{totalBid} - quote.totalBid);
  quote.totalBid = totalBid;
  // The line's last field has no effect on the book.
}

void HogaBook::FillSide(Side side, FillKind kind, const CPKT& quote) {
  const bool bidSide = side == Side::kBid;
  std::array<HOGA, kLevels>& levels = bidSide ? m_bid : m_ask;
  const int live = std::clamp(bidSide ? m_bidCount : m_askCount, 0, kLineLevels);
  for (int i = live; i < kLevels; ++i) {
    levels[i].price = 0;
    levels[i].change = 0;
  }
  // Each candidate is one unit, taken at its own price, beyond the last; in
  // 64 bits, and the fill ends once a candidate leaves the 32-bit range.
  const auto step = [&](std::int64_t price) {
    const std::int64_t unit = m_unit.UnitAt(static_cast<std::int32_t>(price));
    return bidSide ? price - unit : price + unit;
  };
  // With no live level, the fill begins at the quote's best bid or best ask itself, not one unit
  // beyond it.
  std::int64_t candidate = live >= 1 ? step(levels[live - 1].price) : (bidSide ? quote.bestBid : quote.bestAsk);
  // The candidates only move one way, so a cursor over the sorted prices
  // follows them: it rests on the first price not below (asks) or the last
  // price not above (bids) the candidate, and once it runs off the history
  // no later candidate can be found.
  const std::int64_t n = static_cast<std::int64_t>(m_historyPrices.size());
  std::int64_t cursor = -1;
  if (candidate >= kInt32Min && candidate <= kInt32Max) {
    const auto first = m_historyPrices.begin();
    const std::int32_t c = static_cast<std::int32_t>(candidate);
    // For bids the cursor starts at the last price not above the candidate, for asks at the first
    // price not below it; with prices 100, 105, 110 and a bid candidate of 107, it starts on 105.
    cursor = bidSide ? std::upper_bound(first, m_historyPrices.end(), c) - first - 1
                     : std::lower_bound(first, m_historyPrices.end(), c) - first;
  }
  int next = live;
  // At most kMaxCandidates prices are tried per side, whether or not the history holds them, so a
  // sparse history can end the fill before twenty levels.
  for (int tried = 0; tried < kMaxCandidates && next < kLevels; ++tried) {
    if (candidate < kInt32Min || candidate > kInt32Max) break;
    if (bidSide) {
      while (cursor >= 0 && m_historyPrices[cursor] > candidate) --cursor;
      if (cursor < 0) break;
    } else {
      while (cursor < n && m_historyPrices[cursor] < candidate) ++cursor;
      if (cursor >= n) break;
    }
    if (m_historyPrices[cursor] == candidate) {
      const HOGA& entry = m_history[cursor];
      // Only an entry with quantity on this side is copied; a price found with none is passed over
      // and the next candidate is tried.
      if (entry.QtyOn(bidSide) >= 1) {
        levels[next] = entry;
        if (kind == FillKind::kSnapshot && next < kLineLevels && live == 0)
          m_maxQty = std::max(m_maxQty, entry.QtyOn(bidSide));
        ++next;
      }
    }
    candidate = step(candidate);
  }
}

// Both std::array sides are assigned element by element, so the painters' state holds its own
// levels, separate from the book's.
void HogaBook::CopyTo(HogaPaintState& state) const {
  state.bid = m_bid;
  state.ask = m_ask;
  state.m_maxQty = m_maxQty;
  state.m_time = m_time;
  state.m_bidTotalChange = m_bidTotalChange;
  state.m_askTotalChange = m_askTotalChange;
}

}  // namespace yul
