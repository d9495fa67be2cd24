#pragma once
// The one form of UM_SELECT_STOCK: the message owns a copy of the chosen
// stock's packet. A master entry can be rewritten by the worker and a recent
// entry dropped by AddRecentStock is freed later, so a borrowed pointer is
// never posted. Receivers read `Peek<Packet>()`; wParam names the same copy,
// lParam is 0 or the search kind of the grid that chose it.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/window_message.h"
#include "session/packet.h"

namespace yul {

class CDataManager;

// A copy of `stock`, taken by the caller where it may read it (a recent
// entry on the UI thread, or under the dispatch mutex).
WindowMessage MakeSelectStockMessage(const Packet& stock, std::intptr_t lParam = 0);

// The master entry of `code`, copied under the dispatch mutex; nothing for an
// unknown code. The caller must not hold the dispatch mutex.
std::optional<WindowMessage> MakeSelectStockMessage(const CDataManager& dm, std::u16string_view code,
                                                    std::intptr_t lParam = 0);

}  // namespace yul
