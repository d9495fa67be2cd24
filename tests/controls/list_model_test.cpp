#include "controls/list_model.h"

#include <gtest/gtest.h>

#include "controls/msg_hook.h"

namespace yul {
namespace {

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

TEST_F(ListModelTest, WithoutDefaultsAnUncolouredCellGetsTheDefaultDrawing) {
  list.defaultBack = kNoColor;
  list.defaultText = kNoColor;
  EXPECT_FALSE(list.ResolveCellColors(0, 0).set);
  list.SetCellColors(0, 1, Rgb(1, 2, 3));
  EXPECT_EQ(list.ResolveCellColors(0, 1).back, Rgb(255, 255, 255));  // the tick list's white
}

TEST_F(ListModelTest, DeletingRowDataOutsideTheRowsHasNoEffect) {
  for (int row = 0; row < 4; ++row) list.SetCellColors(row, 1, Rgb(244, 35, 6));
  ASSERT_EQ(list.RecordCount(), 4u);
  for (int row : {-1, 4, 5, 1 << 30}) {
    EXPECT_EQ(list.DeleteItemData(row), 0) << row;
    EXPECT_EQ(list.RecordCount(), 4u) << row;
  }
  EXPECT_EQ(list.DeleteItemData(3), 1);
  EXPECT_EQ(list.RecordCount(), 3u);
  EXPECT_EQ(list.GetItemData(3), nullptr);
  EXPECT_EQ(list.FindCellInfo(3, 1), nullptr);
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
  list.SetItemUserData(0, &a);
  list.InsertItem(0, u"09:00:10");
  EXPECT_EQ(list.GetItemUserData(1), &a);
  EXPECT_EQ(list.GetItemText(1, 0), u"09:00:00");
  EXPECT_EQ(list.GetItemText(0, 2), u"");
  EXPECT_EQ(list.InsertItem(99, u"end"), 5);
  list.SetSelection(2);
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
  EXPECT_EQ(list.TotalWidth(), 210);
  EXPECT_EQ(list.ColumnLeft(2), 140);
  EXPECT_EQ(list.ColumnAt(0), 0);
  EXPECT_EQ(list.ColumnAt(60), 1);
  EXPECT_EQ(list.ColumnAt(209), 2);
  EXPECT_EQ(list.ColumnAt(210), -1);
  EXPECT_EQ(list.ColumnAt(-1), -1);
}

TEST(ListRowsTest, OnlyTheRowsInTheWindowAreShown) {
  struct Case {
    int top, count, height;
    int first, last;
  } cases[] = {{0, 3000, 360, 0, 20}, {0, 3000, 361, 0, 21}, {2990, 3000, 360, 2990, 3000},
               {0, 5, 360, 0, 5},     {0, 0, 360, 0, 0},     {10, 3000, 0, 10, 10}};
  for (const auto& c : cases) {
    const RowRange r = VisibleRows(c.top, c.count, 18, c.height);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last);
  }
  EXPECT_EQ(TopRowToShow(10, 5, 20), 5);
  EXPECT_EQ(TopRowToShow(10, 35, 20), 16);
  EXPECT_EQ(TopRowToShow(10, 20, 20), 10);
}

TEST(MsgHookTest, TheLastHolderRemovesTheHookAndANewOneInstallsItAgain) {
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
