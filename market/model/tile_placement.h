#pragma once
// Where the tile board puts its tiles: rows from left to right starting at
// (5, 5) of the scrolled content, 8 pixels between tiles and 10 between rows.
// A row wraps when the next slot's right edge plus one tile width passes the
// client's right edge (the gap is not counted, so the last tile of a row may
// reach up to 8 pixels past the edge); a client no wider than a tile gives
// one column.

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/rect.h"

namespace yul {

struct TilePlacement {
  static constexpr int kTileWidth = 160;
  static constexpr int kTileHeight = 185;
  static constexpr int kTileHeightWithHeader = 205;  // search kind 3006

  std::vector<Point> positions;  // top left of each tile, in client pixels
  int layoutWidth = 0;   // the client's right edge
  int layoutHeight = 0;  // bottom of the next free slot, unscrolled
  int contentWidth = 0;  // what the scroller is told
  int contentHeight = 0;
};

// `clientLeft`/`clientRight`: the board's client rectangle across.
TilePlacement PlaceTiles(int clientLeft, int clientRight, std::size_t count, int tileHeight, int scrollX, int scrollY);

// The tiles that reach into the client's height (from 0) widened by
// `margin` pixels above and below, as [first, last) of `placement`'s
// positions (whose tops never decrease from one tile to the next).
std::pair<std::size_t, std::size_t> TilesInReach(const TilePlacement& placement, int tileHeight, int clientHeight,
                                                 int margin);

}  // namespace yul
