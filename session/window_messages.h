/*
 * Fixed numbers of the program's own window messages, shared as constants by senders and
 * receivers.
 */
#pragma once
// The program's own window messages, with their fixed numbers.

#include <cstdint>

namespace yul {

inline constexpr std::uint32_t UM_END_EDIT = 1034;
inline constexpr std::uint32_t UM_STK_SEARCH = 2025;
// The message owns a packet copy and its wParam is that copy's address, as MakeSelectStockMessage
// builds it.
inline constexpr std::uint32_t UM_SELECT_STOCK = 2026;
inline constexpr std::uint32_t UM_PACKET_EVENT = 2027;
inline constexpr std::uint32_t UM_QUOTE_CHANGED = 2028;
inline constexpr std::uint32_t UM_PLAY_CLOSED = 2031;
inline constexpr std::uint32_t UM_PLAY_SEEK = 2032;
inline constexpr std::uint32_t UM_LIST_REFRESH = 2127;
inline constexpr std::uint32_t UM_ALARM_HIT = 2132;
inline constexpr std::uint32_t UM_CHART_PRICE_PICK = 2139;
inline constexpr std::uint32_t UM_POPUP_STATE = 2142;
inline constexpr std::uint32_t UM_SPLITTER_MOVED = 10779;

}  // namespace yul
