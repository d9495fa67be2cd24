#pragma once
// What the replay chunk fuzzer does with one input; the regression test
// replays the kept corpus through the same function. The input is read as a
// reply body (UTF-8 text made a packet, as the download does) and as
// received bytes: its DATA and CDATA through the chunk reader, its DATA
// through the summary reader, then every record into a replay book whose
// master is the input itself, and every tick after it. After each record
// the bar scale is at least 1 and every bar inside its area, and so after
// the book is cleared.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "market/model/hoga_layout.h"
#include "market/model/hoga_paint_state.h"
#include "market/model/hoga_tooltip.h"
#include "replay/core/replay_book.h"
#include "replay/core/replay_chunk.h"
#include "replay/core/summary_lines.h"
#include "session/packet.h"
#include "session/payload_decoder.h"
#include "session/protocol.h"
#include "support/identity_decoder.h"

namespace yul {

inline void CheckReplayBook(const ReplayBook& book, bool loaded) {
  const ReplayBook::Levels l = book.CopyLevels();
  if (l.maxQty < (loaded ? 1 : 0) || l.askCount < 0 || l.bidCount < 0) std::abort();
  for (int i = 0; i < ReplayBook::kLevels; ++i) {
    const Rect ask = hoga_layout::AskBarRect(i, l.ask[i].askQty, l.maxQty);
    const Rect bid = hoga_layout::BidBarRect(i, l.bid[i].bidQty, l.maxQty);
    if (!ask.IsEmpty() && (ask.left < 1 || ask.right != 239)) std::abort();
    if (!bid.IsEmpty() && (bid.left != 342 || bid.right > 579)) std::abort();
  }
}

inline void FuzzReplayChunkPacket(const Packet& reply) {
  const test::IdentityDecoder decoder;
  const ReplayChunk chunk = ReadReplayChunk(reply, decoder);
  if (chunk.lines < 0 || static_cast<std::size_t>(chunk.lines) != chunk.records.size()) std::abort();
  std::vector<YUL> summary;
  ReadSummaryLines(ReplayValue(reply, tag::DATA, decoder), summary);

  ReplayBook book;
  book.SetMaster(&reply);
  book.SetCode(reply.ViewValue(tag::SHCODE));
  for (const HOGAPLAY& record : chunk.records) {
    book.LoadPlayBook(record);
    CheckReplayBook(book, true);
  }
  for (const CPKT& tick : chunk.ticks) book.SetQuote(tick);
  book.ClearBook();
  CheckReplayBook(book, !chunk.records.empty());

  // What the painters and the tooltip would read of it.
  HogaPaintState state;
  if (!chunk.records.empty()) book.LoadPlayBook(chunk.records.back());
  book.CopyTo(state);
  for (int i = 0; i < ReplayBook::kLevels; ++i) {
    HOGA level = state.bid[i];
    level.level = i + 1;
    (void)hoga_layout::ThirdColumnOf(level, state.m_today);
  }
  for (int y = 0; y < 723; y += 9) (void)PriceTipText({300, y}, state);
  (void)hoga_layout::FooterTimeText(state.m_time);
}

inline void FuzzReplayChunkOnce(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  FuzzReplayChunkPacket(Packet(Utf8ToString(bytes, size)));
  FuzzReplayChunkPacket(Packet(bytes, size));
}

}  // namespace yul
