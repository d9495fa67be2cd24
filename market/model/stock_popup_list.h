#pragma once
// The rows of a search box's popup and its highlighted row (`current`), with
// the moves of the navigation keys. The window mirrors the rows in its list
// control; the list reports each newly selected row back (SetCurrent).

#include <vector>

#include "market/model/stock_search.h"

namespace yul {

// The keys a search box's edit gives special meaning.
enum class StockKey { kOther, kUp, kDown, kPageUp, kPageDown, kHome, kEnd, kEnter, kTab };

inline bool IsNavigationKey(StockKey key) {
  return key == StockKey::kUp || key == StockKey::kDown || key == StockKey::kPageUp || key == StockKey::kPageDown ||
         key == StockKey::kHome || key == StockKey::kEnd;
}

class StockPopupList {
 public:
  // One fill: the rows replace the old ones; no row is highlighted.
  void Assign(std::vector<StockRow> rows);
  void Clear();
  // Empties the rows for a fill in place; no row is highlighted.
  std::vector<StockRow>& Refill();

  const std::vector<StockRow>& Rows() const { return m_rows; }
  int Count() const { return static_cast<int>(m_rows.size()); }
  const StockRow* Row(int index) const;
  int Current() const { return m_nCurrent; }
  void SetCurrent(int index) { m_nCurrent = index; }

  // Moves the highlight for a navigation key and returns the row to mark
  // selected, or -1 when nothing is to be marked. Down and Page Up go one row
  // down, Up and Page Down one row up (the keys' old meaning); Up and Page
  // Down with no row highlighted do nothing, so Enter then still chooses
  // row 0.
  int MoveSelection(StockKey key);

  // The highlighted row, else row 0, else none.
  const StockRow* GetCurrentRow() const;

 private:
  std::vector<StockRow> m_rows;
  int m_nCurrent = -1;
};

}  // namespace yul
