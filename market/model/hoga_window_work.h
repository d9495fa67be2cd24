#pragma once
// What the order-book view's worker hands to the view's window, since only
// the UI thread may touch windows: posted to the view's handle, in packet
// order, under private codes above every UM_* number (next to
// RepaintRequest::kRepaintMessage), each with an owned payload.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "session/cpkt.h"

namespace yul::hoga_work {

// The rows the tick list keeps; a snapshot hands over no more than these.
inline constexpr int kMaxTickRows = 50;

// Payload HogaTickRows: the tick list's rows to add, in order.
inline constexpr std::uint32_t kTickRows = 0x7FFF0101u;
// Payload std::u16string: the memo's new text.
inline constexpr std::uint32_t kMemoText = 0x7FFF0102u;
// No payload: bind the tile to the worker's record (CSTKItem::SetStock).
inline constexpr std::uint32_t kBindTile = 0x7FFF0103u;

struct HogaTickRows {
  bool clearFirst = false;  // empty the list (rows and their records) first
  std::vector<std::pair<int, CPKT>> rows;  // (row, quote) for CHogaChe::AddTick
};

// The storage of the copies that the worker's messages carry, as they count
// towards the receive budget.
inline std::size_t TextBytes(const std::u16string& text) { return (text.capacity() + 1) * sizeof(char16_t); }
inline std::size_t QuoteBytes(const CPKT& q) {
  return sizeof(CPKT) + TextBytes(q.code) + TextBytes(q.text5) + TextBytes(q.text7) + TextBytes(q.text9) +
         TextBytes(q.side) + TextBytes(q.text23) + TextBytes(q.lineCode);
}
inline std::size_t RowsBytes(const HogaTickRows& work) {
  std::size_t bytes = sizeof(HogaTickRows) + (work.rows.capacity() - work.rows.size()) * sizeof(work.rows[0]);
  for (const auto& row : work.rows) bytes += sizeof(row.first) + QuoteBytes(row.second);
  return bytes;
}

}  // namespace yul::hoga_work
