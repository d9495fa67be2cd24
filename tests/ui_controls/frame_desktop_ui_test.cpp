// A borderless frame as the desktop sees it: the window manager may resize
// and maximise it (down to its least size, with no decorations of its own),
// and the caption bar follows the desktop's maximise and restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <wx/display.h>

#include "controls/borderless_frame.h"
#include "controls/my_title_bar.h"
#include "ui_controls/caption_frame.h"
#include "resources/resource_ids.h"
#include "ui_support/gtk_log_counter.h"
#include "ui_support/screen.h"
#include "ui_support/window_manager.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

const wxColour kRimColour(58, 58, 58);
const wxColour kBodyColour(20, 20, 20);

class FrameDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new CaptionFrame;
    frame->Create(nullptr, "desktop", wxPoint(100, 100), wxSize(800, 300));
    bar = new CMyTitleBar;
    bar->Create(frame, 100);
    frame->bar = bar;
    frame->body = new wxWindow(frame, wxID_ANY);
    frame->body->SetBackgroundColour(kBodyColour);
    frame->SendSizeEvent();
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(150ms);
  }
  void TearDown() override {
    frame->Destroy();
    PumpFor(30ms);
    EXPECT_EQ(gtk.Count(), 0) << gtk.First();
  }
  // Where the frame is on the screen, whatever its own idea of its position.
  wxRect OnScreen() const { return wxRect(frame->ClientToScreen(wxPoint(0, 0)), frame->GetSize()); }
  // The rim in its colour along all four edges, the body inside it: the
  // frame looks as it always does.
  void ExpectItsOwnLook(const char* when) {
    const wxImage screen = GrabScreen();
    const wxSize s = frame->GetClientSize();
    for (const wxPoint p : {wxPoint(0, s.y / 2), wxPoint(s.x - 1, s.y / 2), wxPoint(s.x / 2, s.y - 1),
                            wxPoint(2, s.y - 3), wxPoint(s.x - 3, s.y - 3)})
      EXPECT_EQ(Describe(WindowPixel(screen, *frame, p)), Describe(kRimColour)) << when << " at " << p.x << "," << p.y;
    EXPECT_EQ(Describe(WindowPixel(screen, *frame, wxPoint(s.x / 2, s.y / 2))), Describe(kBodyColour)) << when;
    EXPECT_TRUE(ReadDesktopSizing(*frame).Undecorated()) << when << ": " << ReadDesktopSizing(*frame).extents;
  }

  GtkLogCounter gtk;
  CaptionFrame* frame = nullptr;
  CMyTitleBar* bar = nullptr;
  User user;
  wxUIActionSimulator sim;
};

// The window manager is told the least size and no largest one, and allows
// resizing and maximising; a resize by the desktop's own gesture (Alt and
// the right button dragged) sizes the frame, down to its least size.
TEST_F(FrameDesktopTest, TheDesktopResizesTheFrameDownToItsLeastSize) {
  const DesktopSizing sizing = ReadDesktopSizing(*frame);
  EXPECT_TRUE(sizing.HasLeastSize(CBorderlessFrame::kMinWidth, CBorderlessFrame::kMinHeight)) << sizing.hints;
  EXPECT_FALSE(sizing.HasLargestSize()) << sizing.hints;
  EXPECT_TRUE(sizing.Resizable()) << sizing.actions;
  EXPECT_TRUE(sizing.Maximisable()) << sizing.actions;
  ExpectItsOwnLook("at the start");

  const auto desktopDrag = [&](const wxPoint& by) {
    const wxSize body = frame->body->GetClientSize();
    const wxPoint from = frame->body->ClientToScreen(wxPoint(body.x - 30, body.y - 30));
    sim.MouseMove(from);
    user.Settle();
    sim.KeyDown(WXK_ALT);
    sim.MouseDown(wxMOUSE_BTN_RIGHT);
    user.Settle();
    user.DragTo(from, from + by);
    sim.MouseUp(wxMOUSE_BTN_RIGHT);
    sim.KeyUp(WXK_ALT);
    user.Settle(100);
  };
  const wxPoint origin = OnScreen().GetPosition();
  desktopDrag(wxPoint(-150, -60));
  EXPECT_TRUE(PumpUntil([&] { return frame->GetSize() == wxSize(650, 240); }, 2000ms))
      << frame->GetSize().x << "x" << frame->GetSize().y;
  EXPECT_EQ(OnScreen().GetPosition(), origin) << "the top-left corner stays";
  PumpFor(100ms);
  EXPECT_EQ(frame->body->GetSize(), wxSize(650 - 6, 240 - 3 - CMyTitleBar::kDefaultHeight)) << "laid out anew";
  SaveScreenshot(*frame, "frame_desktop_resized.png");
  ExpectItsOwnLook("resized by the desktop");

  desktopDrag(wxPoint(-1000, -1000));
  EXPECT_TRUE(PumpUntil([&] { return frame->GetSize() == wxSize(300, 200); }, 2000ms))
      << frame->GetSize().x << "x" << frame->GetSize().y;
  SaveScreenshot(*frame, "frame_desktop_least.png");

  // The rim still resizes it.
  const wxPoint rim(frame->GetClientSize().x - 1, frame->GetClientSize().y / 2);
  const wxPoint at = frame->ClientToScreen(rim);
  user.Press(*frame, rim);
  user.DragTo(at, at + wxPoint(100, 0));
  user.Release();
  EXPECT_TRUE(PumpUntil([&] { return frame->GetSize() == wxSize(400, 200); })) << frame->GetSize().x;
}

// A maximise asked of the window manager (the _NET_WM_STATE request a
// desktop sends) and its restore: the caption bar's button shows restore
// while the frame is maximised, the rim does not resize it, and the bar's
// restore puts it back where the desktop maximised it from.
TEST_F(FrameDesktopTest, TheCaptionFollowsTheDesktopsMaximiseAndRestore) {
  CBitButton& max = bar->MaximiseButton();
  const wxRect normal = OnScreen();
  const wxSize work = wxDisplay(0u).GetClientArea().GetSize();

  frame->Maximize(true);
  ASSERT_TRUE(PumpUntil([&] { return frame->GetSize() == work; }, 3000ms))
      << frame->GetSize().x << "x" << frame->GetSize().y;
  EXPECT_TRUE(PumpUntil([&] { return max.GetCurrentBitmapId() == res::IDB_CAPTION_RESTORE; }, 1000ms));
  EXPECT_TRUE(frame->IsFrameMaximised());
  PumpFor(100ms);
  EXPECT_EQ(max.GetPosition().x, frame->GetClientSize().x - 40) << "laid out for the new width";
  SaveScreenshot(*frame, "frame_desktop_maximised.png");
  ExpectItsOwnLook("maximised by the desktop");
  // Maximised, the rim resizes nothing.
  const wxPoint rim(frame->GetClientSize().x - 1, frame->GetClientSize().y / 2);
  const wxPoint from = frame->ClientToScreen(rim);
  user.Press(*frame, rim);
  user.DragTo(from, from - wxPoint(150, 0));
  user.Release();
  PumpFor(200ms);
  EXPECT_EQ(frame->GetSize(), work);

  // The bar's restore: back to the place and size it had.
  user.Click(max, wxPoint(8, 8));
  ASSERT_TRUE(PumpUntil([&] { return OnScreen() == normal; }, 3000ms))
      << OnScreen().x << "," << OnScreen().y << " " << OnScreen().width << "x" << OnScreen().height;
  EXPECT_TRUE(PumpUntil([&] { return max.GetCurrentBitmapId() == res::IDB_CAPTION_MAXIMISE; }, 1000ms));
  EXPECT_FALSE(frame->IsFrameMaximised());

  // Maximised and restored by the desktop alone: the button follows both.
  frame->Maximize(true);
  ASSERT_TRUE(PumpUntil([&] { return frame->GetSize() == work; }, 3000ms));
  EXPECT_TRUE(PumpUntil([&] { return max.GetCurrentBitmapId() == res::IDB_CAPTION_RESTORE; }, 1000ms));
  frame->Maximize(false);
  ASSERT_TRUE(PumpUntil([&] { return OnScreen() == normal; }, 3000ms));
  EXPECT_TRUE(PumpUntil([&] { return max.GetCurrentBitmapId() == res::IDB_CAPTION_MAXIMISE; }, 1000ms));
  EXPECT_FALSE(frame->IsFrameMaximised());
  ExpectItsOwnLook("restored by the desktop");

  // The bar's own maximise still works from here.
  user.Click(max, wxPoint(8, 8));
  EXPECT_TRUE(PumpUntil([&] { return frame->GetRect() == wxDisplay(0u).GetClientArea(); }, 3000ms));
  EXPECT_EQ(max.GetCurrentBitmapId(), res::IDB_CAPTION_RESTORE);
  user.Click(max, wxPoint(8, 8));
  EXPECT_TRUE(PumpUntil([&] { return OnScreen() == normal; }, 3000ms));
}

}  // namespace
}  // namespace yul::test
