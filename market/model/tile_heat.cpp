/*
 * Walks the comma list piece by piece, counting non-empty pieces and storing each one's opacity
 * and, for the first ten, its value; reading stops after eleven.
 */
#include "market/model/tile_heat.h"

#include <algorithm>

#include "platform/core/text_number.h"

namespace yul {

TileHeat ParseTileHeat(std::u16string_view text) {
  TileHeat heat;
  std::size_t from = 0;
  // from may equal the size so a piece after the last comma is read; to + 1 then passes the end
  // and ends the loop.
  while (from <= text.size() && heat.pieces < TileHeat::kMaxPainted) {
    std::size_t to = text.find(u',', from);
    if (to == std::u16string_view::npos) to = text.size();
    const std::u16string_view piece = text.substr(from, to - from);
    if (!piece.empty()) {
      const std::int32_t v = ToInt32(piece);
      const int k = heat.pieces++;
      // Only the opacity is clamped; values keeps the integer as read.
      heat.alpha[static_cast<std::size_t>(k)] = std::clamp<std::int32_t>(v, 0, 255);
      if (k < TileHeat::kValues) heat.values[static_cast<std::size_t>(k)] = v;
    }
    from = to + 1;
  }
  return heat;
}

}  // namespace yul
