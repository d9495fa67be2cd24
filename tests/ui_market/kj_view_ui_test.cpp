// The scan-result view in a shown frame over the real data manager: the
// switch lets go of every record before the data manager deletes it (for
// the picker, the re-search and the login notice, in both display modes),
// requests reach a listening socket only while the data manager has one,
// the picker's place and its date and minute lists, the sort bar.
#include "market/kj_view.h"

#include <poll.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/push_button.h"
#include "market/kj_list_ctrl.h"
#include "market/kj_tile.h"
#include "market/kj_time.h"
#include "market/model/scan_request.h"
#include "market/stk_item.h"
#include "platform/core/exchange_time.h"
#include "platform/core/text.h"
#include "session/kj_socket.h"
#include "session/packet_dispatcher.h"
#include "session/payload_decoder.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "session/wire_test_support.h"
#include "ui_market/tile_fixture.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

// True when nothing arrives on `fd` within `wait`.
bool NothingArrives(int fd, std::chrono::milliseconds wait = 300ms) {
  PumpFor(wait);
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
}

class ScanViewUiTest : public TileFixture {
 protected:
  void SetUp() override {
    TileFixture::SetUp();
    frame->SetSize(wxSize(1000, 640));
    view = new CKJView;
    ASSERT_TRUE(view->Create(frame, wxID_ANY, *loop, *dm, decoder));
    view->SetSize(0, 0, 960, 600);
    dm->SetKJView(view->Handle());
    watch->view = view;
    ASSERT_TRUE(PumpUntil([&] { return view->IsShownOnScreen(); }));
    PumpFor(150ms);  // the first layout
  }
  void TearDown() override {
    watch->view = nullptr;
    dm->SetSocket(nullptr);
    socket.reset();
    if (fd >= 0) ::close(fd);
    TileFixture::TearDown();
  }

  // A connection to a listening socket; the opening packet is read.
  void Connect() {
    socket = std::make_unique<CKJSocket>(*loop, *dm, u"tester");
    ASSERT_EQ(socket->ConnectServer(u"127.0.0.1", listener.port()), 0);
    dm->SetSocket(socket.get());
    fd = listener.Accept();
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(PumpUntil([&] { return socket->IsConnected(); }));
    ASSERT_NE(ReadUntilNul(fd).find("<GBN>1</GBN>"), std::string::npos);
  }
  // The next packet text the listener receives (without its NUL).
  std::u16string NextRequest() {
    // The socket writes on the loop's write event.
    PumpUntil([&] {
      pollfd p{fd, POLLIN, 0};
      return ::poll(&p, 1, 0) == 1;
    });
    std::string bytes = ReadUntilNul(fd);
    if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    return Utf8ToUtf16(bytes);
  }

  // `count` results of the current kind, each checking at its deletion that
  // no tile and no grid row shows it any more.
  std::u16string AddWatchedResults(int count) {
    std::u16string codes;
    for (int i = 0; i < count; ++i) {
      ResultSpec s;
      s.code = IntToText(200000 + 13 * i);
      s.name = u"종목" + IntToText(i);
      s.day50 = DailyLines(Days(20));
      s.price = 10000 + 10 * i;
      CKJData* raw = MakeRecord(s).release();
      // The data manager outlives the test's own members: the watch is
      // shared with the deleter.
      auto record = std::shared_ptr<CKJData>(raw, [watch = watch](CKJData* p) {
        if (watch->view != nullptr) {
          ++watch->deleted;
          for (CSTKItem* t : watch->view->TileBoard().ShownTiles()) {
            if (t->GetRecord() == p) ++watch->stillShown;
          }
          if (watch->view->Grid().FindRow(p) >= 0) ++watch->stillShown;
        }
        delete p;
      });
      CMyLock lock(dm->DispatchMutex());
      dm->ScanResultsLocked().insert_or_assign(s.code, std::move(record));
    }
    CMyLock lock(dm->DispatchMutex());
    for (const auto& [code, record] : dm->ScanResultsLocked()) codes += code + u"|";
    return codes;
  }
  std::size_t ShownRecords() const {
    std::size_t n = 0;
    for (CSTKItem* t : view->TileBoard().ShownTiles()) n += t->GetRecord() != nullptr ? 1 : 0;
    return n;
  }
  // The scan end as the dispatcher posts it.
  void ScanEnd(std::u16string_view dt = u"20141215103045") {
    dm->SetScanTimeStamp(dt);
    loop->Post(view->Handle(), WindowMessage(UM_PACKET_EVENT, gbn::kScanEnd, 1));
    PumpFor(100ms);
  }
  void SetDates(std::vector<std::u16string> dates, std::u16string_view server = u"20141215103045") {
    {
      CMyLock lock(dm->DispatchMutex());
      dm->BusinessDatesLocked() = dates;
    }
    if (!dates.empty()) dm->SetBusinessDate(ToInt32(dates.front()));
    dm->SetServerDateTime(server);
  }

  CKJView* view = nullptr;
  Listener listener;
  std::unique_ptr<CKJSocket> socket;
  int fd = -1;
  struct Watch {
    CKJView* view = nullptr;  // null: deletions are no longer watched
    int deleted = 0;
    int stillShown = 0;
  };
  std::shared_ptr<Watch> watch = std::make_shared<Watch>();
  int& deleted = watch->deleted;
  int& stillShown = watch->stillShown;
};

enum class Switcher { kPicker, kResearch, kLogin };
struct SwitchCase {
  const char* name;
  Switcher how;
  std::int32_t viewMode;
};

class SwitchClearsFirst : public ScanViewUiTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchClearsFirst, TheDisplayLetsGoBeforeTheRecordsGoAndTheRequestGoesOut) {
  const SwitchCase& c = GetParam();
  Connect();
  SetDates({u"20141215", u"20141212"});
  dm->SetViewMode(c.viewMode);
  const std::u16string codes = AddWatchedResults(12);
  ScanEnd();
  ASSERT_EQ(view->TimeText(), u"12/15 10:30");
  if (c.viewMode == 0) {
    ASSERT_EQ(ShownRecords(), 12u);
  } else {
    ASSERT_TRUE(view->Grid().IsShown());
    ASSERT_EQ(view->Grid().GetItemCount(), 12);
  }
  ASSERT_EQ(view->TimePanel().MinuteList().GetCount(), 90u);

  switch (c.how) {
    case Switcher::kPicker:
      view->TimePanel().MinuteList().SetSelection(25);  // 10:05
      view->TimePanel().QueryAtTime();
      break;
    case Switcher::kResearch:
      user.Click(view->ResearchButton(), wxPoint(30, 10));
      break;
    case Switcher::kLogin:
      dm->StoreSearchKind(search_kind::kRising);  // whatever was shown
      loop->Post(view->Handle(), WindowMessage(UM_PACKET_EVENT, gbn::kLogin, 0));
      break;
  }
  ASSERT_TRUE(PumpUntil([&] { return deleted == 12; }));
  EXPECT_EQ(stillShown, 0);
  EXPECT_EQ(ShownRecords(), 0u);
  EXPECT_EQ(view->Grid().GetItemCount(), 0);

  const std::u16string expected =
      c.how == Switcher::kPicker
          ? MakeScanRequest(codes, search_kind::kPastTime, 2, 1, u"20141215100500").GetText()
          : MakeScanRequest(codes, search_kind::kCurrent, 2, 1).GetText();
  EXPECT_EQ(NextRequest(), expected);
  EXPECT_EQ(dm->GetSearchKind(), c.how == Switcher::kPicker ? search_kind::kPastTime : search_kind::kCurrent);

  // The answer of a past-time request shows the moment asked for.
  if (c.how == Switcher::kPicker) {
    AddWatchedResults(3);
    ScanEnd(u"20141215103100");
    EXPECT_EQ(view->TimeText(), u"12/15 10:05");
    EXPECT_EQ(c.viewMode == 0 ? ShownRecords() : static_cast<std::size_t>(view->Grid().GetItemCount()), 3u);
  }
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchClearsFirst,
                         ::testing::Values(SwitchCase{"picker_tiles", Switcher::kPicker, 0},
                                           SwitchCase{"picker_grid", Switcher::kPicker, 1},
                                           SwitchCase{"research_tiles", Switcher::kResearch, 0},
                                           SwitchCase{"research_grid", Switcher::kResearch, 1},
                                           SwitchCase{"login_tiles", Switcher::kLogin, 0},
                                           SwitchCase{"login_grid", Switcher::kLogin, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanViewUiTest, WithoutASocketNothingIsSentButThePickerStillSwitches) {
  Connect();
  dm->SetSocket(nullptr);  // the connection exists, the data manager has none
  SetDates({u"20141215"});
  AddWatchedResults(4);
  ScanEnd();
  view->TimePanel().MinuteList().SetSelection(0);  // 10:30
  view->TimePanel().QueryAtTime();
  EXPECT_EQ(deleted, 4);
  EXPECT_EQ(stillShown, 0);
  EXPECT_EQ(dm->GetSearchKind(), search_kind::kPastTime);
  EXPECT_EQ(dm->GetPastMinute(), u"20141215103000");

  // The re-search of the past-time result only discards it: the kind stays.
  AddWatchedResults(2);
  user.Click(view->ResearchButton(), wxPoint(30, 10));
  EXPECT_EQ(deleted, 6);
  EXPECT_EQ(dm->GetSearchKind(), search_kind::kPastTime);
  EXPECT_FALSE(view->SendScanRequest(MakeScanRequest(u"", search_kind::kCurrent, 2, 1)));
  EXPECT_TRUE(NothingArrives(fd));
}

TEST_F(ScanViewUiTest, ThePickerShowsWithTheCurrentAndThePastTimeScanOnly) {
  const wxSize client = view->GetClientSize();
  for (std::int32_t mode : {0, 1}) {
    dm->SetViewMode(mode);
    dm->SetSearchKind(search_kind::kRising);
    ScanEnd();  // an empty result
    wxWindow& content = mode == 0 ? static_cast<wxWindow&>(view->TileBoard()) : view->Grid();
    EXPECT_FALSE(view->TimePanel().IsShown());
    EXPECT_TRUE(content.IsShown());
    EXPECT_EQ(content.GetRect(), wxRect(0, 30, client.x, client.y - 30)) << mode;
    EXPECT_EQ(view->TileBoard().ShownTiles().size(), 0u);
    EXPECT_EQ(view->Grid().GetItemCount(), 0);

    dm->SetSearchKind(search_kind::kCurrent);
    ScanEnd();
    EXPECT_TRUE(view->TimePanel().IsShown());
    EXPECT_EQ(content.GetRect(), wxRect(0, 30, client.x - 100, client.y - 30)) << mode;
    EXPECT_EQ(view->TimePanel().GetRect(), wxRect(client.x - 100, 30, 100, client.y - 30));
  }
  // The controls inset 5, the list 25 lower.
  CKJTime& picker = view->TimePanel();
  EXPECT_EQ(picker.DateCombo().GetRect(), wxRect(5, 5, 90, CKJComboBase::kBoxHeight));
  EXPECT_EQ(picker.DateCombo().GetDroppedHeight(), client.y - 30 - 10);
  EXPECT_EQ(picker.MinuteList().GetRect(), wxRect(5, 30, 90, client.y - 30 - 35));
  EXPECT_EQ(view->ResearchButton().GetRect(), wxRect(client.x - 85, 5, 75, 20));
}

TEST_F(ScanViewUiTest, TheDateListIsRebuiltOnlyWhenItLacksTheBusinessDate) {
  CKJTime& picker = view->TimePanel();
  // No dates yet: nothing to choose.
  dm->SetServerDateTime(u"20141215103045");
  ScanEnd();
  EXPECT_EQ(picker.DateCombo().GetCount(), 0);
  EXPECT_EQ(picker.MinuteList().GetCount(), 0u);

  SetDates({u"20141215", u"20141212", u"20141211"});
  ScanEnd();
  ASSERT_EQ(picker.DateCombo().GetCount(), 3);
  EXPECT_EQ(picker.DateCombo().GetCurSel(), 0);
  EXPECT_EQ(picker.ChosenDate(), u"20141215");
  EXPECT_EQ(picker.MinuteList().GetCount(), 90u);
  EXPECT_EQ(picker.MinuteList().GetString(0), "10:30");

  // The trader picks an older date: the whole day.
  picker.DateCombo().SetCurSel(1);
  picker.ListMinutes();
  EXPECT_EQ(picker.ChosenDate(), u"20141212");
  EXPECT_EQ(picker.MinuteList().GetCount(), 380u);

  // A date list that still holds the business date leaves the combo alone,
  // and the chosen date stays.
  SetDates({u"20141215", u"20141201"});
  ScanEnd();
  EXPECT_EQ(picker.DateCombo().GetCount(), 3);
  EXPECT_EQ(picker.DateCombo().GetCurSel(), 1);
  EXPECT_EQ(picker.ChosenDate(), u"20141212");

  // A past-time answer keeps the minutes and their selection.
  picker.MinuteList().SetSelection(7);
  dm->StoreSearchKind(search_kind::kPastTime);
  dm->SetPastMinute(u"20141212151200");
  ScanEnd();
  EXPECT_EQ(picker.MinuteList().GetCount(), 380u);
  EXPECT_EQ(picker.MinuteList().GetSelection(), 7);
  EXPECT_EQ(view->TimeText(), u"12/12 15:12");

  // A new date list: rebuilt, and a chosen date no longer listed gives way
  // to the first.
  dm->StoreSearchKind(search_kind::kCurrent);
  SetDates({u"20141216", u"20141215"}, u"20141216093000");
  ScanEnd();
  ASSERT_EQ(picker.DateCombo().GetCount(), 2);
  EXPECT_EQ(picker.DateCombo().GetLBText(0), "20141216");
  EXPECT_EQ(picker.DateCombo().GetCurSel(), 0);
  EXPECT_EQ(picker.ChosenDate(), u"20141216");
  EXPECT_EQ(picker.MinuteList().GetCount(), 30u);  // 09:30 down to 09:01
}

TEST_F(ScanViewUiTest, TheSortBarSortsTheTilesAndGoesWithThem) {
  // A view switch before any answer: no stray "/ :".
  loop->Post(view->Handle(), WindowMessage(UM_PACKET_EVENT, gbn::kScanEnd, 0));
  PumpFor(100ms);
  EXPECT_EQ(view->TimeText(), u"");

  for (int i = 0; i < 6; ++i) {
    ResultSpec s;
    s.code = IntToText(300000 + i);
    s.name = u"종목" + IntToText(5 - i);
    s.day50 = DailyLines(Days(10));
    AddRecord(s);
  }
  ScanEnd();
  ASSERT_TRUE(Activate());
  user.Click(*view, wxPoint(150, 15));  // 등락률
  EXPECT_EQ(view->TileBoard().sortKey, 3);
  EXPECT_EQ(view->TileBoard().sortAscending, 1);
  user.Click(*view, wxPoint(150, 15));
  EXPECT_EQ(view->TileBoard().sortAscending, 0);
  user.Click(*view, wxPoint(77, 15));  // the edge of 종목명 and 뮤켄: 뮤켄
  EXPECT_EQ(view->TileBoard().sortKey, 2);
  user.Click(*view, wxPoint(30, 15));  // 종목명
  EXPECT_EQ(view->TileBoard().sortKey, 1);
  EXPECT_EQ(view->TileBoard().sortAscending, 1);
  ASSERT_EQ(view->TileBoard().ShownTiles().size(), 6u);
  EXPECT_EQ(view->TileBoard().ShownTiles().front()->GetRecord()->HNAME, u"종목0");
  PumpFor(100ms);
  const wxImage tiles = GrabScreen();
  SaveScreenshot(*view, "scan_view_tiles.png");
  // The triangle of 종목명, ascending: its fill inside (58, 13), (68, 13), (63, 18).
  EXPECT_EQ(WindowPixel(tiles, *view, wxPoint(63, 15)), wxColour(216, 216, 216));

  // A new answer clears the sort; the grid has no sort bar.
  ScanEnd();
  EXPECT_EQ(view->TileBoard().sortKey, 0);
  dm->SetViewMode(1);
  ScanEnd();
  const wxImage grid = GrabScreen();
  int marks = 0;
  for (int x = 20; x < 248; ++x) {
    for (int y = 10; y < 28; ++y) marks += WindowPixel(grid, *view, wxPoint(x, y)) != wxColour(238, 227, 197);
  }
  EXPECT_EQ(marks, 0);
  SaveScreenshot(*view, "scan_view_grid.png");
  user.Click(*view, wxPoint(150, 15));  // no sort bar, no sort
  EXPECT_EQ(view->TileBoard().sortKey, 0);
}

// A window that scrolling took from a record to another paints only the
// record it shows now: a push for the one scrolled out of reach repaints
// nothing.
TEST_F(ScanViewUiTest, APushForARecordScrolledOutOfReachRepaintsNothing) {
  AddWatchedResults(120);
  ScanEnd();
  CKJTile& board = view->TileBoard();
  std::vector<std::pair<CKJData*, CSTKItem*>> before;
  for (std::size_t t = 0; t < board.TileCount(); ++t) {
    if (CSTKItem* w = board.WindowAt(t)) before.emplace_back(board.RecordAt(t), w);
  }
  CPaneScroller& scroller = board.Scroller().Model();
  scroller.OnVScroll(ScrollCode::kPageDown);
  scroller.OnVScroll(ScrollCode::kPageDown);
  // A record out of reach whose window now shows another one in view.
  CKJData* gone = nullptr;
  CSTKItem* window = nullptr;
  for (const auto& [record, w] : before) {
    const bool inView = w->IsShown() && w->GetPosition().y >= 0 && w->GetRect().GetBottom() < board.GetClientSize().y;
    if (inView && w->GetRecord() != nullptr && w->GetRecord() != record) {
      gone = record;
      window = w;
      break;
    }
  }
  ASSERT_NE(window, nullptr);
  CKJData* shown = window->GetRecord();
  std::u16string goneCode;
  std::u16string shownCode;
  {
    CMyLock lock(dm->DispatchMutex());
    goneCode = gone->SHCODE;
    shownCode = shown->SHCODE;
  }
  ASSERT_TRUE(PumpUntil([&] { return window->PaintedCopy().SHCODE == shownCode; }, 3s));
  const std::int32_t painted = window->PaintedCopy().quote.price;
  {
    // Written behind the window's back, as a push would leave it.
    CMyLock lock(dm->DispatchMutex());
    shown->quote->price = painted + 70;
    shown->priceChanged = 1;
  }
  DispatchPush(goneCode, 30000);
  PumpFor(300ms);
  EXPECT_EQ(window->PaintedCopy().quote.price, painted);
  // Its own push repaints it.
  DispatchPush(shownCode, painted + 90);
  EXPECT_TRUE(PumpUntil([&] { return window->PaintedCopy().quote.price == painted + 90; }, 3s));
}

TEST_F(ScanViewUiTest, PriceNoticesForRecordsNoLongerShownChangeNothing) {
  AddWatchedResults(3);
  ScanEnd();
  CSTKItem* shown = view->TileBoard().ShownTiles().front();
  loop->Post(view->Handle(), WindowMessage(UM_PACKET_EVENT, gbn::kRealTime, 0)
                                 .With(std::make_unique<TileQuoteNotice>(TileQuoteNotice{shown->Handle()})));
  loop->Post(view->Handle(), WindowMessage(UM_PACKET_EVENT, gbn::kRealTime, 0)
                                 .With(std::make_unique<TileQuoteNotice>(TileQuoteNotice{kNoWindow})));
  // A record already deleted: its address is only compared.
  loop->Post(view->Handle(), WindowMessage(UM_PACKET_EVENT, gbn::kRealTime, 12345));
  loop->Post(view->Handle(), WindowMessage(UM_PACKET_EVENT, gbn::kGroupList, gbn::kGroupUpdate));
  PumpFor(100ms);
  dm->SetViewMode(1);
  ScanEnd();
  loop->Post(view->Handle(), WindowMessage(UM_PACKET_EVENT, gbn::kRealTime, 12345));
  PumpFor(100ms);
  EXPECT_EQ(view->Grid().GetItemCount(), 3);
}

}  // namespace
}  // namespace yul::test
