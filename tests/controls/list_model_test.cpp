/*
 * Checks the list model behind the list control: columns with titles, alignment, widths, a display
 * order and a width pin, rows of texts, and row, cell and column records that carry user data and
 * colours. Tests change a model through its public calls and read back indices, display positions,
 * pixel edges, records, cached widths and resolved colours, checking that these follow their rows
 * and columns through inserts, deletes, drags and sorts. The fixture's tests start from one
 * prepared list; the others build their own. The visible-row helpers and the message hook's
 * reference count close the file.
 */
#include "controls/list_model.h"

#include <gtest/gtest.h>

#include "controls/msg_hook.h"

namespace yul {
namespace {

// Three columns 60, 80 and 70 pixels wide, 210 in all, and four rows whose first cell reads
// 09:00:00 to 09:00:03; gtest builds a fresh instance for each TEST_F, so no test sees another's
// changes.
class ListModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.InsertColumn(0, u"시간", ListModel::Align::kCenter, 60);
    list.InsertColumn(1, u"체결가", ListModel::Align::kRight, 80);
    list.InsertColumn(2, u"체결량", ListModel::Align::kRight, 70);
    for (int i = 0; i < 4; ++i) list.InsertItem(i, u"09:00:0" + std::u16string(1, u'0' + i));
  }
  ListModel list;
};

// Which colours paint a cell: the first level (cell, row, column) with any
// colour set; its unset colour comes from the list defaults.
TEST_F(ListModelTest, CellColoursComeFromTheFirstLevelThatHasOne) {
  const ColorRef kDefBack = Rgb(255, 255, 255), kDefText = Rgb(0, 0, 0);
  const ColorRef red = Rgb(244, 35, 6), blue = Rgb(18, 73, 192), grey = Rgb(248, 248, 248), gold = Rgb(238, 227, 197);
  struct Level {
    ColorRef back, text;
  };
  struct Case {
    const char* what;
    Level cell, row, column;
    // The flags say which records a case creates; a record whose two colours are kNoColor still
    // exists, which the pass-on cases rely on.
    bool hasCell, hasRow, hasColumn;
    ColorRef back, text;
  } cases[] = {
      {"nothing set", {}, {}, {}, false, false, false, kDefBack, kDefText},
      {"text-only cell ignores row and column", {kNoColor, red}, {grey, blue}, {gold, blue}, true, true, true,
       kDefBack, red},
      {"cell with both", {gold, red}, {grey, blue}, {}, true, true, false, gold, red},
      {"empty cell record passes on", {kNoColor, kNoColor}, {grey, blue}, {}, true, true, false, grey, blue},
      {"row with both -1 does not hide the column", {}, {kNoColor, kNoColor}, {gold, blue}, false, true, true, gold,
       blue},
      {"row background only", {}, {grey, kNoColor}, {gold, red}, false, true, true, grey, kDefText},
      {"column only", {}, {}, {kNoColor, red}, false, false, true, kDefBack, red},
  };
  for (const auto& c : cases) {
    ListModel m;
    m.InsertColumn(0, u"a", ListModel::Align::kLeft, 10);
    m.InsertItem(0, u"x");
    // SetItemUserData with nullptr serves only to create the row's record, so GetItemData(0) can
    // be written through field by field.
    if (c.hasRow || c.hasCell) {
      m.SetItemUserData(0, nullptr);
      m.GetItemData(0)->back = c.row.back;
      m.GetItemData(0)->text = c.row.text;
    }
    if (c.hasCell) {
      auto* cell = m.AddCellInfo(0, 0);
      cell->back = c.cell.back;
      cell->text = c.cell.text;
    }
    if (c.hasColumn) {
      // Pinning is what gives the column an info record here; an unpinned column has none.
      m.SetColumnFixed(0);
      m.FindColumnInfo(0)->back = c.column.back;
      m.FindColumnInfo(0)->text = c.column.text;
    }
    const auto colors = m.ResolveCellColors(0, 0);
    EXPECT_EQ(colors.back, c.back) << c.what;
    EXPECT_EQ(colors.text, c.text) << c.what;
    EXPECT_TRUE(colors.set) << c.what;
  }
}

// With both defaults kNoColor, a cell with no colour at any level resolves unset, so it gets the
// default drawing.
TEST_F(ListModelTest, WithoutDefaultsAnUncolouredCellGetsTheDefaultDrawing) {
  list.defaultBack = kNoColor;
  list.defaultText = kNoColor;
  EXPECT_FALSE(list.ResolveCellColors(0, 0).set);
  // SetCellColors with one colour sets the cell's text colour, as later tests read back; the
  // background it leaves unset still resolves to white, though the defaults are now kNoColor.
  list.SetCellColors(0, 1, Rgb(1, 2, 3));
  EXPECT_EQ(list.ResolveCellColors(0, 1).back, Rgb(255, 255, 255));  // the tick list's white
}

TEST_F(ListModelTest, DeletingRowDataOutsideTheRowsHasNoEffect) {
  for (int row = 0; row < 4; ++row) list.SetCellColors(row, 1, Rgb(244, 35, 6));
  ASSERT_EQ(list.RecordCount(), 4u);
  // Before, at, past and far past the row count: each returns 0 and removes no record.
  for (int row : {-1, 4, 5, 1 << 30}) {
    EXPECT_EQ(list.DeleteItemData(row), 0) << row;
    EXPECT_EQ(list.RecordCount(), 4u) << row;
  }
  EXPECT_EQ(list.DeleteItemData(3), 1);
  EXPECT_EQ(list.RecordCount(), 3u);
  EXPECT_EQ(list.GetItemData(3), nullptr);
  EXPECT_EQ(list.FindCellInfo(3, 1), nullptr);
  // The return tells a row in range from one outside, not whether a record was removed: 1 again
  // with nothing left.
  EXPECT_EQ(list.DeleteItemData(3), 1);  // again: nothing left to delete
  EXPECT_EQ(list.RecordCount(), 3u);
  list.DeleteAllItemData();
  EXPECT_EQ(list.RecordCount(), 0u);
  EXPECT_EQ(list.GetItemData(0), nullptr);
}

TEST_F(ListModelTest, SetItemUserDataOnARowWithARecordKeepsItsColours) {
  int stock = 0, other = 0;
  list.SetCellColors(2, 1, Rgb(18, 73, 192));
  ASSERT_TRUE(list.SetItemUserData(2, &stock));
  EXPECT_EQ(list.GetItemUserData(2), &stock);
  // Replacing the pointer reuses the row's existing record, so its cell colour survives and the
  // count stays 1.
  ASSERT_TRUE(list.SetItemUserData(2, &other));
  EXPECT_EQ(list.GetItemUserData(2), &other);
  ASSERT_NE(list.FindCellInfo(2, 1), nullptr);
  EXPECT_EQ(list.FindCellInfo(2, 1)->text, Rgb(18, 73, 192));
  EXPECT_EQ(list.RecordCount(), 1u);
  EXPECT_FALSE(list.SetItemUserData(4, &stock));
  EXPECT_EQ(list.RecordCount(), 1u);
}

TEST_F(ListModelTest, AddCellInfoRefusesCellsThatDoNotExist) {
  EXPECT_EQ(list.AddCellInfo(-1, 0), nullptr);
  EXPECT_EQ(list.AddCellInfo(4, 0), nullptr);
  EXPECT_EQ(list.AddCellInfo(0, 3), nullptr);
  EXPECT_EQ(list.AddCellInfo(0, -1), nullptr);
  EXPECT_EQ(list.RecordCount(), 0u);
  ListModel::CellInfo* cell = list.AddCellInfo(1, 2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(list.AddCellInfo(1, 2), cell);  // one record per cell
  EXPECT_EQ(list.GetItemUserData(1), nullptr);
  EXPECT_EQ(cell->back, kNoColor);
}

TEST_F(ListModelTest, PinnedColumnsCannotBeResized) {
  list.SetColumnFixed(1);
  EXPECT_TRUE(list.CanResizeColumn(0));
  EXPECT_FALSE(list.CanResizeColumn(1));
  EXPECT_TRUE(list.CanResizeColumn(-1));
  ASSERT_NE(list.FindColumnInfo(1), nullptr);
  EXPECT_EQ(list.FindColumnInfo(1)->back, kNoColor);
  EXPECT_EQ(list.FindColumnInfo(0), nullptr);
}

TEST_F(ListModelTest, RowsKeepTheirRecordsWhenOthersAreInserted) {
  int a = 0;
  // The record follows row 0 to index 1 when a row is inserted above it.
  list.SetItemUserData(0, &a);
  list.InsertItem(0, u"09:00:10");
  EXPECT_EQ(list.GetItemUserData(1), &a);
  EXPECT_EQ(list.GetItemText(1, 0), u"09:00:00");
  EXPECT_EQ(list.GetItemText(0, 2), u"");
  // An index past the end appends: five rows now, so the new row's index, 5, comes back.
  EXPECT_EQ(list.InsertItem(99, u"end"), 5);
  list.SetSelection(2);
  // The selection follows its row from 2 to 3; deleting that row clears it to -1.
  list.InsertItem(0, u"new");
  EXPECT_EQ(list.GetSelection(), 3);
  list.DeleteItem(3);
  EXPECT_EQ(list.GetSelection(), -1);
}

TEST_F(ListModelTest, MeasuredWidthsAreForgottenWhenTheTextChanges) {
  EXPECT_EQ(list.CachedTextWidth(0, 1), -1);
  list.CacheTextWidth(0, 1, 42);
  list.CacheTextWidth(1, 1, 17);
  EXPECT_EQ(list.CachedTextWidth(0, 1), 42);
  list.SetItemText(0, 1, u"71,300");
  EXPECT_EQ(list.CachedTextWidth(0, 1), -1);
  EXPECT_EQ(list.CachedTextWidth(1, 1), 17);
  list.ForgetTextWidths();
  EXPECT_EQ(list.CachedTextWidth(1, 1), -1);
  EXPECT_EQ(list.CachedTextWidth(99, 1), -1);
}

TEST_F(ListModelTest, ColumnGeometry) {
  // 60 + 80 + 70 = 210; column 2 starts after the first two, at 140.
  EXPECT_EQ(list.TotalWidth(), 210);
  EXPECT_EQ(list.ColumnLeft(2), 140);
  EXPECT_EQ(list.ColumnAt(0), 0);
  EXPECT_EQ(list.ColumnAt(60), 1);
  EXPECT_EQ(list.ColumnAt(209), 2);
  EXPECT_EQ(list.ColumnAt(210), -1);
  EXPECT_EQ(list.ColumnAt(-1), -1);
}

// Five columns 10, 20, 30, 40 and 50 wide, dragged by the user; the table
// gives the display order after the drag and each column's left edge.
TEST(ListColumnOrderTest, DraggingATitleMovesItFixedColumnsToo) {
  // lefts is indexed by column, not by display position: in "first to last" columns 1 to 4 take 20
  // + 30 + 40 + 50 = 140 pixels, so column 0 starts at 140.
  struct Case {
    const char* what;
    std::vector<int> fixed;
    int column, position;
    bool changed;
    std::vector<int> order;
    std::vector<int> lefts;  // by column
  } cases[] = {
      {"first to last", {}, 0, 4, true, {1, 2, 3, 4, 0}, {140, 0, 20, 50, 90}},
      {"last to first", {}, 4, 0, true, {4, 0, 1, 2, 3}, {50, 60, 80, 110, 0}},
      {"one step right", {}, 1, 2, true, {0, 2, 1, 3, 4}, {0, 40, 10, 60, 100}},
      {"onto itself", {}, 2, 2, false, {0, 1, 2, 3, 4}, {0, 10, 30, 60, 100}},
      {"past the end: the last position", {}, 1, 99, true, {0, 2, 3, 4, 1}, {0, 130, 10, 40, 80}},
      {"a negative position", {}, 1, -1, false, {0, 1, 2, 3, 4}, {0, 10, 30, 60, 100}},
      // A fixed column pins its width only: it moves, and is moved over, as
      // in an ordinary header move.
      {"onto a fixed column", {0}, 3, 0, true, {3, 0, 1, 2, 4}, {40, 50, 70, 0, 100}},
      {"a fixed column is dragged too", {0}, 0, 3, true, {1, 2, 3, 0, 4}, {90, 0, 20, 50, 100}},
      {"last to first beside a fixed first", {0}, 4, 1, true, {0, 4, 1, 2, 3}, {0, 60, 80, 110, 10}},
      {"across a fixed column, which shifts", {2}, 0, 4, true, {1, 2, 3, 4, 0}, {140, 0, 20, 50, 90}},
      {"back across it", {2}, 4, 0, true, {4, 0, 1, 2, 3}, {50, 60, 80, 110, 0}},
      {"past the end onto a fixed last column", {4}, 0, 99, true, {1, 2, 3, 4, 0}, {140, 0, 20, 50, 90}},
      {"no such column", {}, 5, 0, false, {0, 1, 2, 3, 4}, {0, 10, 30, 60, 100}},
  };
  for (const auto& c : cases) {
    ListModel m;
    for (int i = 0; i < 5; ++i) m.InsertColumn(i, u"c", ListModel::Align::kLeft, 10 * (i + 1));
    for (int f : c.fixed) m.SetColumnFixed(f);
    EXPECT_EQ(m.DragColumn(c.column, c.position), c.changed) << c.what;
    EXPECT_EQ(m.GetColumnOrder(), c.order) << c.what;
    EXPECT_EQ(m.TotalWidth(), 150) << c.what;
    EXPECT_EQ(m.ColumnLeft(5), 150) << c.what;
    for (int column = 0; column < 5; ++column) {
      const int left = c.lefts[column], right = left + m.GetColumnWidth(column);
      EXPECT_EQ(m.ColumnLeft(column), left) << c.what << ", column " << column;
      EXPECT_EQ(m.ColumnAt(left), column) << c.what << ", column " << column;
      EXPECT_EQ(m.ColumnAt(right - 1), column) << c.what << ", column " << column;
      // Two pixels right of a column's right edge, within the reach of 3, the divider found is
      // that column's: a divider belongs to the column on its left.
      EXPECT_EQ(m.DividerAt(right + 2, 3), column) << c.what << ", column " << column;
      // At a column's left edge the drop position is that column's own display position.
      EXPECT_EQ(m.DropPositionAt(left), m.PositionOf(column)) << c.what << ", column " << column;
      EXPECT_EQ(m.ColumnAtPosition(m.PositionOf(column)), column) << c.what << ", column " << column;
    }
    EXPECT_EQ(m.ColumnAt(150), -1) << c.what;
    EXPECT_EQ(m.ColumnAt(-1), -1) << c.what;
    EXPECT_EQ(m.DropPositionAt(-5), 0) << c.what;
    EXPECT_EQ(m.DropPositionAt(400), 4) << c.what;
    // Five pixels into the first shown title, at least 10 wide, is beyond the 3-pixel reach of
    // either of its edges.
    EXPECT_EQ(m.DividerAt(c.lefts[c.order[0]] + 5, 3), -1) << c.what << ": no divider inside the first title";
  }
}

TEST(ListColumnOrderTest, OrdersSetByTheOwner) {
  ListModel m;
  for (int i = 0; i < 4; ++i) m.InsertColumn(i, u"c", ListModel::Align::kLeft, 10 * (i + 1));
  m.SetColumnFixed(1);
  // Only a permutation of every column is taken.
  for (const std::vector<int>& bad : std::vector<std::vector<int>>{{0, 1, 2}, {0, 1, 2, 2}, {0, 1, 2, 4}, {-1, 0, 1, 2}})
    EXPECT_FALSE(m.SetColumnOrder(bad));
  EXPECT_EQ(m.GetColumnOrder(), (std::vector<int>{0, 1, 2, 3}));
  ASSERT_TRUE(m.SetColumnOrder({3, 1, 0, 2}));
  EXPECT_EQ(m.ColumnLeft(0), 60);
  EXPECT_EQ(m.PositionOf(2), 3);
  EXPECT_EQ(m.PositionOf(4), -1);
  EXPECT_EQ(m.ColumnAtPosition(4), -1);
  // One column's position, as the header sets it: the others shift, the
  // fixed one too; a position past the end is the last.
  EXPECT_TRUE(m.SetColumnPosition(2, 0));
  // Column 2 taken out of 3, 1, 0, 2 and put first; the others, the pinned 1 included, shift right
  // by one.
  EXPECT_EQ(m.GetColumnOrder(), (std::vector<int>{2, 3, 1, 0}));
  // Position 9 clamps to the last, 3, which restores the previous order.
  EXPECT_TRUE(m.SetColumnPosition(2, 9));
  EXPECT_EQ(m.GetColumnOrder(), (std::vector<int>{3, 1, 0, 2}));
  EXPECT_FALSE(m.SetColumnPosition(2, 3));
  EXPECT_FALSE(m.SetColumnPosition(7, 0));
  // A column inserted into a reordered list takes its index's position; the
  // columns after it keep their places under their new indices.
  m.InsertColumn(1, u"new", ListModel::Align::kLeft, 5);
  // The old columns 1, 2 and 3 become 2, 3 and 4, so 3, 1, 0, 2 reads 4, 2, 0, 3, and the new
  // column 1 goes to position 1.
  EXPECT_EQ(m.GetColumnOrder(), (std::vector<int>{4, 1, 2, 0, 3}));
  // Column 4, the old 40-pixel column 3, is shown first, so column 1 starts at 40; 100 + 5 = 105
  // in all.
  EXPECT_EQ(m.ColumnLeft(1), 40);
  EXPECT_EQ(m.TotalWidth(), 105);
}

// Rows sorted by a key in their record: equal keys keep their order, and
// every row takes its texts, record, cell colours and the selection along.
TEST(ListSortTest, AStableSortMovesWholeRowsAndKeepsTheSelectedRow) {
  ListModel m;
  m.InsertColumn(0, u"종목명", ListModel::Align::kLeft, 60);
  m.InsertColumn(1, u"현재가", ListModel::Align::kRight, 60);
  // Keys for rows a to f; each row's user data points into this array, so a row's key travels with
  // its record.
  const int keys[] = {3, 1, 3, 2, 1, 3};
  for (int i = 0; i < 6; ++i) {
    m.InsertItem(i, std::u16string(1, u'a' + i));
    m.SetItemText(i, 1, std::u16string(1, u'0' + keys[i]));
    m.SetItemUserData(i, const_cast<int*>(&keys[i]));
    m.CacheTextWidth(i, 0, 10 + i);
  }
  m.SetCellColors(5, 1, Rgb(231, 17, 14));
  m.SetSelection(2);  // "c", key 3
  auto key = [&](int row) { return *static_cast<const int*>(m.GetItemUserData(row)); };
  // Keys are copied out first, so the comparison, given row indices as they were before the sort,
  // never reads the model while it is rearranged.
  std::vector<int> before(6);
  for (int i = 0; i < 6; ++i) before[i] = key(i);
  // A three-way comparison: -1, 0 or 1 as row a's key is less than, equal to or greater than row
  // b's. Keys 1: b, e; 2: d; 3: a, c, f, with ties in their old order, give bedacf.
  m.SortItems([&](int a, int b) { return (before[a] > before[b]) - (before[a] < before[b]); });
  std::u16string names, values;
  for (int i = 0; i < 6; ++i) {
    names += m.GetItemText(i, 0);
    values += m.GetItemText(i, 1);
    EXPECT_EQ(m.CachedTextWidth(i, 0), 10 + (names.back() - u'a')) << i;
  }
  EXPECT_EQ(names, u"bedacf");
  EXPECT_EQ(values, u"112333");
  EXPECT_EQ(m.GetSelection(), 4);
  EXPECT_EQ(m.GetItemText(m.GetSelection(), 0), u"c");
  ASSERT_NE(m.FindCellInfo(5, 1), nullptr);  // "f" stays last, with its red cell
  EXPECT_EQ(m.FindCellInfo(5, 1)->text, Rgb(231, 17, 14));
  EXPECT_EQ(m.RecordCount(), 6u);

  // Descending is the reversed comparison: ties still keep their order.
  for (int i = 0; i < 6; ++i) before[i] = key(i);
  // Swapping a and b makes it descending: from bedacf, keys 3: a, c, f, then d, then b, e, give
  // acfdbe, with c at row 1.
  m.SortItems([&](int a, int b) { return (before[b] > before[a]) - (before[b] < before[a]); });
  names.clear();
  for (int i = 0; i < 6; ++i) names += m.GetItemText(i, 0);
  EXPECT_EQ(names, u"acfdbe");
  EXPECT_EQ(m.GetSelection(), 1);
  // A comparison that finds every row equal moves nothing; nor does an
  // empty list mind.
  m.SortItems([](int, int) { return 0; });
  names.clear();
  for (int i = 0; i < 6; ++i) names += m.GetItemText(i, 0);
  EXPECT_EQ(names, u"acfdbe");
  ListModel empty;
  empty.SortItems([](int, int) { return 1; });
  EXPECT_EQ(empty.GetSelection(), -1);
}

// Deleting columns from a reordered, pinned list keeps every index,
// position, record and cell right.
TEST(ListColumnOrderTest, DeletingAColumnKeepsTheOthersInTheirPlaces) {
  ListModel m;
  for (int i = 0; i < 4; ++i) m.InsertColumn(i, std::u16string(1, u'a' + i), ListModel::Align::kLeft, 10 * (i + 1));
  m.InsertItem(0, u"x");
  for (int c = 1; c < 4; ++c) m.SetItemText(0, c, std::u16string(1, u'0' + c));
  m.SetColumnFixed(1);
  m.SetColumnFixed(3);
  m.SetCellColors(0, 2, Rgb(1, 2, 3));
  m.SetCellColors(0, 3, Rgb(4, 5, 6));
  ASSERT_TRUE(m.SetColumnOrder({2, 0, 3, 1}));
  EXPECT_FALSE(m.DeleteColumn(4));
  EXPECT_FALSE(m.DeleteColumn(-1));
  // After b goes, c and d become columns 1 and 2, and the order 2, 0, 3 renumbered reads 1, 0, 2;
  // texts, pins and cell records shift down with them.
  ASSERT_TRUE(m.DeleteColumn(1));  // "b", pinned, shown last
  EXPECT_EQ(m.GetColumnCount(), 3);
  EXPECT_EQ(m.GetColumnOrder(), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(m.GetColumn(1)->title, u"c");
  EXPECT_EQ(m.GetItemText(0, 1), u"2");
  EXPECT_EQ(m.GetItemText(0, 2), u"3");
  EXPECT_TRUE(m.CanResizeColumn(1));   // the pin went with "b"
  EXPECT_FALSE(m.CanResizeColumn(2));  // "d" keeps its own
  ASSERT_NE(m.FindCellInfo(0, 1), nullptr);
  EXPECT_EQ(m.FindCellInfo(0, 1)->text, Rgb(1, 2, 3));
  EXPECT_EQ(m.FindCellInfo(0, 2)->text, Rgb(4, 5, 6));
  // c, 30 wide, is shown first at 0, then a at 30; 10 + 30 + 40 = 80.
  EXPECT_EQ(m.ColumnLeft(1), 0);
  EXPECT_EQ(m.ColumnLeft(0), 30);
  EXPECT_EQ(m.TotalWidth(), 80);
  // From the last to the first, as a list is emptied; its rows stay.
  for (int c = m.GetColumnCount() - 1; c >= 0; --c) ASSERT_TRUE(m.DeleteColumn(c));
  EXPECT_EQ(m.GetColumnCount(), 0);
  EXPECT_TRUE(m.GetColumnOrder().empty());
  EXPECT_EQ(m.FindColumnInfo(0), nullptr);
  EXPECT_EQ(m.GetItemCount(), 1);
  m.InsertColumn(0, u"new", ListModel::Align::kLeft, 10);
  EXPECT_TRUE(m.CanResizeColumn(0));
  EXPECT_EQ(m.GetColumnOrder(), (std::vector<int>{0}));
}

TEST(ListRowsTest, OnlyTheRowsInTheWindowAreShown) {
  struct Case {
    int top, count, height;
    int first, last;
  } cases[] = {{0, 3000, 360, 0, 20}, {0, 3000, 361, 0, 21}, {2990, 3000, 360, 2990, 3000},
               {0, 5, 360, 0, 5},     {0, 0, 360, 0, 0},     {10, 3000, 0, 10, 10}};
  for (const auto& c : cases) {
    // Rows are 18 pixels high: a 360-pixel window shows 20 rows, 361 shows a 21st in part; last is
    // one past the final row, clamped to count, and a zero height shows none.
    const RowRange r = VisibleRows(c.top, c.count, 18, c.height);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
  }
  // A 20-row window from row 10: row 5, above it, becomes the top; row 35, below it, ends up last
  // with top 35 - 20 + 1 = 16; row 20, inside it, leaves the top at 10.
  EXPECT_EQ(TopRowToShow(10, 5, 20), 5);
  EXPECT_EQ(TopRowToShow(10, 35, 20), 16);
  EXPECT_EQ(TopRowToShow(10, 20, 20), 10);
}

TEST(MsgHookTest, TheLastHolderRemovesTheHookAndANewOneInstallsItAgain) {
  // The hook's count is static, so this expects no other CMsgHook alive when the test starts.
  EXPECT_FALSE(CMsgHook::IsInstalled());
  {
    CMsgHook list;
    EXPECT_TRUE(CMsgHook::IsInstalled());
    {
      CMsgHook searchBox;
      EXPECT_EQ(CMsgHook::References(), 2);
    }
    EXPECT_TRUE(CMsgHook::IsInstalled());
  }
  EXPECT_FALSE(CMsgHook::IsInstalled());
  CMsgHook again;
  EXPECT_TRUE(CMsgHook::IsInstalled());
}

}  // namespace
}  // namespace yul
