// The main window on the desktop, logged in against the local test peer:
// the window manager may resize and maximise it down to its least size, and
// the caption bar follows the desktop's maximise; no toolkit complaint.
#include <gtest/gtest.h>

#include <chrono>

#include <wx/display.h>

#include "controls/my_title_bar.h"
#include "resources/resource_ids.h"
#include "tests/ui/app_test_support.h"
#include "ui_support/pump.h"
#include "ui_support/toolkit_log.h"
#include "ui_support/window_manager.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

class AppDesktop : public AppEndToEnd {};

TEST_F(AppDesktop, TheDesktopMaySizeAndMaximiseTheMainWindow) {
  test::ToolkitLog::Install();
  const int criticals = test::ToolkitLog::Criticals().load();
  const int warnings = test::ToolkitLog::Warnings().load();
  StartPeer({"--stocks", "20", "--date", "20240105"});
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  ASSERT_TRUE(Start(app, script));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  test::PumpFor(300ms);

  const test::DesktopSizing sizing = test::ReadDesktopSizing(*frame);
  EXPECT_TRUE(sizing.HasLeastSize(CBorderlessFrame::kMinWidth, CBorderlessFrame::kMinHeight)) << sizing.hints;
  EXPECT_FALSE(sizing.HasLargestSize()) << sizing.hints;
  EXPECT_TRUE(sizing.Resizable() && sizing.Maximisable()) << sizing.actions;
  EXPECT_TRUE(sizing.Undecorated()) << sizing.extents;

  // Maximised by the window manager, restored by the caption bar.
  CBitButton& max = frame->GetCaptionBar()->MaximiseButton();
  const wxSize normal = frame->GetSize();
  frame->Maximize(true);
  const wxSize work = wxDisplay(0u).GetClientArea().GetSize();
  ASSERT_TRUE(test::PumpUntil([&] { return frame->GetSize() == work; }, 3s));
  EXPECT_TRUE(test::PumpUntil([&] { return max.GetCurrentBitmapId() == res::IDB_CAPTION_RESTORE; }, 1s));
  test::PumpFor(300ms);
  test::SaveScreenshot("main_window_maximised_by_the_desktop", test::ScreenRectOf(*frame));
  sim_.MouseMove(max.ClientToScreen(wxPoint(8, 8)));
  test::PumpFor(60ms);
  sim_.MouseClick();
  EXPECT_TRUE(test::PumpUntil([&] { return frame->GetSize() == normal; }, 3s));
  EXPECT_TRUE(test::PumpUntil([&] { return max.GetCurrentBitmapId() == res::IDB_CAPTION_MAXIMISE; }, 1s));
  test::PumpFor(300ms);
  EXPECT_EQ(test::ToolkitLog::Criticals().load() - criticals + test::ToolkitLog::Warnings().load() - warnings, 0);
  Stop(app);
}

}  // namespace
}  // namespace yul
