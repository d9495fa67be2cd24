#pragma once
// The heat strip of a stock tile from the record's YUL_YMD: comma-separated
// integers, the first for the rightmost of ten cells. Piece k fills the cell
// k places from the right in red at opacity v / 255 (v held to 0..255).
// Only eleven pieces can reach the tile (the eleventh lies mostly left of
// it), so the list is read no further; the first ten values are kept for
// the tooltip.

#include <array>
#include <cstdint>
#include <string_view>

namespace yul {

struct TileHeat {
  static constexpr int kMaxPainted = 11;
  static constexpr int kValues = 10;

  int pieces = 0;                        // cells to paint, at most 11
  std::array<int, kMaxPainted> alpha{};  // opacity of piece k, 0..255
  std::array<std::int32_t, kValues> values{};  // piece k's value; 0 beyond the last
};

// Empty pieces are skipped; each piece reads as the lenient integer.
TileHeat ParseTileHeat(std::u16string_view yulYmd);

}  // namespace yul
