#include "market/kj_tile.h"

#include <algorithm>

#include "market/model/tile_placement.h"
#include "market/stk_item.h"
#include "session/protocol.h"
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
  std::vector<CKJData*> ShownOrder() const {
    std::vector<CKJData*> out;
    for (CSTKItem* t : board->ShownTiles()) out.push_back(t->GetRecord());
    return out;
  }

  CKJTile* board = nullptr;
};

TEST_F(TileBoardUiTest, TenUnboundTilesUntilTheFirstResult) {
  EXPECT_EQ(board->GetClientSize(), wxSize(500, 585));
  ASSERT_EQ(board->ShownTiles().size(), 10u);
  for (CSTKItem* t : board->ShownTiles()) EXPECT_EQ(t->GetRecord(), nullptr);
  EXPECT_EQ(board->ShownTiles()[3]->GetPosition(), wxPoint(5, 200));
  EXPECT_EQ(board->LayoutHeight(), 775);  // four rows, the last with one tile
}

TEST_F(TileBoardUiTest, AResultRebindsThePoolAndASmallerOneKeepsTheRestSpare) {
  AddResult(25);
  board->Rebuild();
  ASSERT_EQ(board->ShownTiles().size(), 25u);
  EXPECT_TRUE(board->SpareTiles().empty());
  EXPECT_EQ(ShownOrder(), ExpectedOrder());
  const TilePlacement places = PlaceTiles(0, 500, 25, 185, 0, 0);
  for (std::size_t i = 0; i < 25; ++i) {
    CSTKItem* t = board->ShownTiles()[i];
    EXPECT_EQ(t->GetPosition(), wxPoint(places.positions[i].x, places.positions[i].y)) << i;
    EXPECT_EQ(t->GetSize(), wxSize(160, 185));
    EXPECT_TRUE(t->IsShown());
    // Each record names the tile that shows it, and the board finds it.
    CMyLock lock(dm->DispatchMutex());
    EXPECT_EQ(t->GetRecord()->tile.load(), t->Handle());
    EXPECT_EQ(board->FindShownTile(t->Handle()), t);
  }
  EXPECT_EQ(board->LayoutHeight(), places.layoutHeight);
  SaveScreenshot(*board, "tile_board.png");

  // The view unbinds the tiles before the old records go.
  board->HideAll();
  dm->SetSearchKind(gbn::kScanRising);
  AddResult(3, 40);
  board->Rebuild();
  EXPECT_EQ(board->ShownTiles().size(), 3u);
  EXPECT_EQ(board->SpareTiles().size(), 22u);
  EXPECT_EQ(ShownOrder(), ExpectedOrder());
  for (CSTKItem* t : board->SpareTiles()) {
    EXPECT_FALSE(t->IsShown());
    EXPECT_EQ(t->GetRecord(), nullptr);
    EXPECT_EQ(board->FindShownTile(t->Handle()), nullptr);
  }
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
