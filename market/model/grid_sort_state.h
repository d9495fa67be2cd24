#pragma once
// The header's sort of the grid: at most one column sorted, ascending (1)
// or descending (-1). Clicks on a title cycle its column none -> ascending
// -> descending -> none; a click on another title starts that column at
// ascending and clears the mark of the one before.

namespace yul {

class GridSortState {
 public:
  // The sorted column, or -1.
  int Column() const { return column_; }
  // 1 ascending, -1 descending, 0 none.
  int Direction() const { return column_ >= 0 ? direction_ : 0; }
  // The per-column state the header's arrow shows: 0, 1 or -1.
  int StateOf(int column) const { return column >= 0 && column == column_ ? direction_ : 0; }

  void Click(int column);
  void Clear();

 private:
  int column_ = -1;
  int direction_ = 0;
};

}  // namespace yul
