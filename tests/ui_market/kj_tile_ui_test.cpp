#include "market/kj_tile.h"

#include <algorithm>

#include "market/model/tile_placement.h"
#include "market/stk_item.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "ui_market/tile_fixture.h"
#include "ui_market/wheel.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

class TileBoardUiTest : public TileFixture {
 protected:
  void SetUp() override {
    TileFixture::SetUp();
    dm->StoreSearchKind(gbn::kScanCurrent);
    board = new CKJTile;
    // 500 pixels of client area beside a 15-pixel bar.
    ASSERT_TRUE(board->Create(frame, 126, wxRect(0, 0, 515, 600), *loop, *dm));
    PumpUntil([&] { return board->IsShownOnScreen(); });
  }

  // Results that look like a market: candles that wander, volumes and heat
  // of every size, some stocks near their capture price or ask-heavy.
  void AddResult(int count, int from = 0) {
    for (int i = from; i < from + count; ++i) {
      std::vector<Day> days;
      std::int32_t close = 10000 + 40 * (i % 9);
      for (int d = 0; d < 10 + i % 20; ++d) {
        const std::int32_t open = close + 10 * (((d * 7 + i) % 9) - 4);
        const std::int32_t prev = close - 10 * (((d * 5 + i * 3) % 11) - 5);
        days.push_back({20240131 - d, open, std::max(open, close) + 20, std::min(open, close) - 20, close,
                        1000 + 700 * ((d * 13 + i) % 10)});
        close = prev;
      }
      ResultSpec s;
      s.code = IntToText(100000 + i * 7);
      s.name = u"종목" + IntToText(i);
      s.day50 = DailyLines(days);
      s.price = days.front().close;
      s.sign = i % 3 == 0 ? 5 : 2;
      s.capture = i % 4 == 0 ? s.price + 10 : (i % 4 == 1 ? s.price + 150 : 0);
      s.totalAsk = i % 3 == 1 ? 2500 : 900;
      s.yulYmd.clear();
      for (int k = 0; k < 10; ++k) s.yulYmd += IntToText((k * 53 + i * 31) % 300 - 20) + u",";
      AddRecord(s);
    }
  }

  // What the board must show: the result map's own order, reversed.
  std::vector<CKJData*> ExpectedOrder() {
    std::vector<CKJData*> out;
    CMyLock lock(dm->DispatchMutex());
    for (auto& [code, record] : dm->ScanResultsLocked()) out.insert(out.begin(), record.get());
    return out;
  }
  std::vector<CKJData*> TileOrder() const {
    std::vector<CKJData*> out;
    for (std::size_t t = 0; t < board->TileCount(); ++t) out.push_back(board->RecordAt(t));
    return out;
  }

  // Every tile in reach of the view (its rows and one row above and below)
  // has a window that shows its record where the layout puts it; no other
  // tile has one, and every spare window is hidden and unbound. The number
  // of tiles in reach.
  std::size_t ExpectPlaced(int tileHeight = 185) {
    const int scrollY = board->Scroller().Model().scrollY;
    const int viewHeight = board->GetClientSize().y;
    const TilePlacement places = PlaceTiles(0, board->GetClientSize().x, board->TileCount(), tileHeight, 0, scrollY);
    std::size_t inReach = 0;
    for (std::size_t t = 0; t < board->TileCount(); ++t) {
      const Point at = places.positions[t];
      CSTKItem* w = board->WindowAt(t);
      if (at.y + tileHeight <= -(tileHeight + 10) || at.y >= viewHeight + tileHeight + 10) {
        EXPECT_EQ(w, nullptr) << t << " at scroll " << scrollY;
        if (CKJData* record = board->RecordAt(t)) {
          // Out of reach, its record names no window: the dispatcher would
          // tell whatever that window shows now.
          CMyLock lock(dm->DispatchMutex());
          EXPECT_EQ(record->tile.load(), kNoWindow) << t << " at scroll " << scrollY;
        }
        continue;
      }
      ++inReach;
      if (w == nullptr) {
        ADD_FAILURE() << t << " has no window at scroll " << scrollY;
        continue;
      }
      EXPECT_EQ(w->GetRecord(), board->RecordAt(t)) << t;
      EXPECT_EQ(w->GetPosition(), wxPoint(at.x, at.y)) << t << " at scroll " << scrollY;
      EXPECT_EQ(w->GetSize(), wxSize(160, tileHeight)) << t;
      EXPECT_TRUE(w->IsShown()) << t;
      EXPECT_EQ(board->FindShownTile(w->Handle()), w) << t;
      if (CKJData* record = board->RecordAt(t)) {
        // Each record in reach names the window that shows it.
        CMyLock lock(dm->DispatchMutex());
        EXPECT_EQ(record->tile.load(), w->Handle()) << t;
      }
    }
    EXPECT_EQ(board->ShownTiles().size(), inReach);
    for (CSTKItem* t : board->SpareTiles()) {
      EXPECT_FALSE(t->IsShown());
      EXPECT_EQ(t->GetRecord(), nullptr);
      EXPECT_EQ(board->FindShownTile(t->Handle()), nullptr);
    }
    return inReach;
  }

  // Every window in view has painted its own record.
  bool PaintedTheirRecords() {
    return PumpUntil([&] {
      const int viewHeight = board->GetClientSize().y;
      for (std::size_t t = 0; t < board->TileCount(); ++t) {
        CSTKItem* w = board->WindowAt(t);
        if (w == nullptr || board->RecordAt(t) == nullptr) continue;
        if (w->GetPosition().y >= viewHeight || w->GetRect().GetBottom() < 0) continue;
        if (!w->PaintedCopy().bound) return false;
        CMyLock lock(dm->DispatchMutex());
        if (w->PaintedCopy().SHCODE != board->RecordAt(t)->SHCODE) return false;
      }
      return true;
    }, 3s);
  }

  CKJTile* board = nullptr;
};

TEST_F(TileBoardUiTest, TenUnboundTilesUntilTheFirstResult) {
  EXPECT_EQ(board->GetClientSize(), wxSize(500, 585));
  ASSERT_EQ(board->TileCount(), 10u);
  // The fourth row lies below the view, within reach.
  ASSERT_EQ(board->ShownTiles().size(), 10u);
  for (CSTKItem* t : board->ShownTiles()) EXPECT_EQ(t->GetRecord(), nullptr);
  EXPECT_EQ(board->ShownTiles()[3]->GetPosition(), wxPoint(5, 200));
  EXPECT_EQ(ExpectPlaced(), 10u);
  EXPECT_EQ(board->LayoutHeight(), 775);  // four rows, the last with one tile
}

// Windows only for the tiles in reach: a whole market's scan costs the
// windows of one view.
TEST_F(TileBoardUiTest, OnlyTheTilesInReachHaveWindowsAndASmallerResultKeepsTheRestSpare) {
  AddResult(25);
  board->Rebuild();
  ASSERT_EQ(board->TileCount(), 25u);
  EXPECT_EQ(TileOrder(), ExpectedOrder());
  // Rows at y 5, 200 and 395 in the 585-pixel view, the row at 590 in reach
  // below it: the ten windows of the new board and two more.
  EXPECT_EQ(ExpectPlaced(), 12u);
  EXPECT_TRUE(board->SpareTiles().empty());
  EXPECT_EQ(board->LayoutHeight(), PlaceTiles(0, 500, 25, 185, 0, 0).layoutHeight);
  EXPECT_TRUE(PaintedTheirRecords());
  SaveScreenshot(*board, "tile_board.png");

  // The view unbinds the tiles before the old records go.
  board->HideAll();
  EXPECT_EQ(board->TileCount(), 0u);
  EXPECT_TRUE(board->ShownTiles().empty());
  dm->SetSearchKind(gbn::kScanRising);
  AddResult(3, 40);
  board->Rebuild();
  EXPECT_EQ(TileOrder(), ExpectedOrder());
  EXPECT_EQ(ExpectPlaced(), 3u);
  EXPECT_EQ(board->SpareTiles().size(), 9u);
}

// Scrolling binds the windows of the rows that come into reach to their
// records; the pool stays the size of the view.
TEST_F(TileBoardUiTest, AScrolledBoardShowsTheRecordsOfTheRowsInView) {
  AddResult(300);
  board->Rebuild();
  EXPECT_EQ(TileOrder(), ExpectedOrder());
  ExpectPlaced();
  CPaneScroller& scroller = board->Scroller().Model();
  const auto windows = [&] { return board->ShownTiles().size() + board->SpareTiles().size(); };
  // Six rows of three reach into a 585-pixel view at most.
  const ScrollCode steps[] = {ScrollCode::kLineDown, ScrollCode::kPageDown, ScrollCode::kPageDown,
                              ScrollCode::kLineDown, ScrollCode::kPageUp,   ScrollCode::kPageDown};
  for (ScrollCode step : steps) {
    const int before = scroller.scrollY;
    scroller.OnVScroll(step);
    ASSERT_NE(scroller.scrollY, before);
    ExpectPlaced();
    EXPECT_LE(windows(), 18u);
  }
  EXPECT_TRUE(PaintedTheirRecords());
  // To the end and back to the top.
  for (int before = -1; before != scroller.scrollY;) {
    before = scroller.scrollY;
    scroller.OnVScroll(ScrollCode::kPageDown);
  }
  ExpectPlaced();
  ASSERT_NE(board->WindowAt(299), nullptr);
  EXPECT_EQ(board->WindowAt(0), nullptr);
  EXPECT_TRUE(PaintedTheirRecords());
  while (scroller.scrollY > 0) scroller.OnVScroll(ScrollCode::kPageUp);
  ExpectPlaced();
  EXPECT_EQ(board->WindowAt(0)->GetPosition(), wxPoint(5, 5));
  EXPECT_LE(windows(), 18u);

  // A sort while scrolled places the sorted records in the rows in view.
  scroller.OnVScroll(ScrollCode::kPageDown);
  std::vector<TileSortKey> keys;
  {
    CMyLock lock(dm->DispatchMutex());
    for (CKJData* r : TileOrder()) keys.push_back(ReadTileSortKey(r));
  }
  const std::vector<CKJData*> unsorted = TileOrder();
  std::vector<CKJData*> sorted;
  for (std::size_t i : SelectionSortOrder(keys, kSortName, false)) sorted.push_back(unsorted[i]);
  board->sortKey = kSortName;
  board->sortAscending = 0;
  board->Layout();
  EXPECT_EQ(TileOrder(), sorted);
  ExpectPlaced();
  EXPECT_TRUE(PaintedTheirRecords());
  SaveScreenshot(*board, "tile_board_scrolled.png");
}

// The dispatcher tells the window a record names of every push for it: after
// page-downs only the records in reach name one, each the window showing it,
// and after the board lets go of its tiles none does.
TEST_F(TileBoardUiTest, PushesAreToldOnlyToTheWindowsOfTheRecordsInReach) {
  AddResult(120);
  board->Rebuild();
  CPaneScroller& scroller = board->Scroller().Model();
  scroller.OnVScroll(ScrollCode::kPageDown);
  scroller.OnVScroll(ScrollCode::kPageDown);
  ASSERT_LT(ExpectPlaced(), 30u);

  std::vector<std::u16string> codes;
  std::vector<WindowHandle> expected;
  {
    CMyLock lock(dm->DispatchMutex());
    for (std::size_t t = 0; t < board->TileCount(); ++t) {
      codes.push_back(board->RecordAt(t)->SHCODE);
      if (CSTKItem* w = board->WindowAt(t)) expected.push_back(w->Handle());
    }
  }
  // Every push in display order, then a mark: the loop delivers in order.
  constexpr std::uint32_t kMark = 0x7FFF7001u;
  const auto toldTiles = [&] {
    scanViewRecorder.Clear();
    for (const std::u16string& code : codes) DispatchPush(code, 20000);
    loop->Post(scanView, WindowMessage(kMark));
    EXPECT_TRUE(PumpUntil([&] {
      const auto got = scanViewRecorder.Codes();
      return !got.empty() && got.back() == kMark;
    }, 3s));
    std::vector<WindowHandle> told;
    auto lock = scanViewRecorder.Lock();
    for (const auto& g : scanViewRecorder.got) {
      if (const TileQuoteNotice* n = g.Payload<TileQuoteNotice>()) told.push_back(n->tile);
    }
    return told;
  };
  EXPECT_EQ(toldTiles(), expected);

  board->HideAll();
  {
    CMyLock lock(dm->DispatchMutex());
    for (const auto& [code, record] : dm->ScanResultsLocked()) EXPECT_EQ(record->tile.load(), kNoWindow);
  }
  EXPECT_TRUE(toldTiles().empty());
}

// A press on a tile selects the stock shown there, however far the board
// has scrolled, and leaves the focus with the board.
TEST_F(TileBoardUiTest, APressAfterScrollingSelectsTheStockShownThere) {
  AddResult(60);
  board->Rebuild();
  ASSERT_TRUE(Activate());
  CPaneScroller& scroller = board->Scroller().Model();
  scroller.OnVScroll(ScrollCode::kPageDown);
  scroller.OnVScroll(ScrollCode::kLineDown);
  ExpectPlaced();
  // The first tile wholly in view.
  std::size_t t = 0;
  while (t < board->TileCount() && (board->WindowAt(t) == nullptr || board->WindowAt(t)->GetPosition().y < 0)) ++t;
  ASSERT_LT(t, board->TileCount());
  std::u16string code;
  {
    CMyLock lock(dm->DispatchMutex());
    code = board->RecordAt(t)->SHCODE;
  }
  const auto pressAndCheck = [&](std::size_t presses) {
    user.Click(*board->WindowAt(t), wxPoint(80, 150));
    ASSERT_TRUE(PumpUntil([&] { return recorder.Count(UM_SELECT_STOCK) == presses; }, 2s));
    auto lock = recorder.Lock();
    ASSERT_NE(recorder.got.back().packet, nullptr);
    EXPECT_EQ(recorder.got.back().packet->GetValue(tag::SHCODE), code);
  };
  pressAndCheck(1);
  EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == board; }, 1s));

  // Away (its window goes to another record) and back: the same stock is
  // there again, and the focus stayed.
  const int at = scroller.scrollY;
  scroller.OnVScroll(ScrollCode::kPageDown);
  scroller.OnVScroll(ScrollCode::kPageDown);
  ExpectPlaced();
  scroller.OnVScroll(ScrollCode::kPageUp);
  scroller.OnVScroll(ScrollCode::kPageUp);
  ASSERT_EQ(scroller.scrollY, at);
  ExpectPlaced();
  EXPECT_EQ(wxWindow::FindFocus(), board);
  PumpFor(600ms);  // past the double-click time: a press, not a double click
  pressAndCheck(2);
}

TEST_F(TileBoardUiTest, OneWheelNotchOverATileScrollsSixtyAndANewResultScrollsBack) {
  AddResult(25);
  board->Rebuild();
  ASSERT_TRUE(Activate());
  CSTKItem* first = board->ShownTiles()[0];
  user.MoveTo(*board->ShownTiles()[4], wxPoint(80, 60));
  ASSERT_TRUE(WheelNotch(true));
  ASSERT_TRUE(PumpUntil([&] { return board->Scroller().Model().scrollY == 60; }, 2s))
      << board->Scroller().Model().scrollY;
  PumpFor(100ms);
  EXPECT_EQ(board->Scroller().Model().scrollY, 60);
  EXPECT_EQ(first->GetPosition(), wxPoint(5, 5 - 60));
  EXPECT_EQ(board->GetScrollPos(wxVERTICAL), 60);
  ASSERT_TRUE(WheelNotch(false));
  ASSERT_TRUE(PumpUntil([&] { return board->Scroller().Model().scrollY == 0; }, 2s));
  EXPECT_EQ(first->GetPosition(), wxPoint(5, 5));

  // Scrolled down, then a new result: back to the top left before placing.
  board->Scroller().Model().OnVScroll(ScrollCode::kPageDown);
  ASSERT_GT(board->Scroller().Model().scrollY, 0);
  board->HideAll();
  dm->SetSearchKind(gbn::kScanBox);
  AddResult(12, 60);
  board->Rebuild();
  EXPECT_EQ(board->Scroller().Model().scrollY, 0);
  EXPECT_EQ(board->ShownTiles()[0]->GetPosition(), wxPoint(5, 5));
  EXPECT_EQ(board->GetScrollPos(wxVERTICAL), 0);
}

TEST_F(TileBoardUiTest, KindNewsHasHeadersAndSortsByRegistrationDate) {
  dm->SetSearchKind(gbn::kScanNews);
  const char16_t* dates[] = {u"20240120", u"20231130", u"20240102", u"20240131"};
  for (int i = 0; i < 4; ++i) {
    ResultSpec s;
    s.code = IntToText(200000 + i);
    s.regdt = dates[i];
    s.day50 = DailyLines(Days(8));
    AddRecord(s);
  }
  board->sortKey = kSortNone;
  board->Rebuild();
  ASSERT_EQ(board->ShownTiles().size(), 4u);
  EXPECT_EQ(ExpectPlaced(205), 4u);
  EXPECT_EQ(board->sortKey, kSortRegDate);
  std::vector<std::u16string> shown;
  for (CSTKItem* t : board->ShownTiles()) {
    EXPECT_TRUE(t->HasHeader());
    EXPECT_EQ(t->GetSize(), wxSize(160, 205));
    EXPECT_EQ(t->Geometry().pricePlot.top, 30);
    CMyLock lock(dm->DispatchMutex());
    shown.push_back(t->GetRecord()->REGDT);
  }
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"20231130", u"20240102", u"20240120", u"20240131"}));
  EXPECT_EQ(board->ShownTiles()[3]->GetPosition(), wxPoint(5, 220));
  EXPECT_EQ(board->LayoutHeight(), 425);
  PumpFor(100ms);
  SaveScreenshot(*board, "tile_board_news.png");

  // Back to an ordinary kind: the headers go.
  board->HideAll();
  dm->SetSearchKind(gbn::kScanRising);
  AddResult(2);
  board->sortKey = kSortNone;
  board->Rebuild();
  for (CSTKItem* t : board->ShownTiles()) EXPECT_FALSE(t->HasHeader());
}

TEST_F(TileBoardUiTest, APressGivesTheBoardTheFocus) {
  AddResult(3);
  board->Rebuild();
  ASSERT_TRUE(Activate());
  wxWindow* other = new wxWindow(frame, wxID_ANY, wxPoint(560, 10), wxSize(50, 50));
  other->SetFocus();
  PumpFor(50ms);
  user.Click(*board->ShownTiles()[1], wxPoint(80, 150));
  EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == board; }, 1s));
}

}  // namespace
}  // namespace yul::test
