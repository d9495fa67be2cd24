/*
 * Keeps the list's columns, rows, records and selection in plain vectors. `order_` maps display
 * position to column and `position_` is its inverse; both are rebuilt after every column insert or
 * delete, and every x-coordinate query walks `order_` adding up widths. Each row owns its texts,
 * but its record pointer points into `records_`, which owns the records; cell records live inside
 * the row record. Colours are resolved from the cell record first, then the row record, then the
 * column record, then the list's defaults.
 */
#include "controls/list_model.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace yul {

// Example: order [2,0,1] with a column inserted at 1. The indices at or above 1 shift to give
// [3,0,2], then 1 goes in at position 1, giving [3,1,0,2].
int ListModel::InsertColumn(int column, std::u16string title, Align align, int width) {
  column = std::clamp(column, 0, GetColumnCount());
  columns_.insert(columns_.begin() + column, Column{std::move(title), align, std::max(0, width)});
  for (int& c : order_) {
    if (c >= column) ++c;
  }
  order_.insert(order_.begin() + column, column);
  // Rebuilds the inverse map from scratch, because the shift above changed almost every entry.
  position_.assign(order_.size(), 0);
  for (int p = 0; p < static_cast<int>(order_.size()); ++p) position_[order_[p]] = p;
  for (Row& r : rows_) {
    r.texts.insert(r.texts.begin() + column, std::u16string());
    // Cached widths are keyed by column index, and those indices just moved.
    r.widths.clear();
  }
  return column;
}

bool ListModel::DeleteColumn(int column) {
  if (column < 0 || column >= GetColumnCount()) return false;
  columns_.erase(columns_.begin() + column);
  // This must run before `position_` is rebuilt, since it reads the old position of the deleted
  // column.
  order_.erase(order_.begin() + position_[column]);
  for (int& c : order_) {
    if (c > column) --c;
  }
  position_.assign(order_.size(), 0);
  for (int p = 0; p < static_cast<int>(order_.size()); ++p) position_[order_[p]] = p;
  // The deleted column's record goes away, and records of later columns follow their column down
  // one index.
  std::erase_if(columnInfos_, [column](const auto& info) { return info->column == column; });
  for (auto& info : columnInfos_) {
    if (info->column > column) --info->column;
  }
  for (Row& r : rows_) {
    if (column < static_cast<int>(r.texts.size())) r.texts.erase(r.texts.begin() + column);
    // Keeps `texts[0]` present, as InsertItem and SetItemText expect even with zero columns.
    if (r.texts.empty()) r.texts.resize(1);  // a row always has its first text
    r.widths.clear();
    if (r.data == nullptr) continue;
    auto& cells = r.data->cells;
    std::erase_if(cells, [column](const auto& cell) { return cell->column == column; });
    for (auto& cell : cells) {
      if (cell->column > column) --cell->column;
    }
  }
  return true;
}

const ListModel::Column* ListModel::GetColumn(int column) const {
  if (column < 0 || column >= GetColumnCount()) return nullptr;
  return &columns_[column];
}

bool ListModel::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return false;
  columns_[column].width = std::max(0, width);
  return true;
}

int ListModel::GetColumnWidth(int column) const {
  const Column* c = GetColumn(column);
  return c != nullptr ? c->width : 0;
}

// Example: order [2,0,1] with widths 50, 30, 20 for columns 0, 1, 2. Column 0 sits at position 1,
// so its left edge is the width of column 2, which is 20.
int ListModel::ColumnLeft(int column) const {
  if (column < 0) return 0;
  const int position = column < GetColumnCount() ? position_[column] : GetColumnCount();
  int x = 0;
  for (int p = 0; p < position; ++p) x += columns_[order_[p]].width;
  return x;
}

int ListModel::TotalWidth() const {
  int x = 0;
  for (const Column& c : columns_) x += c.width;
  return x;
}

// A point exactly on a right edge belongs to the next column. With the widths above, x=20 gives
// column 0.
int ListModel::ColumnAt(int x) const {
  if (x < 0) return -1;
  int left = 0;
  for (const int column : order_) {
    left += columns_[column].width;
    if (x < left) return column;
  }
  return -1;
}

// `position` doubles as a seen-marker: -1 means not seen yet, so a repeated column is refused.
// `order_` is left untouched on any failure.
bool ListModel::SetColumnOrder(const std::vector<int>& order) {
  if (order.size() != columns_.size()) return false;
  std::vector<int> position(order.size(), -1);
  for (int p = 0; p < static_cast<int>(order.size()); ++p) {
    const int column = order[p];
    if (column < 0 || column >= GetColumnCount() || position[column] >= 0) return false;
    position[column] = p;
  }
  order_ = order;
  position_ = std::move(position);
  return true;
}

int ListModel::ColumnAtPosition(int position) const {
  return position >= 0 && position < GetColumnCount() ? order_[position] : -1;
}

int ListModel::PositionOf(int column) const { return column >= 0 && column < GetColumnCount() ? position_[column] : -1; }

// Returns false when the position does not change, so callers can tell a real move.
bool ListModel::SetColumnPosition(int column, int position) {
  const int from = PositionOf(column);
  if (from < 0) return false;
  const int to = std::clamp(position, 0, GetColumnCount() - 1);
  if (to == from) return false;
  std::vector<int> order = order_;
  order.erase(order.begin() + from);
  order.insert(order.begin() + to, column);
  // The new order is checked and stored through SetColumnOrder, which also rebuilds `position_`.
  return SetColumnOrder(order);
}

bool ListModel::DragColumn(int column, int position) {
  // A pinned column keeps its width only: it is dragged and dropped onto
  // like any other, as an ordinary header move.
  if (position < 0) return false;
  return SetColumnPosition(column, position);
}

// ColumnAt returns -1 only past the last column here, because x is not negative at this point, so
// that case maps to the last position.
int ListModel::DropPositionAt(int x) const {
  if (GetColumnCount() == 0) return -1;
  if (x < 0) return 0;
  const int column = ColumnAt(x);
  return column >= 0 ? position_[column] : GetColumnCount() - 1;
}

// Only dividers strictly closer than slop+1 count. On a tie, the earlier one in display order wins
// because the comparison is strict. Example: slop 3 and dividers at 50 and 80, so x=52 picks the
// first column.
int ListModel::DividerAt(int x, int slop) const {
  int best = -1, bestDistance = slop + 1;
  int right = 0;
  for (const int column : order_) {
    right += columns_[column].width;
    const int distance = std::abs(x - right);
    if (distance < bestDistance) {
      best = column;
      bestDistance = distance;
    }
  }
  return best;
}

int ListModel::InsertItem(int row, std::u16string text) {
  row = std::clamp(row, 0, GetItemCount());
  Row r;
  // A new row gets one empty text per column, with at least one, so its texts line up with the
  // columns.
  r.texts.resize(std::max(1, GetColumnCount()));
  r.texts[0] = std::move(text);
  rows_.insert(rows_.begin() + row, std::move(r));
  // No selection (-1) never shifts, because a clamped row is never negative.
  if (selection_ >= row) ++selection_;
  return row;
}

bool ListModel::DeleteItem(int row) {
  if (!IsValidRow(row)) return false;
  rows_.erase(rows_.begin() + row);
  // Deleting the selected row clears the selection instead of moving it to a neighbour.
  if (selection_ == row) {
    selection_ = -1;
  } else if (selection_ > row) {
    --selection_;
  }
  return true;
}

void ListModel::DeleteAllItems() {
  rows_.clear();
  selection_ = -1;
}

// Sorts a permutation instead of the rows. `rows_` is unchanged while `compare` runs, so it
// receives indices from before the sort. `from[i]` is the old index of the row that lands at i.
void ListModel::SortItems(const std::function<int(int, int)>& compare) {
  std::vector<int> from(rows_.size());
  std::iota(from.begin(), from.end(), 0);
  std::stable_sort(from.begin(), from.end(), [&](int a, int b) { return compare(a, b) < 0; });
  std::vector<Row> sorted;
  sorted.reserve(rows_.size());
  int selection = -1;
  for (int i = 0; i < static_cast<int>(from.size()); ++i) {
    // The selection follows its row: if old row 3 lands at 0, the selection becomes 0.
    if (from[i] == selection_) selection = i;
    sorted.push_back(std::move(rows_[from[i]]));
  }
  rows_ = std::move(sorted);
  selection_ = selection;
}

bool ListModel::SetItemText(int row, int column, std::u16string text) {
  // The limit is at least 1, so column 0 can be set in a list with no columns.
  if (!IsValidRow(row) || column < 0 || column >= std::max(1, GetColumnCount())) return false;
  auto& texts = rows_[row].texts;
  if (static_cast<int>(texts.size()) <= column) texts.resize(column + 1);
  texts[column] = std::move(text);
  auto& widths = rows_[row].widths;
  // Marks only this cell's width as unmeasured, and only if it had been measured.
  if (column < static_cast<int>(widths.size())) widths[column] = -1;
  return true;
}

std::u16string ListModel::GetItemText(int row, int column) const {
  if (!IsValidRow(row) || column < 0) return {};
  const auto& texts = rows_[row].texts;
  return column < static_cast<int>(texts.size()) ? texts[column] : std::u16string();
}

const std::u16string& ListModel::GetItemTextRef(int row, int column) const {
  // A static empty string, so the returned reference is never left dangling.
  static const std::u16string kEmpty;
  if (!IsValidRow(row) || column < 0) return kEmpty;
  const auto& texts = rows_[row].texts;
  return column < static_cast<int>(texts.size()) ? texts[column] : kEmpty;
}

bool ListModel::SetItemUserData(int row, void* user) {
  if (!IsValidRow(row)) return false;
  Row& r = rows_[row];
  if (r.data != nullptr) {
    // The existing record is reused, so its colours and cell records are kept.
    r.data->user = user;  // the cell colours stay
    return true;
  }
  auto record = std::make_unique<ItemData>();
  record->user = user;
  r.data = record.get();
  records_.push_back(std::move(record));
  return true;
}

void* ListModel::GetItemUserData(int row) const {
  ItemData* d = GetItemData(row);
  return d != nullptr ? d->user : nullptr;
}

ListModel::ItemData* ListModel::GetItemData(int row) const { return IsValidRow(row) ? rows_[row].data : nullptr; }

int ListModel::DeleteItemData(int row) {
  // A row index equal to the row count names no row: refused like any other
  // index out of range.
  if (!IsValidRow(row)) return 0;
  Row& r = rows_[row];
  if (r.data != nullptr) {
    // Erasing the owning pointer frees the record together with its cell records.
    auto it = std::find_if(records_.begin(), records_.end(), [&](const auto& p) { return p.get() == r.data; });
    r.data = nullptr;
    if (it != records_.end()) records_.erase(it);
  }
  return 1;
}

void ListModel::DeleteAllItemData() {
  // Row pointers are cleared together with the records they point to, so no row keeps a pointer to
  // a freed record.
  for (Row& r : rows_) r.data = nullptr;
  records_.clear();
}

void ListModel::SetColumnFixed(int column) {
  ColumnInfo* info = FindColumnInfo(column);
  if (info == nullptr) {
    auto created = std::make_unique<ColumnInfo>();
    created->column = column;
    info = created.get();
    columnInfos_.push_back(std::move(created));
  }
  // An existing record is reused, so a column never gets two records.
  info->fixed = 1;
}

ListModel::ColumnInfo* ListModel::FindColumnInfo(int column) const {
  for (const auto& c : columnInfos_) {
    if (c->column == column) return c.get();
  }
  return nullptr;
}

bool ListModel::CanResizeColumn(int column) const {
  // Negative columns count as resizable.
  if (column < 0) return true;
  const ColumnInfo* info = FindColumnInfo(column);
  return info == nullptr || info->fixed != 1;
}

ListModel::CellInfo* ListModel::FindCellInfo(int row, int column) const {
  const ItemData* d = GetItemData(row);
  if (d == nullptr) return nullptr;
  for (const auto& c : d->cells) {
    if (c->column == column) return c.get();
  }
  return nullptr;
}

ListModel::CellInfo* ListModel::AddCellInfo(int row, int column) {
  if (!IsValidRow(row) || column < 0 || column >= GetColumnCount()) return nullptr;
  // Returns the existing cell record instead of adding a duplicate.
  if (CellInfo* existing = FindCellInfo(row, column)) return existing;
  // The cell needs a row record to live in; one is created with no user pointer.
  if (rows_[row].data == nullptr) SetItemUserData(row, nullptr);
  auto cell = std::make_unique<CellInfo>();
  cell->column = column;
  CellInfo* result = cell.get();
  rows_[row].data->cells.push_back(std::move(cell));
  return result;
}

bool ListModel::SetCellColors(int row, int column, ColorRef text, ColorRef back) {
  CellInfo* cell = AddCellInfo(row, column);
  if (cell == nullptr) return false;
  cell->back = back;
  cell->text = text;
  return true;
}

ListModel::CellColors ListModel::ResolveCellColors(int row, int column) const {
  ColorRef back = kNoColor, text = kNoColor;
  bool found = false;
  // The first record with either colour set wins outright, and later records are ignored. Example:
  // a cell with red text and no background over a row with a blue background gives red text on
  // `defaultBack`, not on blue.
  auto take = [&](ColorRef b, ColorRef t) {
    if (found || (b == kNoColor && t == kNoColor)) return;
    back = b;
    text = t;
    found = true;
  };
  if (const CellInfo* cell = FindCellInfo(row, column)) take(cell->back, cell->text);
  if (const ItemData* record = GetItemData(row)) take(record->back, record->text);
  if (const ColumnInfo* info = FindColumnInfo(column)) take(info->back, info->text);
  if (back == kNoColor) back = defaultBack;
  if (text == kNoColor) text = defaultText;
  CellColors result;
  result.back = back;
  result.text = text;
  // `set` is false only when nothing was found and the defaults themselves are kNoColor.
  result.set = back != kNoColor || text != kNoColor;
  return result;
}

int ListModel::CachedTextWidth(int row, int column) const {
  if (!IsValidRow(row) || column < 0) return -1;
  const auto& widths = rows_[row].widths;
  return column < static_cast<int>(widths.size()) ? widths[column] : -1;
}

void ListModel::CacheTextWidth(int row, int column, int width) const {
  if (!IsValidRow(row) || column < 0) return;
  auto& widths = rows_[row].widths;
  // Grows with -1, so unmeasured columns in between read as not measured.
  if (static_cast<int>(widths.size()) <= column) widths.resize(column + 1, -1);
  widths[column] = width;
}

void ListModel::ForgetTextWidths() {
  for (Row& r : rows_) r.widths.clear();
}

bool ListModel::SetSelection(int row) {
  // Any row out of range becomes no selection; the return value reports whether anything changed.
  if (!IsValidRow(row)) row = -1;
  if (row == selection_) return false;
  selection_ = row;
  return true;
}

}  // namespace yul
