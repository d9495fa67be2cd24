// The whole program as the demo runs it (its own process set-up, so scroll
// bars take their room; the peer's 300-stock market with its pushes): every
// bar of the main window dragged alone, in small steps as a hand drags it,
// from the opening layout to each end and back, with the toolkit's
// complaints counted; and panes left less room than their children need,
// which are hidden whole (read from GTK, and from the screen's pixels) and
// come back at their place with the room.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include <wx/display.h>

#include "chart/chart_view.h"
#include "controls/my_splitter_wnd.h"
#include "market/kj_list_ctrl.h"
#include "market/kj_view.h"
#include "session/data_manager.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "tests/ui/app_test_support.h"
#include "tests/ui/screenshot.h"
#include "ui_support/pump.h"
#include "ui_support/toolkit_log.h"
#include "ui_support/toolkit_place.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

const wxColour kSplitterFace(240, 240, 240);
const wxColour kSplitterBarFrame(180, 184, 195);
const wxColour kChartPaneBackground(58, 58, 58);

std::string Rgb(const wxColour& c) {
  return "RGB(" + std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," + std::to_string(c.Blue()) + ")";
}

class AppPaneRoom : public AppEndToEnd {
 protected:
  // The program against the demo's peer, logged in, the first scan shown as
  // tiles (view mode 0) or as a grid (1); null when it did not start.
  CMainFrame* StartDemo(CYULApp& app, int viewMode) {
    test::ToolkitLog::Install();
    app.PrepareProcess();
    StartPeer({"--push-rate", "20", "--master-first"});
    test::UiScript script;
    ScriptLogin(script, "trader7", "demo");
    if (!Start(app, script)) return nullptr;
    CMainFrame* frame = app.MainFrame();
    if (frame == nullptr) return nullptr;
    CKJView& view = *frame->GetKJView();
    EXPECT_TRUE(test::PumpUntil([&] { return !view.TimeText().empty(); }, 30s)) << "no scan answer";
    if (viewMode != 0) {
      // As the top bar switches to GRID.
      CDataManager& dm = *app.m_pDataManager;
      dm.SetViewMode(viewMode);
      app.Loop().Post(dm.KJView(), WindowMessage(UM_PACKET_EVENT, gbn::kScanEnd, 0));
      EXPECT_TRUE(test::PumpUntil([&] { return view.Grid().IsShownOnScreen() && view.Grid().GetItemCount() > 0; }, 20s));
    } else {
      // The board by its id: its header and the chart's share a name.
      const wxWindow* board = view.FindWindow(CKJView::kTileBoardId);
      EXPECT_TRUE(board != nullptr && test::PumpUntil([&] { return board->IsShownOnScreen(); }, 20s));
    }
    test::PumpFor(500ms);
    criticals_ = test::ToolkitLog::Criticals().load();
    warnings_ = test::ToolkitLog::Warnings().load();
    return frame;
  }
  int Complaints() const {
    return test::ToolkitLog::Criticals().load() - criticals_ + test::ToolkitLog::Warnings().load() - warnings_;
  }

  // A drag with the left button, the pointer moved a few pixels at a time.
  void Drag(const wxPoint& from, const wxPoint& to) {
    sim_.MouseMove(from);
    test::PumpFor(60ms);
    sim_.MouseDown();
    test::PumpFor(60ms);
    const wxPoint way = to - from;
    const int steps = std::max(1, std::max(std::abs(way.x), std::abs(way.y)) / 10);
    for (int i = 1; i <= steps; ++i) {
      const int before = Complaints();
      const wxPoint at = from + wxPoint(way.x * i / steps, way.y * i / steps);
      sim_.MouseMove(at);
      test::PumpFor(8ms);
      if (Complaints() > before) ADD_FAILURE() << "a toolkit complaint with the pointer at " << at.x << ", " << at.y;
    }
    test::PumpFor(60ms);
    sim_.MouseUp();
    test::PumpFor(200ms);
  }
  // The middle of a bar, a rectangle in `w`'s client coordinates, on the screen.
  static wxPoint Middle(const wxWindow& w, const wxRect& bar) {
    return w.ClientToScreen(bar.GetPosition() + wxPoint(bar.width / 2, bar.height / 2));
  }
  static wxRect Screen() { return wxDisplay(0u).GetGeometry(); }

  // The colours on the screen in `area` (screen coordinates) that are not
  // among `allowed`, a few of them for the message; empty when none.
  static std::string ForeignColours(const wxRect& area, std::initializer_list<wxColour> allowed) {
    const wxImage shot = test::GrabScreenArea(area);
    if (!shot.IsOk()) return "no screenshot";
    std::string found;
    int count = 0;
    for (int y = 0; y < shot.GetHeight(); ++y) {
      for (int x = 0; x < shot.GetWidth(); ++x) {
        const wxColour c = test::PixelAt(shot, x, y);
        bool ok = false;
        for (const wxColour& a : allowed) ok = ok || c == a;
        if (!ok && ++count <= 4) found += Rgb(c) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ") ";
      }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels: " + found;
  }

 private:
  int criticals_ = 0;
  int warnings_ = 0;
};

class AppBarsAlone : public AppPaneRoom, public testing::WithParamInterface<int> {};

TEST_P(AppBarsAlone, EachBarToBothEndsAndBackRaisesNoToolkitComplaint) {
  CYULApp app(folder_.path());
  CMainFrame* frame = StartDemo(app, GetParam());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Complaints(), 0) << "on starting";
  CMySplitterWnd& outer = *frame->GetOuterSplitter();
  CMySplitterWnd& left = *frame->GetLeftSplitter();
  CMySplitterWnd& right = *frame->GetRightSplitter();
  const wxRect screen = Screen();
  struct Bar {
    const char* name;
    CMySplitterWnd* grid;
    bool column;
  };
  for (const Bar& bar : {Bar{"the column bar", &outer, true}, Bar{"the left row bar", &left, false},
                         Bar{"the right row bar", &right, false}}) {
    for (int end : {-1, +1}) {
      SCOPED_TRACE(testing::Message() << bar.name << (end < 0 ? " to the start" : " to the end") << " and back");
      const wxRect opening = bar.column ? bar.grid->GetColumnBarRect(0) : bar.grid->GetRowBarRect(0);
      const wxPoint home = Middle(*bar.grid, opening);
      wxPoint edge = home;
      if (bar.column) {
        edge.x = end < 0 ? screen.GetLeft() : screen.GetRight();
      } else {
        edge.y = end < 0 ? screen.GetTop() : screen.GetBottom();
      }
      Drag(home, edge);
      EXPECT_EQ(Complaints(), 0) << "at the edge";
      const wxRect there = bar.column ? bar.grid->GetColumnBarRect(0) : bar.grid->GetRowBarRect(0);
      Drag(Middle(*bar.grid, there), home);
      EXPECT_EQ(Complaints(), 0) << "on the way back";
      EXPECT_EQ(bar.column ? bar.grid->GetColumnBarRect(0) : bar.grid->GetRowBarRect(0), opening);
    }
  }
  // Every pane is on the screen again.
  EXPECT_TRUE(frame->GetKJView()->IsShownOnScreen());
  EXPECT_TRUE(frame->GetChartView()->IsShownOnScreen());
  Stop(app);
}

INSTANTIATE_TEST_SUITE_P(Modes, AppBarsAlone, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) { return info.param == 0 ? "Tiles" : "Grid"; });

// The right column's cell of the outer splitter, on the screen.
wxRect RightColumnOnScreen(const CMySplitterWnd& outer) {
  const wxRect bar = outer.GetColumnBarRect(0);
  const wxPoint at = outer.ClientToScreen(wxPoint(bar.GetRight() + 1, CMySplitterWnd::kBorder));
  return {at, wxSize(outer.GetColumnWidth(1), outer.GetRowHeight(0))};
}

TEST_F(AppPaneRoom, PanesWithTooLittleRoomAreHiddenWholeAndComeBackAtTheirPlace) {
  CYULApp app(folder_.path());
  CMainFrame* frame = StartDemo(app, 0);
  ASSERT_NE(frame, nullptr);
  CMySplitterWnd& outer = *frame->GetOuterSplitter();
  CMySplitterWnd& right = *frame->GetRightSplitter();
  CKJView& scan = *frame->GetKJView();
  CChartView& charts = *frame->GetChartView();
  const wxRect screen = Screen();
  const auto mapped = [](const wxWindow& w) { return test::ToolkitPlaceOf(w).mapped; };
  const auto allocation = [](const wxWindow& w) { return test::ToolkitPlaceOf(w).rect; };
  ASSERT_TRUE(mapped(scan) && mapped(charts));
  const wxRect scanAt = allocation(scan);
  const wxRect chartsAt = allocation(charts);

  {
    SCOPED_TRACE("the column bar at the right edge");
    const wxPoint home = Middle(outer, outer.GetColumnBarRect(0));
    Drag(home, wxPoint(screen.GetRight(), home.y));
    test::PumpFor(300ms);
    ASSERT_LT(outer.GetColumnWidth(1), 20);
    EXPECT_FALSE(mapped(scan)) << test::ToolkitPlaceOf(scan);
    EXPECT_FALSE(mapped(charts)) << test::ToolkitPlaceOf(charts);
    // The strip shows the splitters' face and bar frames, no piece of a pane.
    const wxRect strip = RightColumnOnScreen(outer);
    test::SaveScreenshot("pane_room_column_bar_right", test::ScreenRectOf(*frame));
    EXPECT_EQ(ForeignColours(strip, {kSplitterFace, kSplitterBarFrame}), "");
    Drag(Middle(outer, outer.GetColumnBarRect(0)), home);
    EXPECT_TRUE(test::PumpUntil([&] { return mapped(scan) && mapped(charts); }, 3s));
    EXPECT_EQ(allocation(scan), scanAt);
    EXPECT_EQ(allocation(charts), chartsAt);
  }
  {
    SCOPED_TRACE("the chart pane 10 px high");
    const wxPoint home = Middle(right, right.GetRowBarRect(0));
    Drag(home, wxPoint(home.x, screen.GetBottom()));
    test::PumpFor(300ms);
    ASSERT_EQ(right.GetRowHeight(1), 10);
    EXPECT_FALSE(mapped(charts)) << test::ToolkitPlaceOf(charts);
    EXPECT_TRUE(mapped(scan));
    const wxRect bar = right.GetRowBarRect(0);
    const wxRect strip(right.ClientToScreen(wxPoint(CMySplitterWnd::kBorder, bar.GetBottom() + 1)),
                       wxSize(right.GetColumnWidth(0), right.GetRowHeight(1)));
    test::SaveScreenshot("pane_room_chart_pane_low", test::ScreenRectOf(*frame));
    EXPECT_EQ(ForeignColours(strip, {kSplitterFace, kSplitterBarFrame}), "");
    Drag(Middle(right, right.GetRowBarRect(0)), home);
    EXPECT_TRUE(test::PumpUntil([&] { return mapped(charts); }, 3s));
    EXPECT_EQ(allocation(charts), chartsAt);
  }
  {
    SCOPED_TRACE("the left chart 3 px wide");
    CMySplitter& bar = charts.Splitter();
    CKJChartWnd& chart = charts.LeftChart();
    const wxRect chartAt = allocation(chart);
    const wxPoint home = Middle(bar, wxRect(bar.GetClientSize()));
    Drag(home, home + wxPoint(3 - bar.GetPosition().x, 0));
    test::PumpFor(300ms);
    ASSERT_EQ(bar.GetPosition().x, 3);
    EXPECT_FALSE(mapped(chart)) << test::ToolkitPlaceOf(chart);
    EXPECT_TRUE(mapped(charts.RightChart()));
    test::SaveScreenshot("pane_room_left_chart_narrow", test::ScreenRectOf(*frame));
    EXPECT_EQ(ForeignColours(wxRect(charts.ClientToScreen(wxPoint(0, 0)), wxSize(3, charts.GetClientSize().y)),
                             {kChartPaneBackground}),
              "");
    Drag(Middle(bar, wxRect(bar.GetClientSize())), home);
    EXPECT_TRUE(test::PumpUntil([&] { return mapped(chart); }, 3s));
    EXPECT_EQ(allocation(chart), chartAt);
  }
  {
    SCOPED_TRACE("the main window at its least size");
    const wxSize opening = frame->GetSize();
    frame->SetSize(frame->GetMinSize());
    ASSERT_TRUE(test::PumpUntil([&] { return frame->GetSize() == frame->GetMinSize(); }, 3s));
    test::PumpFor(500ms);
    EXPECT_FALSE(mapped(scan)) << test::ToolkitPlaceOf(scan);
    EXPECT_FALSE(mapped(charts)) << test::ToolkitPlaceOf(charts);
    test::SaveScreenshot("pane_room_least_window", test::ScreenRectOf(*frame));
    EXPECT_EQ(ForeignColours(RightColumnOnScreen(outer), {kSplitterFace, kSplitterBarFrame}), "");
    frame->SetSize(opening);
    ASSERT_TRUE(test::PumpUntil([&] { return frame->GetSize() == opening; }, 3s));
    EXPECT_TRUE(test::PumpUntil([&] { return mapped(scan) && mapped(charts); }, 3s));
    EXPECT_EQ(allocation(scan), scanAt);
    EXPECT_EQ(allocation(charts), chartsAt);
  }
  Stop(app);
}

}  // namespace
}  // namespace yul
