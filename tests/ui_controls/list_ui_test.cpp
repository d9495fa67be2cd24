/*
 * Drives the gallery's report list with simulated presses, drags, clicks and keys, then checks its
 * state, the events it sent and the pixels it drew. SetUp binds handlers on the list for
 * selection, click and double-click, and on the frame for header clicks, column-order changes and
 * width changes. Each handler appends to a vector, so a test acts and then compares these vectors.
 * Pixel checks read one screen grab through WindowPixel and compare colours by their Describe
 * strings. The geometry used throughout is column 0, pinned, at 110 wide and every other column at
 * 70, with the titles reached at client y 10.
 */
#include <wx/dcmemory.h>

#include "controls/msg_hook.h"
#include "session/window_messages.h"
#include "ui_controls/gallery_fixture.h"

namespace yul::test {
namespace {

class ListTest : public GalleryFixture {
 protected:
  void SetUp() override {
    GalleryFixture::SetUp();
    CListCtrlEx& list = gallery->report;
    // Each list handler calls Skip, so the event keeps propagating after it is recorded.
    list.Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { selected.push_back(e.GetIndex()); e.Skip(); });
    list.Bind(EVT_LISTEX_CLICK, [this](wxListEvent& e) { clicks.push_back(e.GetIndex()); e.Skip(); });
    list.Bind(EVT_LISTEX_DBLCLK, [this](wxListEvent& e) { doubleClicks.push_back(e.GetIndex()); e.Skip(); });
    // The header's events reach the frame, as they would reach a view.
    gallery->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { titleClicks.push_back(e.GetColumn()); });
    gallery->Bind(EVT_LISTEX_COLUMN_ORDER,
                  [this](wxListEvent& e) { orderChanges.push_back({e.GetColumn(), e.GetInt()}); });
    gallery->Bind(wxEVT_LIST_COL_END_DRAG,
                  [this](wxListEvent& e) { widthChanges.push_back({e.GetColumn(), e.GetInt()}); });
  }
  // Drags in the header of the report from one x to another, as a hand does.
  void DragTitle(int fromX, int toX) {
    CListCtrlEx& list = gallery->report;
    // Client y 10 lands in the header row; DragTo takes screen points, hence ClientToScreen on
    // both ends.
    user.Press(list, wxPoint(fromX, 10));
    user.DragTo(list.ClientToScreen(wxPoint(fromX, 10)), list.ClientToScreen(wxPoint(toX, 10)));
    user.Release();
  }
  // Returns 0..n-1, the column order before any move.
  static std::vector<int> Identity(int n) {
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    return order;
  }
  // Gives a point dx pixels right of the cell's left edge, at its vertical middle; dx 3 samples
  // just inside the left edge.
  wxPoint CellPoint(const CListCtrlEx& list, int row, int column, int dx = 20) {
    const wxRect r = list.GetCellRect(row, column);
    return {r.x + dx, r.y + r.height / 2};
  }
  std::vector<long> selected, clicks, doubleClicks;
  std::vector<int> titleClicks;
  std::vector<std::pair<int, int>> orderChanges, widthChanges;  // column and position / width
};

TEST_F(ListTest, CellsShowTheColoursOfTheCellRule) {
  CListCtrlEx& list = gallery->report;
  const wxImage screen = GrabScreen();
  // Reads each cell 3 pixels inside its left edge, where the tests expect only the background.
  auto back = [&](int row, int column) { return Describe(WindowPixel(screen, list, CellPoint(list, row, column, 3))); };
  EXPECT_EQ(back(0, 3), Describe(*wxWHITE));                     // defaults
  EXPECT_EQ(back(1, 3), Describe(wxColour(235, 240, 255)));      // the cell's own background
  EXPECT_EQ(back(1, 2), Describe(*wxWHITE));                     // text colour only: default background
  EXPECT_EQ(back(2, 5), Describe(wxColour(255, 240, 240)));      // the row's colour
  // Column 2 of row 1 draws its digits in red.
  int red = 0;
  // Scans the full width of column 2 and twelve rows around the middle (y - 9 runs from -6 to 5),
  // counting reddish pixels, since anti-aliased digits rarely hit pure red.
  for (int x = 0; x < list.GetColumnWidth(2); ++x)
    for (int y = 3; y < 15; ++y) {
      const wxColour c = WindowPixel(screen, list, CellPoint(list, 1, 2, x) + wxPoint(0, y - 9));
      red += c.Red() > 150 && c.Green() < 120 && c.Blue() < 120;
    }
  EXPECT_GT(red, 5);
}

TEST_F(ListTest, ClickSelectsTheRowAndTellsTheParent) {
  CListCtrlEx& list = gallery->report;
  user.Click(list, CellPoint(list, 5, 1));
  EXPECT_EQ(list.GetSelectedItem(), 5);
  EXPECT_EQ(selected, (std::vector<long>{5}));
  EXPECT_EQ(clicks, (std::vector<long>{5}));
  // Row 5's column 4 shows the selection colour, so the highlight spans the row, not only the
  // clicked column 1.
  EXPECT_EQ(Describe(WindowPixel(GrabScreen(), list, CellPoint(list, 5, 4, 3))), Describe(wxColour(51, 153, 255)));
  user.Key(WXK_DOWN);
  EXPECT_EQ(list.GetSelectedItem(), 6);
  user.Key(WXK_END);
  // End goes to the last of the 3000 rows and scrolls so it sits on the last line of the page.
  EXPECT_EQ(list.GetSelectedItem(), 2999);
  EXPECT_EQ(list.GetTopIndex(), 3000 - list.GetCountPerPage());
  // Delete leaves the row count unchanged.
  user.Key(WXK_DELETE);
  EXPECT_EQ(list.GetItemCount(), 3000);
}

TEST_F(ListTest, PinnedColumnRefusesResizingOthersResize) {
  CListCtrlEx& list = gallery->report;
  // The divider is the last pixel of column 0, x 109; the pinned column keeps 110 after a 60-pixel
  // drag.
  const int divider0 = list.GetColumnWidth(0) - 1;
  user.Press(list, wxPoint(divider0, 10));
  user.DragTo(list.ClientToScreen(wxPoint(divider0, 10)), list.ClientToScreen(wxPoint(divider0 + 60, 10)));
  user.Release();
  EXPECT_EQ(list.GetColumnWidth(0), 110);

  // Column 1's divider is at 110 + 70 - 1 = 179; a 40-pixel drag takes it from 70 to 110.
  const int divider1 = list.GetColumnWidth(0) + list.GetColumnWidth(1) - 1;
  user.Press(list, wxPoint(divider1, 10));
  user.DragTo(list.ClientToScreen(wxPoint(divider1, 10)), list.ClientToScreen(wxPoint(divider1 + 40, 10)));
  user.Release();
  EXPECT_EQ(list.GetColumnWidth(1), 110);

  // A click on a title sorts nothing.
  user.Click(list, wxPoint(40, 10));
  // The rows keep their order and nothing was selected, so the title click neither sorted nor
  // selected.
  EXPECT_EQ(list.GetItemText(0, 0), u"삼성전자");
  EXPECT_EQ(list.GetItemText(1, 0), u"카카오게임즈");
  EXPECT_TRUE(selected.empty());
}

// Column 0 (110 wide) is pinned, the others are 70 wide.
TEST_F(ListTest, DraggingATitleReordersTheColumnsAndTellsTheParent) {
  CListCtrlEx& list = gallery->report;
  // From x 285, the middle of column 3 (250..320), to x 145, the middle of column 1 (110..180);
  // the expected order is 0, 3, 1, 2, 4, ..., 11.
  DragTitle(110 + 2 * 70 + 35, 110 + 35);  // column 3 onto column 1
  std::vector<int> order = Identity(12);
  order.erase(order.begin() + 3);
  order.insert(order.begin() + 1, 3);
  EXPECT_EQ(list.GetColumnOrder(), order);
  // There is one order change, column 3 to position 1, and the drag counts as neither a title
  // click nor a row selection.
  EXPECT_EQ(orderChanges, (std::vector<std::pair<int, int>>{{3, 1}}));
  EXPECT_TRUE(titleClicks.empty());
  EXPECT_TRUE(selected.empty());
  // The cells follow: row 1's column 3 (its own background) now stands
  // where column 1 stood, column 2 (text colour only) one place right.
  EXPECT_EQ(list.GetCellRect(1, 3).x, 110);
  // Column 2 now stands third: 110 + 70 + 70 = 250.
  EXPECT_EQ(list.GetCellRect(1, 2).x, 250);
  const wxImage screen = GrabScreen();
  EXPECT_EQ(Describe(WindowPixel(screen, list, CellPoint(list, 1, 3, 3))), Describe(wxColour(235, 240, 255)));
  // x 113 falls inside the moved column 3, and x 183 falls inside column 1 at 180..250, which is
  // white in row 1.
  EXPECT_EQ(Describe(WindowPixel(screen, list, wxPoint(113, CellPoint(list, 1, 3).y))),
            Describe(wxColour(235, 240, 255)));
  EXPECT_EQ(Describe(WindowPixel(screen, list, wxPoint(183, CellPoint(list, 1, 3).y))), Describe(*wxWHITE));
  // Hit tests at x 150, in a row and in the header, both name the column by its index, not its
  // position.
  EXPECT_EQ(list.HitTestColumn(wxPoint(150, CellPoint(list, 4, 3).y)), 3);
  EXPECT_EQ(list.HitTestColumn(wxPoint(150, 10)), 3);
  SaveScreenshot(list, "list_reordered.png");

  // The divider at the moved column's right edge now sizes that column.
  user.Press(list, wxPoint(179, 10));
  user.DragTo(list.ClientToScreen(wxPoint(179, 10)), list.ClientToScreen(wxPoint(209, 10)));
  user.Release();
  EXPECT_EQ(list.GetColumnWidth(3), 100);
  EXPECT_EQ(list.GetColumnWidth(1), 70);
  EXPECT_EQ(widthChanges, (std::vector<std::pair<int, int>>{{3, 100}}));

  // Back to the right: dropped on the title of column 2.
  DragTitle(110 + 50, 110 + 100 + 70 + 10);
  EXPECT_EQ(list.GetColumnOrder(), Identity(12));
  ASSERT_EQ(orderChanges.size(), 2u);
  EXPECT_EQ(orderChanges[1], std::make_pair(3, 3));
}

// A pin holds a column's width, not its place: its title is dragged and
// dropped onto like any other.
TEST_F(ListTest, APinnedColumnMovesAndTakesADropButKeepsItsWidth) {
  CListCtrlEx& list = gallery->report;
  // x 215 is the middle of column 2 (180..250), and x 40 lies in the pinned column 0. Column 2
  // moves to position 0, so column 0 starts at 70.
  DragTitle(110 + 70 + 35, 40);  // column 2 onto the pinned column 0
  std::vector<int> order = Identity(12);
  order.erase(order.begin() + 2);
  order.insert(order.begin(), 2);
  EXPECT_EQ(list.GetColumnOrder(), order);
  EXPECT_EQ(list.GetCellRect(0, 0).x, 70);
  // The pinned column 0, now at 70..180, onto column 4 (at 320..390).
  DragTitle(70 + 40, 320 + 35);
  // The order before this drag is 2 at 0..70, 0 at 70..180, then 1, 3, and 4 at 320..390. Column 0
  // goes to position 4 and columns 1, 3 and 4 shift one place left.
  order = {2, 1, 3, 4, 0, 5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(list.GetColumnOrder(), order);
  EXPECT_EQ(orderChanges, (std::vector<std::pair<int, int>>{{2, 0}, {0, 4}}));
  EXPECT_TRUE(titleClicks.empty()) << "released over another title: no click";
  // Four 70-wide columns now precede column 0, so it starts at 280.
  EXPECT_EQ(list.GetCellRect(0, 0).x, 70 + 3 * 70);
  // Its divider still refuses a drag.
  const int right = list.GetCellRect(0, 0).GetRight();
  user.Press(list, wxPoint(right, 10));
  user.DragTo(list.ClientToScreen(wxPoint(right, 10)), list.ClientToScreen(wxPoint(right + 40, 10)));
  user.Release();
  EXPECT_EQ(list.GetColumnWidth(0), 110);
  EXPECT_TRUE(widthChanges.empty());
}

TEST_F(ListTest, ATitleClickReachesTheParentWithItsColumn) {
  CListCtrlEx& list = gallery->report;
  // x 215 is the middle of column 2's title.
  user.Click(list, wxPoint(110 + 70 + 35, 10));
  EXPECT_EQ(titleClicks, (std::vector<int>{2}));
  // A pinned title is clicked like any other; a press that wanders off
  // the title is no click.
  user.Click(list, wxPoint(40, 10));
  EXPECT_EQ(titleClicks, (std::vector<int>{2, 0}));
  // The press starts on the pinned title but is released 70 pixels down over the rows, which adds
  // no click.
  user.Press(list, wxPoint(40, 10));
  user.DragTo(list.ClientToScreen(wxPoint(40, 10)), list.ClientToScreen(wxPoint(40, 80)));
  user.Release();
  EXPECT_EQ(titleClicks.size(), 2u);
  // The owner's order: the click names the column shown there.
  std::vector<int> order = Identity(12);
  // Position 1 now shows column 5, so the click at x 145 reports 5.
  std::swap(order[1], order[5]);
  ASSERT_TRUE(list.SetColumnOrder(order));
  EXPECT_TRUE(orderChanges.empty()) << "the owner's own change is not reported";
  user.Click(list, wxPoint(110 + 35, 10));
  EXPECT_EQ(titleClicks.back(), 5);
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(widthChanges.empty());
}

TEST_F(ListTest, ADragOnAPinnedDividerDoesNothing) {
  CListCtrlEx& list = gallery->report;
  // x 108 and 109 are the last pixels of column 0, and x 111 is just inside column 1; none of the
  // three drags resizes, reorders or clicks.
  for (int x : {108, 109, 111}) {
    user.Press(list, wxPoint(x, 10));
    user.DragTo(list.ClientToScreen(wxPoint(x, 10)), list.ClientToScreen(wxPoint(x + 60, 10)));
    user.Release();
  }
  EXPECT_EQ(list.GetColumnWidth(0), 110);
  EXPECT_EQ(list.GetColumnWidth(1), 70);
  EXPECT_EQ(list.GetColumnOrder(), Identity(12));
  EXPECT_TRUE(widthChanges.empty());
  EXPECT_TRUE(orderChanges.empty());
  EXPECT_TRUE(titleClicks.empty());
}

TEST_F(ListTest, DoubleClickScrollsTheCellFullyIntoView) {
  CListCtrlEx& list = gallery->report;
  const int width = list.GetClientSize().x;
  // Column 8 reaches past the right edge.
  int column = 0;
  while (list.GetCellRect(0, column).GetRight() < width) ++column;
  // The column found is the first whose right edge reaches the client width. Its left edge must
  // lie at least 10 pixels inside, so the double-click at width - 5 lands on it.
  ASSERT_LT(list.GetCellRect(0, column).x, width - 10);
  user.DoubleClick(list, wxPoint(width - 5, list.GetCellRect(3, column).y + 5));
  EXPECT_EQ(doubleClicks, (std::vector<long>{3}));
  // The list scrolls horizontally until the cell's right edge is within the client area.
  EXPECT_GT(list.GetScrollX(), 0);
  EXPECT_LE(list.GetCellRect(3, column).GetRight(), width - 1);
}

TEST_F(ListTest, TabScrollsToTheLastCellShiftTabToTheFirst) {
  CListCtrlEx& list = gallery->report;
  list.SetFocus();
  user.Settle();
  // Tab goes to the last row and scrolls right; Shift+Tab returns to row 0 and horizontal offset
  // 0.
  user.Key(WXK_TAB);
  EXPECT_EQ(list.GetTopIndex(), 3000 - list.GetCountPerPage());
  EXPECT_GT(list.GetScrollX(), 0);
  list.SetFocus();
  user.Settle();
  user.Key(WXK_TAB, wxMOD_SHIFT);
  EXPECT_EQ(list.GetTopIndex(), 0);
  EXPECT_EQ(list.GetScrollX(), 0);
}

// A list that counts the rows it paints.
class CountingList : public CListCtrlEx {
 public:
  int painted = 0;

 protected:
  // Counts each row drawn, then draws it as the base list does.
  void DrawItem(wxDC& dc, int row, const wxRect& rect) override {
    ++painted;
    CListCtrlEx::DrawItem(dc, row, rect);
  }
};

TEST_F(ListTest, OnlyVisibleRowsArePainted) {
  auto* list = new CountingList;
  // This list is separate from the gallery's, 180 tall, and gets 12 columns 60 wide and 3000
  // identical rows.
  list->Create(gallery, 1, wxRect(10, 600, 400, 180));
  for (int c = 0; c < 12; ++c) list->InsertColumn(c, u"열", CListCtrlEx::Align::kRight, 60);
  for (int r = 0; r < 3000; ++r) list->InsertItem(r, u"12,345");
  // After a 50 ms pump the list is painted directly into a memory bitmap.
  PumpFor(std::chrono::milliseconds(50));
  const wxSize client = list->GetClientSize();
  wxBitmap bitmap(client.x, client.y, 24);
  wxMemoryDC dc(bitmap);
  list->painted = 0;
  list->PaintTo(dc, wxRect(client));
  // Counts the rows that fit below the header, rounded up to include a partly shown last row. For
  // example, 160 pixels under the header with rows 18 high give (160 + 17) / 18 = 9.
  const int page = (client.y - CListCtrlEx::kHeaderHeight + list->GetRowHeight() - 1) / list->GetRowHeight();
  EXPECT_EQ(list->painted, page);
  list->painted = 0;
  // A clip of row 4's rectangle paints that row alone.
  list->PaintTo(dc, list->GetItemRect(4).Intersect(wxRect(client)));
  EXPECT_EQ(list->painted, 1);
}

TEST_F(ListTest, EndEditPassesThroughAndTheHookFollowsTheLists) {
  CListCtrlEx* list = new CListCtrlEx;
  list->Create(gallery, 1, wxRect(10, 600, 100, 100));
  WindowMessage endEdit(UM_END_EDIT, 0, 0);
  list->OnMessage(endEdit);  // takes and releases its lock
  // The hook is installed while a list exists; destroying this list drops one reference once the
  // pending destruction is pumped.
  EXPECT_TRUE(CMsgHook::IsInstalled());
  const int before = CMsgHook::References();
  list->Destroy();
  PumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(CMsgHook::References(), before - 1);
}

}  // namespace
}  // namespace yul::test
