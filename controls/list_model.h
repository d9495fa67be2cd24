#pragma once
// The data of the report list control (CListCtrlEx) without its window: the
// columns, the rows and their texts, the row records with user pointer and
// per-cell colours, the column records (fixed columns), the selection and the
// colour rule of each cell. No toolkit here.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/color_ref.h"

namespace yul {

class ListModel {
 public:
  // One per (row, column) that has been given colours; owned by its row record.
  struct CellInfo {
    ColorRef back = kNoColor;
    ColorRef text = kNoColor;
    int column = 0;
  };

  // One per row that has one; owned by the list's array of row records.
  struct ItemData {
    virtual ~ItemData() = default;
    std::vector<std::unique_ptr<CellInfo>> cells;
    ColorRef back = kNoColor;
    ColorRef text = kNoColor;
    void* user = nullptr;  // not owned
  };

  // One per column that has been pinned.
  struct ColumnInfo {
    int column = 0;
    int fixed = 0;  // 1: the column cannot be resized
    ColorRef back = kNoColor;
    ColorRef text = kNoColor;
  };

  enum class Align { kLeft, kRight, kCenter };

  struct Column {
    std::u16string title;
    Align align = Align::kLeft;
    int width = 0;
  };

  // The colours a cell is painted in; `set` false means the default drawing.
  struct CellColors {
    ColorRef back = kNoColor;
    ColorRef text = kNoColor;
    bool set = false;
  };

  ListModel() = default;
  ListModel(const ListModel&) = delete;
  ListModel& operator=(const ListModel&) = delete;

  // Columns. A column inserted at index i is shown at position i; the
  // columns from there on move one index and one position along.
  int InsertColumn(int column, std::u16string title, Align align, int width);
  // Removes the column with its cells and its column record; the columns
  // after it move one index down, their record and display order with them.
  bool DeleteColumn(int column);
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  const Column* GetColumn(int column) const;
  bool SetColumnWidth(int column, int width);
  int GetColumnWidth(int column) const;
  // From the list's left edge, in display order: 0 for a negative column,
  // the total width for one past the last.
  int ColumnLeft(int column) const;
  int TotalWidth() const;
  // The column under x (list coordinates), or -1.
  int ColumnAt(int x) const;

  // Display order: position -> column. Columns are shown in index order
  // until the order is changed.
  const std::vector<int>& GetColumnOrder() const { return order_; }
  // Refused unless `order` holds every column once.
  bool SetColumnOrder(const std::vector<int>& order);
  int ColumnAtPosition(int position) const;  // -1 outside
  int PositionOf(int column) const;          // -1 for no such column
  // Shows `column` at `position` (clamped), the columns in between shifting
  // by one, fixed ones too: as a header sets one item's order.
  bool SetColumnPosition(int column, int position);
  // The user dropping `column`'s title at `position`: the header's own move
  // (SetColumnPosition), fixed columns included, which pin their width
  // only. A position past the end is the last one, a negative one is
  // refused. True when the order changed.
  bool DragColumn(int column, int position);
  // Where a title dropped at x (list coordinates) goes: the position of the
  // column under x; before the first column the first position, past the
  // last the last. -1 without columns.
  int DropPositionAt(int x) const;
  // The column whose right edge (its divider in the header) is within
  // `slop` pixels of x (list coordinates), the nearest one; or -1.
  int DividerAt(int x, int slop) const;

  // Rows.
  int InsertItem(int row, std::u16string text);  // the index it got
  bool DeleteItem(int row);                      // its row record stays
  void DeleteAllItems();
  // Reorders the rows by `compare` (<0, 0, >0 for two rows, named by their
  // indices before the sort). Stable: rows that compare equal keep their
  // order. Each row keeps its texts and record, and the selection stays on
  // its row.
  void SortItems(const std::function<int(int rowA, int rowB)>& compare);
  int GetItemCount() const { return static_cast<int>(rows_.size()); }
  bool SetItemText(int row, int column, std::u16string text);
  std::u16string GetItemText(int row, int column) const;
  // The same without a copy; an empty text for a cell that does not exist.
  const std::u16string& GetItemTextRef(int row, int column) const;
  bool IsValidRow(int row) const { return row >= 0 && row < GetItemCount(); }

  // Row records.
  bool SetItemUserData(int row, void* user);
  void* GetItemUserData(int row) const;
  ItemData* GetItemData(int row) const;
  // 0 (refused) for a row that does not exist; otherwise deletes the row's
  // record, if it has one, with its cell records.
  int DeleteItemData(int row);
  void DeleteAllItemData();
  std::size_t RecordCount() const { return records_.size(); }

  // Column records.
  void SetColumnFixed(int column);
  ColumnInfo* FindColumnInfo(int column) const;
  bool CanResizeColumn(int column) const;
  bool IsColumnFixed(int column) const { return !CanResizeColumn(column); }

  // Cell records.
  CellInfo* FindCellInfo(int row, int column) const;
  // Null for a row or column that does not exist.
  CellInfo* AddCellInfo(int row, int column);
  // As the tick list colours its cells: white background unless given.
  bool SetCellColors(int row, int column, ColorRef text, ColorRef back = Rgb(255, 255, 255));

  // The cell's colours: the first of cell, row and column record that has a
  // colour set, its unset colour taken from the list's defaults.
  CellColors ResolveCellColors(int row, int column) const;
  ColorRef defaultBack = Rgb(255, 255, 255);
  ColorRef defaultText = Rgb(0, 0, 0);

  // Text widths as the window last measured them (-1: not measured); a text
  // change forgets its cell's width, a font change all of them.
  int CachedTextWidth(int row, int column) const;
  void CacheTextWidth(int row, int column, int width) const;
  void ForgetTextWidths();

  // Single selection; -1 for none.
  int GetSelection() const { return selection_; }
  bool SetSelection(int row);  // true when it changed

 private:
  struct Row {
    std::vector<std::u16string> texts;
    ItemData* data = nullptr;         // owned by records_
    mutable std::vector<int> widths;  // parallel to texts when measured
  };

  std::vector<Column> columns_;
  std::vector<int> order_;     // position -> column
  std::vector<int> position_;  // column -> position
  std::vector<Row> rows_;
  std::vector<std::unique_ptr<ItemData>> records_;
  std::vector<std::unique_ptr<ColumnInfo>> columnInfos_;
  int selection_ = -1;
};

// The rows a window shows: from `topRow`, as many as reach into `height`
// pixels (a partly shown last row included). [first, last).
struct RowRange {
  int first = 0;
  int last = 0;
};
inline RowRange VisibleRows(int topRow, int rowCount, int rowHeight, int height) {
  if (rowHeight <= 0 || height <= 0 || topRow >= rowCount) return {topRow, topRow};
  const int shown = (height + rowHeight - 1) / rowHeight;
  return {topRow, topRow + shown < rowCount ? topRow + shown : rowCount};
}

// The top row that shows `row` whole in a window of `pageRows` whole rows.
inline int TopRowToShow(int topRow, int row, int pageRows) {
  if (pageRows < 1) pageRows = 1;
  if (row < topRow) return row;
  if (row >= topRow + pageRows) return row - pageRows + 1;
  return topRow;
}

}  // namespace yul
