/*
 * Holds the popup's rows and the highlighted index. Every fill or clear resets the index to -1;
 * afterwards the navigation keys move it or the list sets it.
 */
#include "market/model/stock_popup_list.h"

#include <utility>

namespace yul {

void StockPopupList::Assign(std::vector<StockRow> rows) {
  m_rows = std::move(rows);
  m_nCurrent = -1;
}

void StockPopupList::Clear() {
  m_rows.clear();
  m_nCurrent = -1;
}

std::vector<StockRow>& StockPopupList::Refill() {
  Clear();
  return m_rows;
}

const StockRow* StockPopupList::Row(int index) const {
  // Any index outside the rows, -1 included, yields null.
  return index >= 0 && index < Count() ? &m_rows[static_cast<std::size_t>(index)] : nullptr;
}

int StockPopupList::MoveSelection(StockKey key) {
  const int last = Count() - 1;
  if (last < 0) return -1;
  switch (key) {
    case StockKey::kDown:
    case StockKey::kPageUp:
      // With three rows, Down from -1 gives 0, then 1, then 2, and then stays at 2.
      if (m_nCurrent < last) ++m_nCurrent;
      break;
    case StockKey::kUp:
    case StockKey::kPageDown:
      if (m_nCurrent > 0) --m_nCurrent;
      break;
    case StockKey::kHome:
      m_nCurrent = 0;
      break;
    case StockKey::kEnd:
      m_nCurrent = last;
      break;
    default:
      return -1;
  }
  // An index still outside the rows, such as -1 after Up or an out-of-range SetCurrent value,
  // returns -1, so nothing is marked.
  return m_nCurrent >= 0 && m_nCurrent <= last ? m_nCurrent : -1;
}

const StockRow* StockPopupList::GetCurrentRow() const {
  if (const StockRow* row = Row(m_nCurrent)) return row;
  return Row(0);
}

}  // namespace yul
