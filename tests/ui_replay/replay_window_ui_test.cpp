// The replay window on the screen against the local test peer: its frame,
// a day loaded behind the progress panel, both charts, a pick in its own
// search box, a day of another date, closing; and its order book alone.

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/frame.h>

#include "controls/caption_layout.h"
#include "market/model/hoga_paint_state.h"
#include "replay/core/load_panel_look.h"
#include "replay/core/player_layout.h"
#include "replay/hoga20.h"
#include "resources/resource_ids.h"
#include "ui_replay/replay_ui_fixture.h"
#include "controls/tab_order.h"
#include "ui_support/focus_look.h"
#include "ui_support/screen.h"
#include "ui_support/window_manager.h"
#include "ui_support/toolkit_place.h"

namespace yul::test {
namespace {

TEST_F(ReplayFixture, ADayLoadsBehindItsPanelAndBothChartsFill) {
  Mode("hold");
  CPlayFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8("뮤켄플레이"));
  EXPECT_EQ(frame->CaptionBar().GetSize().y, kCaptionBarHeight);
  EXPECT_EQ(frame->Player().GetClientSize(), wxSize(1274, 834 - kCaptionBarHeight));
  const std::u16string code = PickStock();
  Select(*frame, code);
  CPlayerWnd& player = frame->Player();
  EXPECT_EQ(player.CodeBox().GetValue(), code);
  EXPECT_EQ(player.NameBox().GetValue(), NameOf(code));
  EXPECT_EQ(player.Ctrl().GetYmd(), u"20240105");

  // The summary comes over the session; the first chunk is held by the peer.
  ASSERT_TRUE(PumpUntil([&] { return player.LoadWnd().IsShown(); }, 15s));
  EXPECT_FALSE(player.IsEnabled());
  EXPECT_EQ(player.Book().Memo().GetMemoText(), NameOf(code) + u" 20240105 복기");
  EXPECT_FALSE(player.Core().m_summary.empty());
  // Other windows keep working meanwhile: the loop turns, the panel paints.
  PumpFor(300ms);
  const wxImage shown = GrabScreen();
  const CPlayLoadWnd& panel = player.LoadWnd();
  EXPECT_EQ(Describe(WindowPixel(shown, panel, {0, 0})), Describe(wxColour(58, 58, 58)));
  EXPECT_EQ(Describe(WindowPixel(shown, panel, {5, 5})), Describe(wxColour(216, 216, 216)));
  const wxRect at = panel.GetRect();
  EXPECT_EQ(at.GetSize(), wxSize(300, 60));
  EXPECT_EQ(at.GetPosition(), wxPoint((1274 - 300) / 2, (806 - 60) / 2));
  SaveScreenshot(*frame, "replay_panel.png");

  ASSERT_EQ(peer->Get("/_replay/release"), "released");
  ASSERT_TRUE(PumpUntil([&] { return !player.LoadWnd().IsShown() && player.IsEnabled(); }, 20s));
  const std::string log = PageLog();
  EXPECT_EQ(LastNumber(log, "records"), static_cast<long>(Records(*frame)));
  EXPECT_EQ(LastNumber(log, "ticks"), static_cast<long>(Ticks(*frame)));
  EXPECT_GT(Records(*frame), 1000u);
  EXPECT_EQ(player.Core().m_bLoaded.load(), 1);
  EXPECT_NE(log.find("shcode=" + Utf16ToUtf8(code) + "&market=1&ymd=20240105&htime=080000"), std::string::npos);
  // The business date: the book has the stock list's master.
  HogaPaintState state;
  player.Core().m_book.CopyTo(state);
  EXPECT_EQ(state.masterCode, code);

  ASSERT_TRUE(PumpUntil(
      [&] {
        ForwardCharts();
        return player.UpperChart().Series() != nullptr && player.UpperChart().Series()->Count() > 0 &&
               player.LowerChart().Series() != nullptr && player.LowerChart().Series()->Count() > 0;
      },
      15s));
  EXPECT_EQ(player.UpperChart().GetPeriod(), u"D");
  EXPECT_EQ(player.LowerChart().GetPeriod(), u"m1");
  EXPECT_EQ(player.UpperChart().m_strCode, code);
  PumpFor(300ms);
  SaveScreenshot(*frame, "replay_window.png");

  // A pick in the player's own search box starts a new load.
  const std::u16string other = PickStock(code);
  ASSERT_FALSE(other.empty());
  Mode("normal");
  StockRow row;
  row.code = other;
  row.name = NameOf(other);
  {
    CMyLock lock(dm->DispatchMutex());
    row.master = dm->FindMasterEntryLocked(other);
  }
  player.CodeBox().SelectStock(row);
  ASSERT_TRUE(PumpUntil([&] { return player.Core().m_strCode == other; }, 5s));
  ASSERT_TRUE(PumpUntil([&] { return PageLog().find("shcode=" + Utf16ToUtf8(other)) != std::string::npos; }, 15s));
  ASSERT_TRUE(PumpUntil([&] { return player.Core().m_bLoaded.load() == 1 && !player.LoadWnd().IsShown(); }, 20s));
  EXPECT_EQ(LastNumber(PageLog(), "records"), static_cast<long>(Records(*frame)));
  EXPECT_EQ(player.NameBox().GetValue(), NameOf(other));
}

TEST_F(ReplayFixture, AnotherDayBringsThatDaysMaster) {
  CPlayFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const std::u16string code = PickStock();
  Select(*frame, code);
  CPlayerWnd& player = frame->Player();
  ASSERT_TRUE(PumpUntil([&] { return player.Core().m_bLoaded.load() == 1 && !player.LoadWnd().IsShown(); }, 20s));
  // The user picks the day before in the control bar.
  player.Ctrl().DateCombo().SetFocus();
  PumpFor(100ms);
  sim.Char(WXK_DOWN);
  ASSERT_TRUE(PumpUntil([&] { return player.Ctrl().GetYmd() == u"20240104"; }, 5s));
  ASSERT_TRUE(PumpUntil([&] { return PageLog().find("ymd=20240104") != std::string::npos; }, 15s));
  ASSERT_TRUE(PumpUntil(
      [&] {
        CCritSecLock lock(player.Core().m_cs);
        return player.Core().m_pMaster.Gbn() == gbn::kReplayMaster;
      },
      15s));
  EXPECT_GT(player.Core().CopyHeaderQuote().previousVolume, 0);
  ASSERT_TRUE(PumpUntil([&] { return player.Core().m_bLoaded.load() == 1 && !player.LoadWnd().IsShown(); }, 20s));
  EXPECT_EQ(player.Core().m_strCode, code);  // the stock stays
  // A failed download leaves nothing to play and the player usable.
  Mode("404");
  WindowMessage reload(UM_SELECT_STOCK, 0, 0);
  player.OnMessage(reload);
  ASSERT_TRUE(PumpUntil([&] { return LastNumber(PageLog(), "records") >= 0 && PageLog().find("\"404\"") != std::string::npos; }, 15s));
  ASSERT_TRUE(PumpUntil([&] { return !player.LoadWnd().IsShown() && player.IsEnabled(); }, 15s));
  EXPECT_EQ(player.Core().m_bLoaded.load(), 0);
  EXPECT_EQ(Records(*frame), 0u);
}

TEST_F(ReplayFixture, ClosingTellsTheViewWhichFrameWent) {
  Mode("stall");
  CPlayFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const WindowHandle handle = frame->Handle();
  Select(*frame, PickStock());
  ASSERT_TRUE(PumpUntil([&] { return frame->Player().LoadWnd().IsShown(); }, 15s));
  // Closed while the download stalls: it ends at once, not by the stall.
  const auto start = std::chrono::steady_clock::now();
  frame->Close();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  ASSERT_TRUE(PumpUntil([&] { return hogaWindow.Count(UM_PLAY_CLOSED) == 1; }));
  EXPECT_TRUE(hogaWindow.Has(UM_PLAY_CLOSED, handle, 0));
  ASSERT_TRUE(PumpUntil([&] { return Frame() == nullptr; }));
  EXPECT_FALSE(loop.Post(handle, WindowMessage(UM_PACKET_EVENT, gbn::kReplayData)));
  // The next frame is another window with another handle.
  CPlayFrame* next = Open();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next->Handle(), handle);
}

// Tab walks the window's own controls: from the code box's edit to the
// name box's and back with Shift+Tab, and the key typed next lands in the
// edit reached.
TEST_F(ReplayFixture, TabMovesBetweenTheSearchBoxesAndTheNextKeyLandsThere) {
  CPlayFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  frame->Raise();
  ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }));
  CStkWnd& code = frame->Player().CodeBox();
  CStkWnd& name = frame->Player().NameBox();
  User user;
  user.Click(code.Edit(), wxPoint(10, code.Edit().GetClientSize().y / 2));
  ASSERT_TRUE(PumpUntil([&] { return code.Edit().HasFocus(); }));
  user.Key(WXK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return name.Edit().HasFocus(); }, 1000ms)) << "the focus went elsewhere";
  PumpFor(50ms);
  user.Key('0');
  EXPECT_TRUE(PumpUntil([&] { return name.GetValue() == u"0"; }, 1000ms)) << Utf16ToUtf8(name.GetValue());
  user.Key(WXK_TAB, wxMOD_SHIFT);
  ASSERT_TRUE(PumpUntil([&] { return code.Edit().HasFocus(); }, 1000ms)) << "the focus went elsewhere";
  PumpFor(50ms);
  user.Key('0');
  EXPECT_TRUE(PumpUntil([&] { return code.GetValue() == u"0"; }, 1000ms)) << Utf16ToUtf8(code.GetValue());
  EXPECT_EQ(name.GetValue(), u"0");

  // On from the name box the walk goes through the window's other keyboard
  // controls, never the book's memo, and comes round to the code box.
  const auto inPlayer = [&](const wxWindow* w) {
    for (; w != nullptr; w = w->GetParent())
      if (w == &frame->Player()) return true;
    return false;
  };
  user.Key(WXK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return name.Edit().HasFocus(); }, 1000ms));
  int tabs = 0;
  for (; tabs < 12 && !code.Edit().HasFocus(); ++tabs) {
    const wxWindow* was = wxWindow::FindFocus();
    user.Key(WXK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() != was; }, 1000ms)) << "stuck after " << tabs << " tabs";
    const wxWindow* now = wxWindow::FindFocus();
    EXPECT_TRUE(inPlayer(now)) << "tab " << tabs;
    EXPECT_NE(now, &frame->Player().Book().Memo()) << "tab " << tabs;
  }
  EXPECT_TRUE(code.Edit().HasFocus()) << "not round after " << tabs << " tabs";
  EXPECT_GE(tabs, 3) << "the date and the slider of the control bar at least";
}

// A chart the bar leaves no room is hidden: none of it stays drawn over the
// other chart, and a click where its band stood reaches the other chart,
// not it. Given room again it shows at its new place.
TEST_F(ReplayFixture, AChartGivenNoRoomIsHiddenAndTakesNoClick) {
  CPlayFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CPlayerWnd& player = frame->Player();
  CKJChartWnd& upper = player.UpperChart();
  CKJChartWnd& lower = player.LowerChart();
  CMySplitter& bar = player.Splitter();
  User user;
  const auto drag = [&](int toY) {
    const wxPoint grab = bar.ClientToScreen(wxPoint(200, 1));
    user.Press(bar, wxPoint(200, 1));
    user.DragTo(grab, grab + wxPoint(0, toY - bar.GetPosition().y));
    user.Release();
  };
  const wxRect lowerWas = lower.GetRect();
  drag(2000);  // past the bottom
  ASSERT_EQ(bar.GetPosition().y, 670 - 3);
  EXPECT_EQ(lower.GetRect().height, 0);
  EXPECT_FALSE(lower.IsShownOnScreen());
  EXPECT_FALSE(ToolkitPlaceOf(lower).mapped) << ToolkitPlaceOf(lower);
  ASSERT_TRUE(PumpUntil([&] { return ToolkitPlaceOf(upper).rect == wxRect(582, 0, 692, 667); })) << ToolkitPlaceOf(upper);
  // Where the lower chart's 주 stood.
  user.Click(player, lowerWas.GetPosition() + wxPoint(29 + 12, 14));
  EXPECT_EQ(lower.GetPeriod(), u"m1");
  EXPECT_EQ(upper.GetPeriod(), u"D");
  SaveScreenshot(*frame, "replay_lower_chart_closed.png");

  drag(0);  // exactly onto the top
  ASSERT_EQ(bar.GetPosition().y, 0);
  EXPECT_FALSE(upper.IsShownOnScreen());
  EXPECT_FALSE(ToolkitPlaceOf(upper).mapped) << ToolkitPlaceOf(upper);
  ASSERT_TRUE(PumpUntil([&] { return ToolkitPlaceOf(lower).rect == wxRect(582, 3, 692, 667); })) << ToolkitPlaceOf(lower);
  EXPECT_TRUE(lower.IsShownOnScreen());
  SaveScreenshot(*frame, "replay_upper_chart_closed.png");

  drag(300);
  for (CKJChartWnd* chart : {&upper, &lower}) {
    ASSERT_TRUE(PumpUntil([&] { return ToolkitPlaceOf(*chart).rect == chart->GetRect(); })) << ToolkitPlaceOf(*chart);
    EXPECT_TRUE(chart->IsShownOnScreen());
    EXPECT_TRUE(ToolkitPlaceOf(*chart).mapped);
  }
  EXPECT_EQ(upper.GetRect(), wxRect(582, 0, 692, 300));
}

// The order book alone in a frame of its own.
class ReplayBookWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ToolkitLog::Install();
    criticals = ToolkitLog::Criticals().load();
    warnings = ToolkitLog::Warnings().load();
    frame = new wxFrame(nullptr, wxID_ANY, "book", wxPoint(40, 40), wxDefaultSize);
    frame->SetClientSize(580, 756);
    book = new CHoga20;
    ASSERT_TRUE(book->Create(frame, 4547, wxRect(0, 0, 580, 756), loop, state));
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(100ms);
  }
  void TearDown() override {
    book->Detach();
    frame->Destroy();
    PumpUntil([&] { return wxTopLevelWindows.IndexOf(frame) == wxNOT_FOUND; });
    EXPECT_EQ(ToolkitLog::Criticals().load(), criticals);
    EXPECT_EQ(ToolkitLog::Warnings().load(), warnings);
  }

  int criticals = 0;
  int warnings = 0;
  WxEventLoop loop;
  ReplayBook state;
  wxFrame* frame = nullptr;
  CHoga20* book = nullptr;
};

TEST_F(ReplayBookWindow, TickRowsArriveInOrderAndClear) {
  EXPECT_EQ(book->Memo().GetRect(), wxRect(341, 0, 239, 180));
  EXPECT_EQ(book->Ticks().GetRect(), wxRect(0, 362, 240, 180));
  for (int i = 0; i < 3; ++i) {
    CPKT t;
    t.time = 90000 + i;
    t.price = 10000 + i * 50;
    t.sign = 2;
    state.SetQuote(t);
  }
  ASSERT_TRUE(PumpUntil([&] { return book->Ticks().GetItemCount() == 3; }));
  EXPECT_EQ(book->Ticks().GetItemText(0, 0), u"09:00:02");
  EXPECT_EQ(book->Ticks().GetItemText(2, 0), u"09:00:00");
  state.ClearTicks();
  ASSERT_TRUE(PumpUntil([&] { return book->Ticks().GetItemCount() == 0; }));

  // A record paints the levels the state holds.
  const Packet master(u"<PKT><GBN>3002</GBN><SHCODE>005930</SHCODE><MARKET>1</MARKET><KPRC>10000</KPRC></PKT>");
  state.SetCode(u"005930");
  state.SetMaster(&master);
  HOGAPLAY r;
  r.time = 90005;
  r.askPrice = 10050;
  r.bidPrice = 10000;
  r.levels = u"090005|10050|500|0,090005|10000|0|800";
  state.LoadPlayBook(r);
  ASSERT_TRUE(PumpUntil([&] { return book->PaintedState().ask[0].price == 10050; }));
  const wxImage shown = GrabScreen();
  // The bid bar of 800 against a scale of 800 runs the whole bid area.
  EXPECT_EQ(Describe(WindowPixel(shown, *book, {500, 18 * 20 + 2 + 9})), Describe(wxColour(235, 213, 215)));
  // The tooltip over the best bid: its rate against the base price.
  book->TooltipAt({300, 18 * 20 + 2 + 9}, true);
  EXPECT_EQ(book->TipText(), u"0.00％");
  book->TooltipAt({300, 18 * 19 + 1 + 9}, true);
  EXPECT_EQ(book->TipText(), u"0.50％");
  SaveScreenshot(*frame, "replay_book.png");
}

TEST_F(ReplayBookWindow, ABookAFewPixelsLargeShowsNoTooltip) {
  const Packet master(u"<PKT><GBN>3002</GBN><SHCODE>005930</SHCODE><MARKET>1</MARKET><KPRC>10000</KPRC></PKT>");
  state.SetCode(u"005930");
  state.SetMaster(&master);
  for (const wxSize& size : {wxSize(3, 3), wxSize(580, 6), wxSize(1, 756), wxSize(290, 378)}) {
    book->SetSize(size);
    PumpFor(80ms);
    book->Refresh();
    PumpFor(80ms);
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(1, 1), wxPoint(size.x - 1, size.y - 1)}) {
      book->TooltipAt(p, true);
      if (size.x < 10 || size.y < 10) {
        EXPECT_TRUE(book->TipText().empty()) << size.x << "x" << size.y;
      }
    }
    EXPECT_GE(book->Memo().GetSize().y, 0);
    EXPECT_GE(book->Ticks().GetSize().y, 0);
  }
  // At half size the canvas maps in both directions: the price column's
  // middle sits at x 145.
  book->TooltipAt({145, 18 * 10 + 5}, true);
  EXPECT_FALSE(book->TipText().empty());
}

// Every control Tab reaches in the window shows that it has the focus, and
// looks as before when the focus has gone on.
TEST_F(ReplayFixture, EveryControlTabReachesShowsTheFocus) {
  CPlayFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  frame->Raise();
  ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }));
  CPlayerWnd& player = frame->Player();
  User user;
  user.Click(player.CodeBox().Edit(), wxPoint(10, player.CodeBox().Edit().GetClientSize().y / 2));
  ASSERT_TRUE(PumpUntil([&] { return player.CodeBox().Edit().HasFocus(); }));
  std::vector<wxWindow*> stops = {&player.CodeBox().Edit()};
  for (wxWindow* w = FindNextTabStop(player, *stops.back(), false); w != nullptr && w != stops.front() && stops.size() < 20;
       w = FindNextTabStop(player, *stops.back(), false))
    stops.push_back(w);
  ASSERT_GE(stops.size(), 4u) << "both search boxes, the date and the slider at least";
  const std::vector<int> changes = FocusLookChanges(stops, [&] { user.Key(WXK_TAB); });
  for (std::size_t i = 0; i < stops.size(); ++i)
    EXPECT_GT(changes[i], 0) << "stop " << i << ": " << stops[i]->GetClassInfo()->GetClassName();
  user.Key(WXK_TAB);
  user.Key(WXK_TAB);
  SaveScreenshot(*frame, "replay_focus_two_stops_on.png");
}

// The desktop may resize the replay window down to its least size and
// maximise it; the caption bar follows.
TEST_F(ReplayFixture, TheDesktopMaySizeAndMaximiseTheWindow) {
  CPlayFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  const DesktopSizing sizing = ReadDesktopSizing(*frame);
  EXPECT_TRUE(sizing.HasLeastSize(CBorderlessFrame::kMinWidth, CBorderlessFrame::kMinHeight)) << sizing.hints;
  EXPECT_FALSE(sizing.HasLargestSize()) << sizing.hints;
  EXPECT_TRUE(sizing.Resizable() && sizing.Maximisable()) << sizing.actions;
  EXPECT_TRUE(sizing.Undecorated()) << sizing.extents;
  const wxSize normal = frame->GetSize();
  frame->Maximize(true);  // asked of the window manager
  const wxSize work = wxDisplay(0u).GetClientArea().GetSize();
  ASSERT_TRUE(PumpUntil([&] { return frame->GetSize() == work; }, 3s));
  EXPECT_TRUE(PumpUntil(
      [&] { return frame->CaptionBar().MaximiseButton().GetCurrentBitmapId() == res::IDB_CAPTION_RESTORE; }, 1s));
  SaveScreenshot(*frame, "replay_maximised_by_the_desktop.png");
  User user;
  user.Click(frame->CaptionBar().MaximiseButton(), wxPoint(8, 8));
  EXPECT_TRUE(PumpUntil([&] { return frame->GetSize() == normal; }, 3s));
  EXPECT_FALSE(frame->IsFrameMaximised());
}

}  // namespace
}  // namespace yul::test
