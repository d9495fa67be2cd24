// The program's own scroll bars in the whole program: started as the program
// starts (nothing in the environment asks GTK for classic bars), the grid of
// a scan longer than its pane shows its vertical bar with the pointer far
// away, where GTK 3's overlay indicators would have faded out.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>

#include "market/kj_list_ctrl.h"
#include "market/kj_view.h"
#include "session/data_manager.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "shell/yul_app.h"
#include "tests/ui/app_test_support.h"
#include "tests/ui/screenshot.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

// An environment variable taken away for one test and put back after it.
class WithoutVariable {
 public:
  explicit WithoutVariable(const char* name) : name_(name) {
    if (const char* v = ::getenv(name)) old_ = v;
    ::unsetenv(name);
  }
  ~WithoutVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

int Brightness(const wxColour& c) { return c.Red() + c.Green() + c.Blue(); }

std::string Rgb(const wxColour& c) {
  return c.IsOk() ? "RGB(" + std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
                        std::to_string(c.Blue()) + ")"
                  : "none";
}

TEST_F(AppEndToEnd, GridShowsItsVerticalScrollBarWithThePointerElsewhere) {
  WithoutVariable overlay("GTK_OVERLAY_SCROLLING");
  // Every scan finds 80 stocks: far more rows than the pane holds.
  StartPeer({"--stocks", "200", "--scan-size", "80"});
  CYULApp app(folder_.path());
  app.PrepareProcess();
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  ASSERT_TRUE(Start(app, script));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  CKJView* view = frame->GetKJView();
  ASSERT_NE(view, nullptr);
  CDataManager& dm = *app.m_pDataManager;
  ASSERT_TRUE(test::PumpUntil([&] { return !view->TimeText().empty(); }, 30s));

  // GRID, as the top bar switches it.
  dm.SetViewMode(1);
  app.Loop().Post(dm.KJView(), WindowMessage(UM_PACKET_EVENT, gbn::kScanEnd, 0));
  CKJListCtrl& grid = view->Grid();
  ASSERT_TRUE(test::PumpUntil([&] { return grid.IsShownOnScreen() && grid.GetItemCount() >= 80; }, 20s));
  const int rowHeight = grid.GetItemRect(0).height;
  ASSERT_GT(rowHeight, 0);
  ASSERT_GT(grid.GetItemCount() * rowHeight, grid.GetClientSize().y) << "the rows fit; nothing to scroll";

  // The pointer far from the grid, and time for an overlay indicator to fade.
  sim_.MouseMove(test::ScreenRectOf(*frame).GetPosition() + wxPoint(40, 300));
  test::PumpFor(2500ms);
  const wxRect outer = grid.GetScreenRect();
  const wxRect client = test::ScreenRectOf(grid);
  const wxImage shot = test::GrabScreenArea(outer);
  test::SaveScreenshot("grid_scroll_bar", test::ScreenRectOf(*frame));
  ASSERT_TRUE(shot.IsOk());

  // The bar takes its own room at the right of the rows, as wide as a bar.
  const int barWidth = outer.GetRight() - client.GetRight();
  EXPECT_GE(barWidth, 6) << "no room beside the rows for a bar";
  // Down the middle of that room: the slider at the top (the list is at its
  // first row), then the trough, in two colours of their own that are not
  // the rows' white.
  const int x = shot.GetWidth() - 1 - barWidth / 2;
  const wxColour slider = test::PixelAt(shot, x, 6);
  const wxColour trough = test::PixelAt(shot, x, shot.GetHeight() - 24);
  EXPECT_NE(slider, CKJListCtrl::rowColour) << Rgb(slider);
  EXPECT_NE(trough, CKJListCtrl::rowColour) << Rgb(trough);
  EXPECT_LT(Brightness(slider) + 40, Brightness(trough)) << "no slider on its trough: " << Rgb(slider)
                                                          << " on " << Rgb(trough);
  Stop(app);
}

}  // namespace
}  // namespace yul
