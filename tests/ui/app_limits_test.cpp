// The whole program at its limits, against the local test peer: every bar
// of the main window dragged to both its ends, the chart pane's bar where a
// chart is left a narrow strip, and the main window down to its least size,
// with the toolkit's warnings and criticals counted throughout.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "chart/chart_view.h"
#include "market/hoga_view.h"
#include "market/kj_time.h"
#include "market/kj_view.h"
#include "tests/ui/app_test_support.h"
#include "ui_support/toolkit_log.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

class AppLimits : public AppEndToEnd {
 protected:
  // A drag with the left button, in steps, as a hand makes it.
  void Drag(const wxPoint& from, const wxPoint& to) {
    sim_.MouseMove(from);
    test::PumpFor(60ms);
    sim_.MouseDown();
    test::PumpFor(60ms);
    for (int i = 1; i <= 6; ++i) {
      sim_.MouseMove(from + (to - from) * i / 6);
      test::PumpFor(30ms);
    }
    sim_.MouseUp();
    test::PumpFor(150ms);
  }
  // The middle of a bar, a rectangle in `w`'s client coordinates, on the screen.
  static wxPoint Middle(const wxWindow& w, const wxRect& bar) {
    return w.ClientToScreen(bar.GetPosition() + wxPoint(bar.width / 2, bar.height / 2));
  }
  // The program logged in against the peer, its toolkit complaints counted
  // from here on; null when it did not start.
  CMainFrame* StartCounted(CYULApp& app) {
    test::ToolkitLog::Install();
    criticals_ = test::ToolkitLog::Criticals().load();
    warnings_ = test::ToolkitLog::Warnings().load();
    StartPeer({"--stocks", "20", "--date", "20240105"});
    test::UiScript script;
    ScriptLogin(script, "trader7", "demo");
    if (!Start(app, script)) return nullptr;
    test::PumpFor(500ms);
    return app.MainFrame();
  }
  int Complaints() const {
    return test::ToolkitLog::Criticals().load() - criticals_ + test::ToolkitLog::Warnings().load() - warnings_;
  }

 private:
  int criticals_ = 0;
  int warnings_ = 0;
};

TEST_F(AppLimits, EveryBarAtItsEndsAndANarrowChartRaiseNoToolkitComplaint) {
  CYULApp app(folder_.path());
  CMainFrame* frame = StartCounted(app);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Complaints(), 0) << "on starting";
  CMySplitterWnd& outer = *frame->GetOuterSplitter();
  CMySplitterWnd& left = *frame->GetLeftSplitter();
  CMySplitterWnd& right = *frame->GetRightSplitter();
  CChartView& pane = *frame->GetChartView();
  // The chart pane's bar where one chart is left 75 to 115 pixels: less
  // room than its scroll bar needs beside its zoom slider.
  for (int x : {100, pane.GetClientSize().x - 103}) {
    SCOPED_TRACE(x);
    CMySplitter& bar = pane.Splitter();
    const wxPoint grab = Middle(bar, wxRect(bar.GetClientSize()));
    Drag(grab, grab + wxPoint(x - bar.GetPosition().x, 0));
    EXPECT_EQ(bar.GetPosition().x, x);
    EXPECT_EQ(Complaints(), 0);
  }
  const wxPoint far(3000, 3000);
  for (int end : {-1, +1}) {
    SCOPED_TRACE(end);
    const wxPoint column = Middle(outer, outer.GetColumnBarRect(0));
    Drag(column, column + wxPoint(end * far.x, 0));
    for (CMySplitterWnd* grid : {&left, &right}) {
      const wxPoint row = Middle(*grid, grid->GetRowBarRect(0));
      Drag(row, row + wxPoint(0, end * far.y));
    }
    CMySplitter& bar = pane.Splitter();
    const wxPoint between = Middle(bar, wxRect(bar.GetClientSize()));
    Drag(between, between + wxPoint(end * far.x, 0));
    for (CKJChartWnd* chart : {&pane.LeftChart(), &pane.RightChart()}) {
      if (!chart->IsShownOnScreen()) continue;
      CMySplitter& split = chart->Splitter();
      const wxPoint at = Middle(split, wxRect(split.GetClientSize()));
      Drag(at, at + wxPoint(0, end * far.y));
    }
    EXPECT_EQ(Complaints(), 0);
  }
  Stop(app);
}

TEST_F(AppLimits, TheMainWindowAtItsLeastSizesRaisesNoToolkitComplaint) {
  CYULApp app(folder_.path());
  CMainFrame* frame = StartCounted(app);
  ASSERT_NE(frame, nullptr);
  const wxSize least = frame->GetMinSize();
  // Down in steps to the least size, each way alone and both at once: the
  // tick list and the minute list lose the room their scroll bars need.
  for (const wxSize size : {wxSize(900, 600), wxSize(600, 400), wxSize(least.x, 600), wxSize(900, least.y),
                            wxSize(450, 300), least}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    frame->SetSize(size);
    test::PumpFor(300ms);
    EXPECT_EQ(Complaints(), 0);
  }
  // Back up, both lists are on the screen again.
  frame->SetSize(wxSize(1200, 800));
  test::PumpFor(300ms);
  EXPECT_EQ(Complaints(), 0);
  EXPECT_TRUE(frame->GetHogaView()->Ticks().IsShownOnScreen());
  EXPECT_TRUE(frame->GetKJView()->TimePanel().MinuteList().IsShownOnScreen());
  Stop(app);
}

}  // namespace
}  // namespace yul
