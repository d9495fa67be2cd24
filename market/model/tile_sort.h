#pragma once
// The tile board's sort: one key per tile, read once per layout under the
// lock of the records' writer, then the order a selection sort over those
// keys gives (its instability included), found in O(n log n) so that a
// whole market's scan sorts at once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace yul {

class CKJData;

// 1 name, 2 뮤켄 ratio, 3 rate, 4 volume, 5 registration date.
enum TileSortKeyKind : std::int32_t {
  kSortNone = 0,
  kSortName = 1,
  kSortAskBidRatio = 2,
  kSortRate = 3,
  kSortVolume = 4,
  kSortRegDate = 5,
};

struct TileSortKey {
  bool comparable = false;  // a bound record whose valid flag is 1
  bool hasQuote = false;
  std::u16string name;
  double askBidRatio = 0;  // as last stored by the ask-heavy check
  double rate = 0;
  std::int32_t dayVolume = 0;
  std::u16string regdt;
};

// Search kind 3006 sorts by registration date ascending until a sort key is
// chosen.
void ApplyDefaultTileSort(std::int32_t searchKind, std::int32_t& sortKey, std::int32_t& sortAscending);

// Call under the writer's lock; a null record gives a key that compares
// with nothing.
TileSortKey ReadTileSortKey(const CKJData* record);

// The order of the board's selection sort: for each position the best of it
// and the later tiles (a later one wins only when strictly smaller ascending
// or strictly greater descending) is swapped in. Pairs that cannot be
// compared never change the best. Returns the new order as indexes into
// `keys`; no key (or kind 0 or an unknown kind) leaves the order as it is.
// The result equals that of the quadratic walk; the walk itself is not run.
std::vector<std::size_t> SelectionSortOrder(const std::vector<TileSortKey>& keys, std::int32_t kind, bool ascending);

}  // namespace yul
