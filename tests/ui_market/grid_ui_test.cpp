/*
 * Tests the scan grid as a user meets it: header drags and clicks, row clicks and what it draws.
 * SetUp builds a CDataManager over a temporary directory, with its messages going to a
 * MessageRecorder, and creates the grid in a frame with kind 3004's layout. It then adds five
 * records to the scan results, four of them also to the stock master, and fills one row per
 * record, each row's user data pointing at its record. The grid writes a layout file about a
 * second after the last change, so tests wait for it. Stock selections reach the recorder as
 * UM_SELECT_STOCK posts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/frame.h>

#include "market/badge_images.h"
#include "market/kj_list_ctrl.h"
#include "market/model/grid_column.h"
#include "market/model/grid_layout_file.h"
#include "market/model/grid_row.h"
#include "market/model/grid_title.h"
#include "market_model/grid_record_support.h"
#include "platform/core/text.h"
#include "platform/core/utf16_file.h"
#include "platform/ui/wx_event_loop.h"
#include "session/data_manager.h"
#include "session/window_messages.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "ui_support/screen.h"

namespace yul::test {
namespace {

// This handle stands as the top bar, and selection posts must target it.
constexpr WindowHandle kTopBar = 77;
constexpr std::int32_t kKind = 3004;
// Columns of kind 3004's default layout.
constexpr int kCode = 0, kName = 1, kNear = 2, kAsk = 3, kPrice = 4, kCapture = 5, kRate = 6, kStrength = 9;

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dm = std::make_unique<CDataManager>(dir.path());
    dm->SetPoster(&recorder);
    dm->SetTopBar(kTopBar);
    frame = new wxFrame(nullptr, wxID_ANY, "grid", wxPoint(20, 20), wxSize(900, 420));
    grid = new CKJListCtrl;
    // The grid gets id 127 and an 880 by 380 rectangle inside the 900 by 420 frame, and takes the
    // event loop and the data manager.
    ASSERT_TRUE(grid->Create(frame, 127, wxRect(0, 0, 880, 380), loop, *dm));
    grid->SetBadgeImages(LoadBadgeImages());
    grid->LoadColumns(kKind);
    AddRecords();
    Fill();
    frame->Show();
    frame->Raise();
    // Waits until the frame is on screen, then 150 ms more, before any pixel is read.
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(std::chrono::milliseconds(150));
  }
  void TearDown() override {
    // Detach runs before the frame is destroyed, and the pump lets the destruction run.
    grid->Detach();
    frame->Destroy();
    PumpFor(std::chrono::milliseconds(30));
  }

  // Near its capture price (badge 임박), ask-heavy (badge 뮤켄), and one
  // stock the master does not know.
  void AddRecords() {
    // Prices sit near or far from their capture price. Ask and bid totals decide the ask-heavy
    // badge: 3000 against 1000 gets it, 2000 against 1000 does not.
    struct R {
      const char16_t* code;
      const char16_t* name;
      std::int32_t price, capture, sign, change;
      double rate;
      std::int32_t ask, bid;
      bool inMaster;
    } rows[] = {
        {u"005930", u"삼성전자", 71200, 71000, 2, 500, 0.71, 2000, 1000, true},
        {u"035720", u"카카오", 50000, 40000, 5, 300, -0.6, 3000, 1000, true},
        {u"999999", u"없는종목", 9000, 9500, 3, 0, 0.0, 100, 100, false},
        {u"000660", u"SK하이닉스", 130000, 120000, 2, 1500, 1.17, 100, 300, true},
        {u"068270", u"셀트리온", 180000, 170000, 5, 2000, -1.1, 500, 900, true},
    };
    // Records go in under the dispatch mutex, which is also taken whenever the tests read or
    // change records.
    CMyLock lock(dm->DispatchMutex());
    for (const R& r : rows) {
      RecordFields f;
      f.code = r.code;
      f.name = r.name;
      f.price = r.price;
      f.capture = r.capture;
      f.sign = r.sign;
      f.change = r.change;
      f.rate = r.rate;
      f.totalAsk = r.ask;
      f.totalBid = r.bid;
      std::shared_ptr<CKJData> record = MakeRecord(f);
      // records keeps raw pointers in insertion order; the shared pointers stored in the scan
      // results keep the records alive.
      records.push_back(record.get());
      dm->ScanResultsLocked().emplace(std::u16string(r.code), record);
      // Only codes marked inMaster get a master entry, so 999999 can be selected but posts
      // nothing.
      if (r.inMaster) {
        dm->StockMasterLocked().emplace(
            std::u16string(r.code), std::make_unique<Packet>(u"<PKT><GBN>3002</GBN><SHCODE>" + std::u16string(r.code) +
                                                             u"</SHCODE><HNAME>" + r.name + u"</HNAME></PKT>"));
      }
    }
  }
  // As the view refills: rows under the dispatch mutex, in its order.
  void Fill() {
    CMyLock lock(dm->DispatchMutex());
    grid->DeleteAllItems();
    for (CKJData* r : records) {
      // Each row is appended at the current end with empty text and tied to its record through
      // user data.
      const int row = grid->InsertItem(grid->GetItemCount(), u"");
      grid->SetItemUserData(row, r);
    }
  }
  // Gives the screen x of a title's middle: the column's left in the model, less the horizontal
  // scroll, plus half its width.
  int TitleX(int column) const { return grid->GetModel().ColumnLeft(column) - grid->GetScrollX() + grid->GetColumnWidth(column) / 2; }
  wxPoint CellPoint(int row, int column, int dx = 2, int dy = 2) const {
    const wxRect r = grid->GetCellRect(row, column);
    return {r.x + dx, r.y + dy};
  }
  wxColour Pixel(const wxImage& screen, const wxPoint& p) const { return WindowPixel(screen, *grid, p); }
  void DragTitle(int fromX, int toX) {
    user.Press(*grid, wxPoint(fromX, 10));
    user.DragTo(grid->ClientToScreen(wxPoint(fromX, 10)), grid->ClientToScreen(wxPoint(toX, 10)));
    user.Release();
  }
  std::vector<std::int32_t> Prices() const {
    std::vector<std::int32_t> out;
    for (int row = 0; row < grid->GetItemCount(); ++row)
      out.push_back(static_cast<CKJData*>(grid->GetItemUserData(row))->quote->price);
    return out;
  }
  std::vector<const MessageRecorder::Got*> Selections() const {
    std::vector<const MessageRecorder::Got*> out;
    for (const auto& g : recorder.got) {
      // Keeps only stock selections and ignores other posts.
      if (g.code == UM_SELECT_STOCK) out.push_back(&g);
    }
    return out;
  }
  // Dark pixels of the sort arrow inside a title cell.
  int ArrowPixels(const wxImage& screen, int column) const {
    // Looks for the arrow in the 14 pixels left of the title's right edge, rows 3 to 16, counting
    // only exact (90, 90, 90).
    const int right = grid->GetModel().ColumnLeft(column) + grid->GetColumnWidth(column) - 1;
    int dark = 0;
    for (int x = right - 14; x < right; ++x)
      for (int y = 3; y < 17; ++y) dark += Pixel(screen, {x, y}) == wxColour(90, 90, 90);
    return dark;
  }
  // Rows of the arrow from its widest line: the line above (ascending,
  // pointing up) or below (descending) it has pixels.
  bool ArrowPointsUp(const wxImage& screen, int column) const {
    const int right = grid->GetModel().ColumnLeft(column) + grid->GetColumnWidth(column) - 1;
    int widest = -1, widestCount = 0;
    std::vector<int> counts(20, 0);
    // The first row with the highest count is taken as the widest.
    for (int y = 0; y < 20; ++y) {
      for (int x = right - 14; x < right; ++x) counts[y] += Pixel(screen, {x, y}) == wxColour(90, 90, 90);
      if (counts[y] > widestCount) {
        widestCount = counts[y];
        widest = y;
      }
    }
    // An up arrow widens downward, so the row above its widest row has pixels; a down arrow has
    // nothing above its widest row. No arrow, or a widest row of 0, gives false.
    return widest > 0 && counts[widest - 1] > 0;
  }

  TempDir dir;
  WxEventLoop loop;
  MessageRecorder recorder;
  std::unique_ptr<CDataManager> dm;
  std::vector<CKJData*> records;
  wxFrame* frame = nullptr;
  CKJListCtrl* grid = nullptr;
  User user;
};

TEST_F(GridTest, DraggingPriceToTheFrontIsSavedASecondLaterAndLoadsFirst) {
  // This is the layout file path for kind 3004 under the temporary directory.
  const std::filesystem::path file = GridLayoutFile::PathOf(dir.path(), 0, kKind);
  EXPECT_EQ(grid->GetColumnCount(), 10);
  EXPECT_EQ(grid->GetColumnWidth(kName), 100);
  // Drags from the middle of the 현재가 title to x 10, inside the first title.
  DragTitle(TitleX(kPrice), 10);
  ASSERT_EQ(grid->ColumnAtPosition(0), kPrice);
  // The others shift one place right, the pinned badge columns too.
  EXPECT_EQ(grid->GetColumnPosition(kCode), 1);
  EXPECT_EQ(grid->GetColumnPosition(kName), 2);
  EXPECT_EQ(grid->GetColumnPosition(kNear), 3);
  EXPECT_EQ(grid->GetColumnPosition(kAsk), 4);
  EXPECT_FALSE(std::filesystem::exists(file)) << "saved only a second after the last change";
  // The file is not written at once; PumpUntil allows up to 3 s for the delayed save.
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(file); }, std::chrono::milliseconds(3000)));
  const auto lines = ReadTextLines(file);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 10u);
  // The file has one line per column in column index order, and 현재가 now has IORDER 0 and width 80.
  EXPECT_EQ((*lines)[kPrice],
            u"<PKT><GBN>0</GBN><TXT>현재가</TXT><ALIGN>2</ALIGN><FIXED>0</FIXED><WIDTH>80</WIDTH><IORDER>0</IORDER></PKT>");
  EXPECT_NE((*lines)[kCode].find(u"<TXT>종목코드</TXT>"), std::u16string::npos) << "lines in column index order";
  // An ordinary header move: every column before 현재가 one place on.
  for (const auto& [column, order] :
       std::initializer_list<std::pair<int, int>>{{kCode, 1}, {kName, 2}, {kNear, 3}, {kAsk, 4}, {kCapture, 5}}) {
    // Each column that stood before 현재가 moves one position on, for example 종목코드 from 0 to 1.
    EXPECT_NE((*lines)[column].find(u"<IORDER>" + AsciiToUtf16(std::to_string(order)) + u"</IORDER>"),
              std::u16string::npos)
        << Utf16ToUtf8((*lines)[column]);
  }

  // The next load of the kind shows it first again; another kind has its
  // own default.
  grid->LoadColumns(3007);
  EXPECT_EQ(grid->GetColumnCount(), 8);
  EXPECT_EQ(grid->ColumnAtPosition(0), kCode);
  grid->LoadColumns(kKind);
  EXPECT_EQ(grid->ColumnAtPosition(0), kPrice);
  EXPECT_EQ(grid->GetModel().GetColumn(kPrice)->title, u"현재가");
  // Header drags and the save post nothing to the recorder.
  EXPECT_TRUE(recorder.got.empty()) << "header work selects no stock";
}

// The width the pointer gives a column reaches the layout file through the
// grid's own save, a second after the drag.
TEST_F(GridTest, ADividerDraggedWithThePointerIsSavedASecondLater) {
  const std::filesystem::path file = GridLayoutFile::PathOf(dir.path(), 0, kKind);
  // This is the right edge of the 종목명 column, which starts 100 wide.
  const int nameRight = grid->GetModel().ColumnLeft(kName) + grid->GetColumnWidth(kName) - 1;
  user.Press(*grid, wxPoint(nameRight, 10));
  user.DragTo(grid->ClientToScreen(wxPoint(nameRight, 10)), grid->ClientToScreen(wxPoint(nameRight + 30, 10)));
  user.Release();
  ASSERT_EQ(grid->GetColumnWidth(kName), 130);
  EXPECT_FALSE(std::filesystem::exists(file)) << "saved only a second after the last change";
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(file); }, std::chrono::milliseconds(3000)));
  const auto lines = ReadTextLines(file);
  ASSERT_TRUE(lines.has_value());
  ASSERT_EQ(lines->size(), 10u);
  EXPECT_EQ((*lines)[kName],
            u"<PKT><GBN>0</GBN><TXT>종목명</TXT><ALIGN>2</ALIGN><FIXED>0</FIXED><WIDTH>130</WIDTH><IORDER>1</IORDER></PKT>");
  // Columns left alone keep their width in the file, 60 for 종목코드.
  EXPECT_NE((*lines)[kCode].find(u"<WIDTH>60</WIDTH>"), std::u16string::npos) << Utf16ToUtf8((*lines)[kCode]);
  // The next load of the kind has the dragged width.
  grid->LoadColumns(3007);
  // Loading another kind and then this one reads the saved width back from the file.
  grid->LoadColumns(kKind);
  EXPECT_EQ(grid->GetColumnWidth(kName), 130);
}

TEST_F(GridTest, AFixedColumnKeepsItsWidthAndClicksCycleArrowShadeAndOrder) {
  const int nearRight = grid->GetModel().ColumnLeft(kNear) + grid->GetColumnWidth(kNear) - 1;
  user.Press(*grid, wxPoint(nearRight, 10));
  user.DragTo(grid->ClientToScreen(wxPoint(nearRight, 10)), grid->ClientToScreen(wxPoint(nearRight + 40, 10)));
  user.Release();
  // The fixed column keeps its 35 after a 40-pixel drag on its divider.
  EXPECT_EQ(grid->GetColumnWidth(kNear), 35);
  const int nameRight = grid->GetModel().ColumnLeft(kName) + grid->GetColumnWidth(kName) - 1;
  user.Press(*grid, wxPoint(nameRight, 10));
  user.DragTo(grid->ClientToScreen(wxPoint(nameRight, 10)), grid->ClientToScreen(wxPoint(nameRight + 30, 10)));
  user.Release();
  EXPECT_EQ(grid->GetColumnWidth(kName), 130);

  // This is the order Fill inserted the records in.
  const std::vector<std::int32_t> loaded = {71200, 50000, 9000, 130000, 180000};
  ASSERT_EQ(Prices(), loaded);
  wxImage screen = GrabScreen();
  EXPECT_EQ(ArrowPixels(screen, kPrice), 0);
  // Row 2 (sign 3) has no text near its left edge in 현재가 (right aligned).
  EXPECT_EQ(Describe(Pixel(screen, CellPoint(2, kPrice))), Describe(*wxWHITE));

  // The first click on a title sorts ascending (direction 1), draws an up arrow and shades the
  // sorted column's cells with sortedColour.
  user.Click(*grid, wxPoint(TitleX(kPrice), 10));
  EXPECT_EQ(grid->SortedColumn(), kPrice);
  EXPECT_EQ(grid->SortDirection(), 1);
  EXPECT_EQ(Prices(), (std::vector<std::int32_t>{9000, 50000, 71200, 130000, 180000}));
  screen = GrabScreen();
  EXPECT_GT(ArrowPixels(screen, kPrice), 8);
  EXPECT_TRUE(ArrowPointsUp(screen, kPrice));
  EXPECT_EQ(Describe(Pixel(screen, CellPoint(1, kPrice))), Describe(CKJListCtrl::sortedColour));
  EXPECT_EQ(Describe(Pixel(screen, CellPoint(1, kCapture))), Describe(*wxWHITE));

  // The second click sorts descending (direction -1) with the arrow pointing down.
  user.Click(*grid, wxPoint(TitleX(kPrice), 10));
  EXPECT_EQ(grid->SortDirection(), -1);
  EXPECT_EQ(Prices(), (std::vector<std::int32_t>{180000, 130000, 71200, 50000, 9000}));
  screen = GrabScreen();
  EXPECT_GT(ArrowPixels(screen, kPrice), 8);
  EXPECT_FALSE(ArrowPointsUp(screen, kPrice));

  // Third click: no sort, no arrow, no shade, the rows as they were left.
  user.Click(*grid, wxPoint(TitleX(kPrice), 10));
  EXPECT_EQ(grid->SortedColumn(), -1);
  // The third click clears the sort but leaves the rows in the descending order reached, not the
  // order Fill gave.
  EXPECT_EQ(Prices(), (std::vector<std::int32_t>{180000, 130000, 71200, 50000, 9000}));
  screen = GrabScreen();
  EXPECT_EQ(ArrowPixels(screen, kPrice), 0);
  EXPECT_EQ(Describe(Pixel(screen, CellPoint(1, kPrice))), Describe(*wxWHITE));

  // 현재가 ascending, then 등락률: the rate sorts, the mark moves.
  user.Click(*grid, wxPoint(TitleX(kPrice), 10));
  // A click on another column moves the sort there, ascending by rate: -1.1, -0.6, 0.0, 0.71,
  // 1.17, which is 180000, 50000, 9000, 71200, 130000.
  user.Click(*grid, wxPoint(TitleX(kRate), 10));
  EXPECT_EQ(grid->SortedColumn(), kRate);
  EXPECT_EQ(Prices(), (std::vector<std::int32_t>{180000, 50000, 9000, 71200, 130000}));
  screen = GrabScreen();
  EXPECT_EQ(ArrowPixels(screen, kPrice), 0);
  EXPECT_GT(ArrowPixels(screen, kRate), 8);
  EXPECT_EQ(Describe(Pixel(screen, CellPoint(1, kPrice))), Describe(*wxWHITE));
  EXPECT_EQ(Describe(Pixel(screen, CellPoint(1, kRate))), Describe(CKJListCtrl::sortedColour));

  // A refill loads the layout again: it starts unsorted.
  grid->SaveColumns();
  Fill();
  grid->LoadColumns(kKind);
  PumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(grid->SortedColumn(), -1);
  EXPECT_EQ(grid->GetColumnWidth(kName), 130) << "the saved width";
  EXPECT_EQ(Prices(), loaded);
  screen = GrabScreen();
  EXPECT_EQ(ArrowPixels(screen, kRate), 0);
  EXPECT_EQ(Describe(Pixel(screen, CellPoint(1, kRate))), Describe(*wxWHITE));
  EXPECT_TRUE(recorder.got.empty());
}

// The 매수강도 header sorts the rows by the quotients their cells show,
// those that show "-" at the small end: two clicks give them descending.
TEST_F(GridTest, TheBuyingStrengthSortsAsItsCellsRead) {
  {
    // These are buy and sell volumes per record. 12614 against 10000 shows 126.14, and the third
    // record, with sell 0, shows "-".
    const std::pair<std::int32_t, std::int32_t> volumes[] = {
        {12614, 10000}, {26878, 10000}, {5, 0}, {17505, 10000}, {20495, 10000}};
    CMyLock lock(dm->DispatchMutex());
    for (std::size_t i = 0; i < records.size(); ++i) {
      records[i]->quote->buyVolume = volumes[i].first;
      records[i]->quote->sellVolume = volumes[i].second;
    }
  }
  const auto shown = [&] {
    std::vector<std::u16string> out;
    CMyLock lock(dm->DispatchMutex());
    for (int row = 0; row < grid->GetItemCount(); ++row) {
      auto* record = static_cast<CKJData*>(grid->GetItemUserData(row));
      // Each row's text is built the way a 매수강도 cell is, from a copy of its record taken under the
      // lock.
      out.push_back(MakeGridCell(FindGridTitle(u"매수강도"), GridRow::Copy(*record)).text);
    }
    return out;
  };
  user.Click(*grid, wxPoint(TitleX(kStrength), 10));
  ASSERT_EQ(grid->SortedColumn(), kStrength);
  // Ascending puts "-" first, below every quotient.
  EXPECT_EQ(shown(), (std::vector<std::u16string>{u"-", u"126.14", u"175.05", u"204.95", u"268.78"}));
  user.Click(*grid, wxPoint(TitleX(kStrength), 10));
  ASSERT_EQ(grid->SortDirection(), -1);
  EXPECT_EQ(shown(), (std::vector<std::u16string>{u"268.78", u"204.95", u"175.05", u"126.14", u"-"}));
}

TEST_F(GridTest, ARowClickPostsTheStockWithTheKind) {
  // A row not yet selected: the selection change and the click.
  user.Click(*grid, CellPoint(0, kName, 20, 8));
  auto posts = Selections();
  ASSERT_EQ(posts.size(), 2u);
  for (const auto* g : posts) {
    // Each post goes to the top bar, with the kind in lParam and the packet's address in wParam.
    EXPECT_EQ(g->target, kTopBar);
    EXPECT_EQ(g->lParam, kKind);
    ASSERT_NE(g->packet, nullptr);
    EXPECT_EQ(g->packet->GetValue(u"SHCODE"), u"005930");
    EXPECT_EQ(g->wParam, reinterpret_cast<std::uintptr_t>(g->packet)) << "the message owns its copy";
  }
  {
    CMyLock lock(dm->DispatchMutex());
    // The posted packet is not the master's entry itself.
    EXPECT_NE(posts[0]->packet, dm->FindMasterEntryLocked(u"005930"));
  }
  // The selected row again: the click only.
  user.Click(*grid, CellPoint(0, kPrice, 20, 8));
  // Row 0 is already selected, so only the click posts.
  EXPECT_EQ(Selections().size(), 3u);
  // A stock the master does not know: nothing; nor a right click, nor a
  // click below the rows.
  user.Click(*grid, CellPoint(2, kName, 20, 8));
  EXPECT_EQ(grid->GetSelectedItem(), 2);
  EXPECT_EQ(Selections().size(), 3u);
  // The right click is sent through wxUIActionSimulator directly.
  wxUIActionSimulator sim;
  sim.MouseMove(grid->ClientToScreen(CellPoint(3, kName, 20, 8)));
  sim.MouseClick(wxMOUSE_BTN_RIGHT);
  user.Settle();
  EXPECT_EQ(Selections().size(), 3u);
  // Clicks 30 pixels above the bottom of the client area, below the five rows.
  user.Click(*grid, wxPoint(40, grid->GetClientSize().y - 30));
  EXPECT_EQ(Selections().size(), 3u);
  // A record that is no longer valid posts nothing either.
  {
    CMyLock lock(dm->DispatchMutex());
    // Record 3 is marked invalid under the lock, so a click on its row posts nothing.
    records[3]->valid = 0;
  }
  user.Click(*grid, CellPoint(3, kName, 20, 8));
  EXPECT_EQ(Selections().size(), 3u);
  user.Click(*grid, CellPoint(1, kName, 20, 8));
  // Row 1 is newly selected, which gives two more posts, 5 in all, for 035720.
  ASSERT_EQ(Selections().size(), 5u);
  EXPECT_EQ(Selections()[4]->packet->GetValue(u"SHCODE"), u"035720");
  // The recorder got nothing but these five posts.
  EXPECT_EQ(recorder.Count(), 5u);
}

TEST_F(GridTest, HighlightShadeTintBadgesAndAScreenshot) {
  // Ascending prices put 카카오 (50000) at row 1 and 삼성전자 (71200) at row 2.
  user.Click(*grid, wxPoint(TitleX(kPrice), 10));  // 9000, 50000, 71200, ...
  ASSERT_EQ(Prices()[1], 50000);
  user.Click(*grid, CellPoint(1, kName, 20, 8));  // 카카오, selected and focused
  ASSERT_TRUE(grid->HasFocus());
  const wxImage screen = GrabScreen();
  const std::string highlight = Describe(CKJListCtrl::selectedColour);
  EXPECT_EQ(Describe(Pixel(screen, CellPoint(1, kCode))), highlight);
  // In the selected row the highlight wins over the sorted shade.
  EXPECT_EQ(Describe(Pixel(screen, CellPoint(1, kPrice))), highlight) << "the highlight covers the sorted column";
  EXPECT_EQ(Describe(Pixel(screen, CellPoint(0, kPrice))), Describe(CKJListCtrl::sortedColour));
  EXPECT_EQ(Describe(Pixel(screen, CellPoint(0, kCode))), Describe(*wxWHITE));
  // The header: the price titles tinted, the others in the header's face.
  EXPECT_EQ(Describe(Pixel(screen, {grid->GetModel().ColumnLeft(kCapture) + 3, 3})), Describe(CKJHeaderCtrl::kTint));
  EXPECT_EQ(Describe(Pixel(screen, {grid->GetModel().ColumnLeft(kCode) + 3, 3})), Describe(wxColour(234, 234, 234)));
  // Badges: 임박 for 삼성전자 (row 2 now), 뮤켄 for 카카오 (row 1, highlighted);
  // the white around them lets the row's background through.
  auto badgeAt = [&](int row, int column, int dx, int dy) {
    const wxRect cell = grid->GetCellRect(row, column);
    // Badges are 32 wide and centred in their cell; dx and dy offset from the badge's top-left
    // corner.
    return Pixel(screen, {cell.x + (cell.width - 32) / 2 + dx, cell.y + dy});
  };
  // 삼성전자 at 71200, near its capture 71000, gets the near badge. The badge's corner pixel is white
  // in row 2 but the highlight in row 1, so the corner lets the row show through.
  EXPECT_EQ(Describe(badgeAt(2, kNear, 3, 10)), Describe(wxColour(214, 32, 28)));
  EXPECT_EQ(Describe(badgeAt(2, kNear, 0, 0)), Describe(*wxWHITE));
  EXPECT_EQ(Describe(badgeAt(1, kAsk, 3, 10)), Describe(wxColour(128, 52, 168)));
  EXPECT_EQ(Describe(badgeAt(1, kAsk, 0, 0)), highlight);
  // 카카오 at 50000 is far from its capture 40000, so the cell shows only the highlight.
  EXPECT_EQ(Describe(badgeAt(1, kNear, 3, 10)), highlight) << "카카오 is far from its capture price";
  EXPECT_EQ(Describe(badgeAt(2, kAsk, 3, 10)), Describe(*wxWHITE)) << "2000 against 1000 is not ask-heavy";
  // Sign colours: 카카오's price in blue, 삼성전자's in red, its code in the
  // grid's dark grey. Anti-aliased text never quite reaches its colour:
  // pixels are counted by the hue they lean to.
  auto count = [&](int row, int column, bool (*lean)(const wxColour&)) {
    const wxRect cell = grid->GetCellRect(row, column);
    int n = 0;
    for (int x = cell.x; x < cell.GetRight(); ++x)
      for (int y = cell.y; y < cell.GetBottom(); ++y) n += lean(Pixel(screen, {x, y}));
    return n;
  };
  // The checks test channel thresholds rather than exact colours; grey needs red below 120 and all
  // three channels within 8 of each other.
  auto blue = [](const wxColour& c) { return c.Blue() > 200 && c.Red() < 130 && c.Green() < 130; };
  auto red = [](const wxColour& c) { return c.Red() > 200 && c.Green() < 130 && c.Blue() < 130; };
  auto grey = [](const wxColour& c) {
    return c.Red() < 120 && std::abs(c.Red() - c.Green()) < 8 && std::abs(c.Red() - c.Blue()) < 8;
  };
  // 카카오 (sign 5) draws its price in blue, 삼성전자 (sign 2) in red, with 삼성전자's code in grey.
  EXPECT_GT(count(1, kPrice, blue), 5);
  EXPECT_EQ(count(1, kPrice, red), 0);
  EXPECT_GT(count(2, kPrice, red), 5);
  EXPECT_GT(count(2, kCode, grey), 5);
  EXPECT_EQ(count(2, kCode, red), 0);
  // SaveScreenshot returns the path it wrote, which must exist.
  const std::string shot = SaveScreenshot(*frame, "scan_grid.png");
  EXPECT_TRUE(std::filesystem::exists(shot)) << shot;

  // Without the focus the selected row is not highlighted.
  wxWindow* other = new wxWindow(frame, wxID_ANY, wxPoint(0, 385), wxSize(50, 20));
  // A new window in the frame, below the grid, takes the focus.
  other->SetFocus();
  PumpFor(std::chrono::milliseconds(80));
  const wxImage unfocused = GrabScreen();
  // Row 1 loses the highlight, and its 현재가 cell goes back to the sorted shade.
  EXPECT_EQ(Describe(Pixel(unfocused, CellPoint(1, kCode))), Describe(*wxWHITE));
  EXPECT_EQ(Describe(Pixel(unfocused, CellPoint(1, kPrice))), Describe(CKJListCtrl::sortedColour));
}

}  // namespace
}  // namespace yul::test
