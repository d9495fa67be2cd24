#include "market/model/tile_sort.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <queue>
#include <utility>

#include "session/kj_data.h"
#include "session/protocol.h"

namespace yul {
namespace {

// -1, 0 or 1 for a against b.
template <typename T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Whether a key takes part in the comparisons of `kind`. One that does not
// (no valid record; no quote for rate and volume; a ratio or rate that is
// not a number, which compares neither below nor above anything) can never
// beat the best, and the best is never one of them: the walk neither
// chooses nor moves it.
bool TakesPart(const TileSortKey& k, std::int32_t kind) {
  if (!k.comparable) return false;
  switch (kind) {
    case kSortAskBidRatio: return !std::isnan(k.askBidRatio);
    case kSortRate: return k.hasQuote && !std::isnan(k.rate);
    case kSortVolume: return k.hasQuote;
    default: return true;
  }
}

// Keys that both take part: a total preorder.
int Compare(const TileSortKey& a, const TileSortKey& b, std::int32_t kind) {
  switch (kind) {
    case kSortName: return Order(a.name, b.name);
    case kSortAskBidRatio: return Order(a.askBidRatio, b.askBidRatio);
    case kSortRate: return Order(a.rate, b.rate);
    case kSortVolume: return Order(a.dayVolume, b.dayVolume);
    case kSortRegDate: return Order(a.regdt, b.regdt);
    default: return 0;
  }
}

using MinHeap = std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>>;

}  // namespace

void ApplyDefaultTileSort(std::int32_t searchKind, std::int32_t& sortKey, std::int32_t& sortAscending) {
  if (searchKind == gbn::kScanNews && sortKey <= 0) {
    sortKey = kSortRegDate;
    sortAscending = 1;
  }
}

TileSortKey ReadTileSortKey(const CKJData* record) {
  TileSortKey key;
  if (record == nullptr) return key;
  key.comparable = record->valid == 1;
  key.name = record->HNAME;
  key.askBidRatio = record->askBidRatio;
  key.regdt = record->REGDT;
  if (const CPKT* q = record->quote.get()) {
    key.hasQuote = true;
    key.rate = q->rate;
    key.dayVolume = q->dayVolume;
  }
  return key;
}

std::vector<std::size_t> SelectionSortOrder(const std::vector<TileSortKey>& keys, std::int32_t kind, bool ascending) {
  std::vector<std::size_t> order(keys.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (kind < kSortName || kind > kSortRegDate) return order;
  // The walk runs over the keys that take part, in their places; the others
  // stay where they are.
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (TakesPart(keys[i], kind)) places.push_back(i);
  }
  const std::size_t n = places.size();
  if (n < 2) return order;
  const auto first = [&](std::size_t a, std::size_t b) {
    const int c = Compare(keys[places[a]], keys[places[b]], kind);
    return ascending ? c < 0 : c > 0;
  };

  // Classes of equal keys, numbered in the order the walk takes them.
  std::vector<std::size_t> byKey(n);
  std::iota(byKey.begin(), byKey.end(), std::size_t{0});
  std::sort(byKey.begin(), byKey.end(), first);
  std::vector<std::size_t> classOf(n);
  std::vector<std::size_t> classAt(n);  // the class the walk chooses at each step
  std::size_t classes = 0;
  for (std::size_t r = 0; r < n; ++r) {
    if (r > 0 && first(byKey[r - 1], byKey[r])) ++classes;
    classOf[byKey[r]] = classes;
    classAt[r] = classes;
  }
  ++classes;

  // Step p chooses the first place at or after p that holds a key of the
  // smallest class left: the lowest place of that class. The swap moves the
  // key at p, the lowest of its own class, to the chosen place.
  std::vector<MinHeap> placesOf(classes);
  for (std::size_t i = 0; i < n; ++i) placesOf[classOf[i]].push(i);
  std::vector<std::size_t> at(n);  // which key each place holds now
  std::iota(at.begin(), at.end(), std::size_t{0});
  for (std::size_t p = 0; p + 1 < n; ++p) {
    MinHeap& chosen = placesOf[classAt[p]];
    const std::size_t best = chosen.top();
    chosen.pop();
    if (best == p) continue;
    MinHeap& moved = placesOf[classOf[at[p]]];
    moved.pop();  // p itself
    moved.push(best);
    std::swap(at[p], at[best]);
  }
  for (std::size_t p = 0; p < n; ++p) order[places[p]] = places[at[p]];
  return order;
}

}  // namespace yul
