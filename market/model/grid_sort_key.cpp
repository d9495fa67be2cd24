/*
 * Builds per-row sort keys from records and orders them. Each field maps to a numeric or a text
 * key. Fields held by the record itself are handled first; quote fields come second and give the
 * incomparable key when the record has no quote. CompareGridSortKeys puts incomparable keys first,
 * then orders by number, then by text.
 */
#include "market/model/grid_sort_key.h"

#include <cmath>
#include <cstdlib>

#include "session/kj_data.h"
#include "session/locks.h"

namespace yul {
namespace {

GridSortKey Number(double value) {
  GridSortKey key;
  // NaN is folded into the incomparable key, so the numeric comparison never meets it and the
  // order stays strict weak.
  key.comparable = !std::isnan(value);
  key.number = key.comparable ? value : 0;
  return key;
}

GridSortKey Text(const std::u16string& value) {
  GridSortKey key;
  key.comparable = true;
  key.text = value;
  return key;
}

}  // namespace

GridSortKey ReadGridSortKey(const GridTitle& title, const CKJData* record) {
  if (!title.sorts) {
    GridSortKey same;
    // Comparable, with number 0 and empty text, so every row compares equal to every other.
    same.comparable = true;
    return same;
  }
  if (record == nullptr) return {};
  const CPKT* q = record->quote.get();
  switch (title.field) {
    case GridField::kCode:
      return Text(record->SHCODE);
    case GridField::kName:
      return Text(record->HNAME);
    case GridField::kMaterialDate:
      return Text(record->ED_YMD);
    case GridField::kMemo:
      return Text(record->memo);
    case GridField::kNearBadge:
      return Number(record->nearPercent);
    case GridField::kAskBadge:
      return Number(record->askBidRatio);
    case GridField::kCapture:
      return Number(record->capturePrice);
    default:
      break;
  }
  if (q == nullptr) return {};
  switch (title.field) {
    case GridField::kPrice:
      return Number(q->price);
    case GridField::kRate:
      return Number(q->rate);
    case GridField::kChange:
      // The change travels without its sign; the rate has it.
      return Number(q->rate < 0 ? -std::fabs(static_cast<double>(q->change)) : q->change);
    case GridField::kDayVolume:
      return Number(q->dayVolume);
    case GridField::kTotalAsk:
      return Number(q->totalAsk);
    case GridField::kTotalBid:
      return Number(q->totalBid);
    case GridField::kBuyStrength:
      // The quotient the cell shows, not its whole part: a whole quotient
      // would tie every value from 100 to 199.99 and leave them unsorted.
      if (q->sellVolume <= 0) return {};
      return Number(std::fabs(q->buyVolume * 100.0 / q->sellVolume));
    default:
      break;
  }
  return {};
}

std::vector<GridSortKey> ReadGridSortKeys(CMyMutex& dispatch, const GridTitle& title,
                                          std::span<CKJData* const> records) {
  std::vector<GridSortKey> keys;
  keys.reserve(records.size());
  CMyLock lock(dispatch);
  for (const CKJData* record : records) keys.push_back(ReadGridSortKey(title, record));
  return keys;
}

int CompareGridSortKeys(const GridSortKey& a, const GridSortKey& b) {
  if (a.comparable != b.comparable) return a.comparable ? 1 : -1;
  if (!a.comparable) return 0;
  // Text keys all hold number 0 and number keys hold empty text, so for two keys of the same field
  // only one of these tests decides.
  if (a.number != b.number) return a.number < b.number ? -1 : 1;
  const int text = a.text.compare(b.text);
  return (text > 0) - (text < 0);
}

}  // namespace yul
