#pragma once
// What the order-book view's worker hands to the view's window, since only
// the UI thread may touch windows: posted to the view's handle, in packet
// order, under private codes above every UM_* number (next to
// RepaintRequest::kRepaintMessage), each with an owned payload.

#include <cstdint>
#include <utility>
#include <vector>

#include "session/cpkt.h"

namespace yul::hoga_work {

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

}  // namespace yul::hoga_work
