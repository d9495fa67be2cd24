/*
 * Builds UM_SELECT_STOCK messages that own a heap copy of a stock packet and carry its address in
 * wParam. The second overload copies the master entry of a code, or yields nothing when that code
 * has none.
 */
#include "session/select_stock_message.h"

#include <memory>

#include "session/data_manager.h"
#include "session/window_messages.h"

namespace yul {

WindowMessage MakeSelectStockMessage(const Packet& stock, std::intptr_t lParam) {
  auto copy = std::make_unique<Packet>(stock);
  // The address is taken before the move, since moving the unique_ptr into the message leaves the
  // packet where it is, so wParam stays valid.
  const auto wParam = reinterpret_cast<std::uintptr_t>(copy.get());
  return WindowMessage(UM_SELECT_STOCK, wParam, lParam).With(std::move(copy));
}

std::optional<WindowMessage> MakeSelectStockMessage(const CDataManager& dm, std::u16string_view code,
                                                    std::intptr_t lParam) {
  std::optional<Packet> entry = dm.CopyMasterEntry(code);
  if (!entry) return std::nullopt;
  auto copy = std::make_unique<Packet>(std::move(*entry));
  const auto wParam = reinterpret_cast<std::uintptr_t>(copy.get());
  return WindowMessage(UM_SELECT_STOCK, wParam, lParam).With(std::move(copy));
}

}  // namespace yul
