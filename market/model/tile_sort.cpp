#include "market/model/tile_sort.h"

#include <numeric>
#include <utility>

#include "session/kj_data.h"
#include "session/protocol.h"

namespace yul {
namespace {

// -1, 0 or 1 for a against b; nothing when the pair cannot be compared.
template <typename T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Whether `candidate` beats `best`.
bool Beats(const TileSortKey& candidate, const TileSortKey& best, std::int32_t kind, bool ascending) {
  if (!candidate.comparable || !best.comparable) return false;
  int order = 0;
  switch (kind) {
    case kSortName: order = Order(candidate.name, best.name); break;
    case kSortAskBidRatio: order = Order(candidate.askBidRatio, best.askBidRatio); break;
    case kSortRate:
      if (!candidate.hasQuote || !best.hasQuote) return false;
      order = Order(candidate.rate, best.rate);
      break;
    case kSortVolume:
      if (!candidate.hasQuote || !best.hasQuote) return false;
      order = Order(candidate.dayVolume, best.dayVolume);
      break;
    case kSortRegDate: order = Order(candidate.regdt, best.regdt); break;
    default: return false;
  }
  return ascending ? order < 0 : order > 0;
}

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
  for (std::size_t p = 0; p + 1 < order.size(); ++p) {
    std::size_t best = p;
    for (std::size_t q = p + 1; q < order.size(); ++q) {
      if (Beats(keys[order[q]], keys[order[best]], kind, ascending)) best = q;
    }
    std::swap(order[p], order[best]);
  }
  return order;
}

}  // namespace yul
