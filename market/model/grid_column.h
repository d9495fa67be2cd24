#pragma once
// The grid's columns as column packets: code 0 with TXT (title), WIDTH,
// ALIGN (0 left, 1 right, 2 centred), FIXED (1: not resizable) and IORDER
// (display position; negative: the column's own index). The packets are
// what the layout files hold, one per line; the values are read here with
// the limits a file from disk needs.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "session/packet.h"
#include "session/settings_files.h"

namespace yul {

struct GridColumnSpec {
  std::u16string title;
  int width = 0;   // 0..kMaxGridColumnWidth
  int align = 0;   // 0 left, 1 right, 2 centred
  bool fixed = false;
  int order = 0;   // IORDER as written
};

inline constexpr int kMaxGridColumnWidth = 2000;
inline constexpr int kMaxGridColumns = 64;

// "<PKT><GBN>0</GBN><TXT>..</TXT><WIDTH>..</WIDTH><ALIGN>..</ALIGN>
// <FIXED>..</FIXED><IORDER>..</IORDER></PKT>", in this order.
Packet MakeGridColumn(std::u16string_view title, int width, int align, int fixed, int order);

// The values of a column packet, each read with its default (empty title,
// 0), WIDTH clamped to 0..kMaxGridColumnWidth, ALIGN outside 0..2 read as 0,
// FIXED only 1 pinning the column.
GridColumnSpec ReadGridColumn(const Packet& column);

// The columns of a search kind without a layout file: nothing for a kind of
// 0 or below. ALIGN 2 everywhere; IORDER counts the columns actually made.
PacketList DefaultGridColumns(std::int32_t kind);

// Display order (position -> column) from the columns' IORDER values: a
// negative value is the column's own index; values that then hold every
// position once are applied as one order, anything else gives index order.
std::vector<int> DisplayOrderFromIorder(const std::vector<int>& iorder);
// The same of the columns' own IORDER values.
std::vector<int> DisplayOrderOf(const PacketList& columns);

// What saving changes in place: column i's WIDTH := widths[i] and IORDER :=
// positions[i] (its display position), with Packet::SetIntValue, so a saved
// line reads TXT, ALIGN, FIXED, WIDTH, IORDER. Columns past either list keep
// their values.
void StoreGridLayout(PacketList& columns, std::span<const int> widths, std::span<const int> positions);

}  // namespace yul
