#pragma once
// What the order-book fuzzer does with one input; the regression test
// replays the kept corpus through the same function. The input is read as
// received bytes: a packet whose own MARKET and ETFGUBUN act as the master,
// its CPKT as the quote, its HMAP and HPKT as a snapshot, and then every
// line of its DATA, and every line of the whole text, as a push. After each
// step the live counts stay in 0..10 and every bar inside its area. The DATA
// is read as a 3015's day of the ratio pane too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "market/model/hoga_book.h"
#include "market/model/hoga_layout.h"
#include "market/model/hoga_paint_state.h"
#include "market/model/hoga_tooltip.h"
#include "market/model/yul.h"
#include "session/cpkt.h"
#include "session/packet.h"
#include "session/protocol.h"

namespace yul {

inline void CheckHogaBook(const HogaBook& book, const HogaChanges& changes) {
  if (book.m_bidCount < 0 || book.m_bidCount > 10 || book.m_askCount < 0 || book.m_askCount > 10) std::abort();
  if ((changes.Bits() >> 45) != 0) std::abort();
  for (int i = 0; i < HogaBook::kLevels; ++i) {
    const Rect ask = hoga_layout::AskBarRect(i, book.m_ask[i].askQty, book.m_maxQty);
    const Rect bid = hoga_layout::BidBarRect(i, book.m_bid[i].bidQty, book.m_maxQty);
    if (!ask.IsEmpty() && (ask.left < 1 || ask.right != 239)) std::abort();
    if (!bid.IsEmpty() && (bid.left != 342 || bid.right > 579)) std::abort();
  }
}

inline void FuzzHogaBookOnce(const std::uint8_t* data, std::size_t size) {
  const Packet input(reinterpret_cast<const char*>(data), size);
  HogaBook book;
  book.SetMaster(&input);
  CPKT quote;
  quote.ParseLine(input.ViewValue(tag::CPKT), u'|', nullptr);
  CheckHogaBook(book, book.ApplySnapshot(input, quote));
  for (std::u16string_view line : SplitLines(input.ViewValue(tag::DATA))) CheckHogaBook(book, book.ApplyPushLine(line, quote));
  for (std::u16string_view line : SplitLines(input.GetText())) CheckHogaBook(book, book.ApplyPushLine(line, quote));

  // What the painters and the tooltip would read of it.
  HogaPaintState state;
  book.CopyTo(state);
  state.SetQuote(quote);
  state.SetMaster(&input);
  state.m_code = state.masterCode;
  state.m_basePrice = state.kprc;
  state.m_today = u"20240105";
  for (int i = 0; i < HogaBook::kLevels; ++i) {
    HOGA level = state.ask[i];
    level.level = i + 1;
    (void)hoga_layout::ThirdColumnOf(level, state.m_today);
    (void)hoga_layout::PriceLookOf(level.price, state.high, state.low, state.m_basePrice);
  }
  for (int y = 0; y < 723; y += 9) (void)PriceTipText({300, y}, state);
  (void)hoga_layout::FooterTimeText(state.m_time);

  // The same DATA as a 3015 brings the ratio pane its day: every bar stays
  // between the outer grid lines.
  const Rect plot = ratio_pane::PlotRect(580, 180);
  const ratio_pane::Grid grid = ratio_pane::GridOf(plot);
  for (const YUL& point : ratio_pane::LoadMinuteHistory(input.ViewValue(tag::DATA))) {
    const ratio_pane::Bar bar = ratio_pane::BarOf(point, plot, grid);
    if (bar.top < grid.upperY - 1 || bar.bottom > grid.lowerY || bar.top > bar.bottom) std::abort();
  }
}

}  // namespace yul
