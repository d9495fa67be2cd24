/*
 * Places tile tops row by row in one pass, offset by the scroll, and finds the band of tiles near
 * the view with two binary searches over those tops.
 */
#include "market/model/tile_placement.h"

#include <algorithm>

namespace yul {
namespace {

constexpr int kMargin = 5;
constexpr int kColumnGap = 8;
constexpr int kRowGap = 10;

}  // namespace

TilePlacement PlaceTiles(int clientLeft, int clientRight, std::size_t count, int h, int scrollX, int scrollY) {
  constexpr int w = TilePlacement::kTileWidth;
  TilePlacement out;
  out.layoutWidth = clientRight;
  out.positions.reserve(count);
  int x0 = kMargin - scrollX;
  int y0 = kMargin - scrollY;
  int x1 = x0 + w;
  int y1 = y0 + h;
  // Each tile is pushed before the wrap check, which uses x1, its right edge: clientRight 340
  // gives 5 to 165, then 165 + 160 = 325 fits, 173 to 333, then 333 + 160 passes and the row
  // wraps.
  const bool oneColumn = clientRight - clientLeft <= w;
  for (std::size_t i = 0; i < count; ++i) {
    out.positions.push_back({x0, y0});
    if (oneColumn) {
      y0 = y1 + kRowGap;
      y1 = y0 + h;
    } else if (x1 + w > clientRight) {
      x0 = kMargin;
      x1 = kMargin + w;
      y0 = y1 + kRowGap;
      y1 = y0 + h;
    } else {
      x0 = x1 + kColumnGap;
      x1 = x0 + w;
    }
  }
  // y1 is the bottom of the next free slot, the current row unless the last tile wrapped; adding
  // scrollY back removes the scroll.
  out.layoutHeight = y1 + scrollY;
  out.contentHeight = out.layoutHeight + 20;
  out.contentWidth = out.layoutWidth - 10;
  return out;
}

std::pair<std::size_t, std::size_t> TilesInReach(const TilePlacement& placement, int tileHeight, int clientHeight,
                                                 int margin) {
  const auto& at = placement.positions;
  // Both searches rely on tops never decreasing; the first skips tiles wholly above -margin, the
  // second stops at the first top at or below clientHeight + margin.
  const auto first =
      std::partition_point(at.begin(), at.end(), [&](const Point& p) { return p.y + tileHeight <= -margin; });
  const auto last =
      std::partition_point(first, at.end(), [&](const Point& p) { return p.y < clientHeight + margin; });
  return {static_cast<std::size_t>(first - at.begin()), static_cast<std::size_t>(last - at.begin())};
}

}  // namespace yul
