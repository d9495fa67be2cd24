// The scan-result view in the whole program against the local test peer:
// the current 뮤켄 scan after each login (the first connection drops right
// after its login answers), its tiles, time and picker, a past minute chosen
// with the mouse, the grid and the tiles as the top bar switches them, and
// price pushes that repaint only their own tile or row.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <wx/eventfilter.h>

#include "market/kj_list_ctrl.h"
#include "market/kj_tile.h"
#include "market/kj_time.h"
#include "market/kj_view.h"
#include "market/model/past_minutes.h"
#include "market/model/scan_time_label.h"
#include "market/stk_item.h"
#include "platform/core/text.h"
#include "platform/ui/wx_text.h"
#include "session/cpkt.h"
#include "session/cpkt_lines.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "shell/yul_app.h"
#include "tests/ui/app_test_support.h"
#include "tests/ui/screenshot.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

// Every paint the toolkit hands out, by window, with the area it covered.
class PaintLog : public wxEventFilter {
 public:
  PaintLog() { wxEvtHandler::AddFilter(this); }
  ~PaintLog() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT) {
      if (auto* w = dynamic_cast<wxWindow*>(event.GetEventObject())) {
        ++count[w];
        area[w].Union(w->GetUpdateRegion().GetBox());
      }
    }
    return Event_Skip;
  }
  void Clear() {
    count.clear();
    area.clear();
  }
  std::map<const wxWindow*, int> count;
  std::map<const wxWindow*, wxRect> area;
};

// The requests of one connection of the peer's log (numbered from 1).
std::string SessionRequests(const std::string& log, int number) {
  const std::string mark = "\"number\": " + std::to_string(number) + ",";
  const auto at = log.find(mark);
  if (at == std::string::npos) return {};
  const auto next = log.find("\"number\": ", at + mark.size());
  return log.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

// Pixels of the sort bar's area that are not the band's colour.
int SortBarMarks(const CKJView& view) {
  const wxPoint origin = test::ScreenRectOf(view).GetPosition();
  const wxImage shot = test::GrabScreenArea(wxRect(origin + wxPoint(20, 10), wxSize(228, 18)));
  int marks = 0;
  for (int y = 0; y < shot.GetHeight(); ++y) {
    for (int x = 0; x < shot.GetWidth(); ++x) marks += test::PixelAt(shot, x, y) != wxColour(238, 227, 197);
  }
  return marks;
}

// A price push for `record`'s stock at another price, as the data server
// sends it.
void PushNewPrice(CDataManager& dm, CKJData* record) {
  test::QuoteFields q;
  {
    CMyLock lock(dm.DispatchMutex());
    q.code = record->SHCODE;
    q.price = (record->quote ? record->quote->price : 10000) + 100;
  }
  dm.PushReceived(std::make_unique<Packet>(test::PricePush(q.code, q.Line())));
}

TEST_F(AppEndToEnd, ScanViewAfterEachLoginAPastMinuteBothModesAndPricePushes) {
  // A holiday, so the picker lists the whole day whatever the clock says.
  StartPeer({"--date", "20240105", "--holiday", "--stocks", "80", "--misbehave", "close-mid-packet",
             "--misbehave-on", "1"});
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  ASSERT_TRUE(Start(app, script));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  CKJView* view = frame->GetKJView();
  ASSERT_NE(view, nullptr);
  CDataManager& dm = *app.m_pDataManager;

  // The dropped first connection is replaced; the new one's first request
  // after its login is the current 뮤켄 scan.
  ASSERT_TRUE(test::PumpUntil([&] { return SessionRequests(DataLog(), 2).find("<GBN>3014</GBN>") != std::string::npos; },
                              40s))
      << DataLog().substr(0, 3000);
  const std::string second = SessionRequests(DataLog(), 2);
  EXPECT_NE(second.find("<IDX>3007</IDX><MARKET>2</MARKET><CHK>1</CHK></PKT>"), std::string::npos) << second;

  // The answer: tiles in the reverse of the result map's order, the time,
  // the picker with the day's minutes.
  ASSERT_TRUE(test::PumpUntil([&] {
    return !view->TimeText().empty() && !view->TileBoard().ShownTiles().empty() &&
           view->TimePanel().MinuteList().GetCount() > 0;
  }, 20s));
  test::PumpFor(300ms);
  {
    std::vector<CKJData*> expected;
    CMyLock lock(dm.DispatchMutex());
    for (auto& [code, record] : dm.ScanResultsLocked()) expected.insert(expected.begin(), record.get());
    std::vector<CKJData*> order;
    for (std::size_t t = 0; t < view->TileBoard().TileCount(); ++t) order.push_back(view->TileBoard().RecordAt(t));
    EXPECT_EQ(order, expected);
    // Windows for the first of them, those in reach of the view.
    const std::vector<CSTKItem*> windows = view->TileBoard().ShownTiles();
    ASSERT_FALSE(windows.empty());
    ASSERT_LE(windows.size(), expected.size());
    for (std::size_t t = 0; t < windows.size(); ++t) EXPECT_EQ(windows[t]->GetRecord(), expected[t]) << t;
  }
  EXPECT_EQ(view->TimeText(), ScanTimeLabel(dm.GetScanTimeStamp()));
  EXPECT_EQ(view->TimeText().substr(0, 6), u"01/05 ");
  CKJTime& picker = view->TimePanel();
  EXPECT_TRUE(picker.IsShownOnScreen());
  ASSERT_EQ(picker.DateCombo().GetCurSel(), 0);
  EXPECT_EQ(picker.DateCombo().GetLBText(0), "20240104");
  EXPECT_EQ(picker.MinuteList().GetCount(), 380u);
  EXPECT_GT(SortBarMarks(*view), 0);
  test::SaveScreenshot("scan_view_tiles", test::ScreenRectOf(*frame));

  // A minute chosen with the mouse: the past-time scan at that moment.
  wxListBox& minutes = picker.MinuteList();
  sim_.MouseMove(minutes.ClientToScreen(wxPoint(30, 8)));
  test::PumpFor(100ms);
  sim_.MouseClick();
  ASSERT_TRUE(test::PumpUntil([&] { return minutes.GetSelection() != wxNOT_FOUND; }));
  const std::u16string htime = PastMinuteStamp(u"20240104", FromWx(minutes.GetString(minutes.GetSelection())));
  ASSERT_EQ(htime.size(), 14u);
  const std::string asked = "<IDX>3016</IDX><MARKET>2</MARKET><CHK>1</CHK><HTIME>" + Utf16ToUtf8(htime) + "</HTIME>";
  ASSERT_TRUE(test::PumpUntil([&] { return SessionRequests(DataLog(), 2).find(asked) != std::string::npos; }, 10s));
  EXPECT_EQ(dm.GetSearchKind(), search_kind::kPastTime);
  EXPECT_EQ(dm.GetPastMinute(), htime);
  ASSERT_TRUE(test::PumpUntil([&] { return view->TimeText() == ScanTimeLabel(htime); }, 10s));
  ASSERT_TRUE(test::PumpUntil([&] { return !view->TileBoard().ShownTiles().empty(); }));
  EXPECT_EQ(minutes.GetCount(), 380u);  // the past-time answer keeps the list
  EXPECT_NE(minutes.GetSelection(), wxNOT_FOUND);
  test::PumpFor(300ms);

  // A price push repaints its own tile and no other.
  PaintLog paints;
  CSTKItem* pushedTile = view->TileBoard().ShownTiles().front();
  PushNewPrice(dm, pushedTile->GetRecord());
  ASSERT_TRUE(test::PumpUntil([&] { return paints.count[pushedTile] > 0; }));
  test::PumpFor(200ms);
  for (CSTKItem* t : view->TileBoard().ShownTiles()) {
    if (t != pushedTile) {
      EXPECT_EQ(paints.count[t], 0) << "a tile without a push was painted";
    }
  }

  // GRID, as the top bar switches it: the grid with one row per result, and
  // the band without the sort bar.
  auto postModeSwitch = [&](std::int32_t mode) {
    dm.SetViewMode(mode);
    app.Loop().Post(dm.KJView(), WindowMessage(UM_PACKET_EVENT, gbn::kScanEnd, 0));
  };
  postModeSwitch(1);
  std::size_t results = 0;
  {
    CMyLock lock(dm.DispatchMutex());
    results = dm.ScanResultsLocked().size();
  }
  ASSERT_TRUE(test::PumpUntil([&] { return view->Grid().IsShownOnScreen(); }));
  EXPECT_EQ(static_cast<std::size_t>(view->Grid().GetItemCount()), results);
  EXPECT_FALSE(view->TileBoard().IsShown());
  test::PumpFor(300ms);
  EXPECT_EQ(SortBarMarks(*view), 0);
  test::SaveScreenshot("scan_view_grid", test::ScreenRectOf(*frame));

  // A price push repaints its own row only.
  paints.Clear();
  auto* pushedRecord = static_cast<CKJData*>(view->Grid().GetItemUserData(1));
  const wxRect row = view->Grid().GetItemRect(1);
  PushNewPrice(dm, pushedRecord);
  ASSERT_TRUE(test::PumpUntil([&] { return paints.count[&view->Grid()] > 0; }));
  test::PumpFor(200ms);
  EXPECT_TRUE(row.Contains(paints.area[&view->Grid()]))
      << "painted " << paints.area[&view->Grid()].x << "," << paints.area[&view->Grid()].y << " "
      << paints.area[&view->Grid()].width << "x" << paints.area[&view->Grid()].height;

  // TILE again: the board and the sort bar are back.
  postModeSwitch(0);
  ASSERT_TRUE(test::PumpUntil([&] { return view->TileBoard().IsShownOnScreen(); }));
  EXPECT_FALSE(view->Grid().IsShown());
  test::PumpFor(300ms);
  EXPECT_GT(SortBarMarks(*view), 0);

  Stop(app);
}

}  // namespace
}  // namespace yul
