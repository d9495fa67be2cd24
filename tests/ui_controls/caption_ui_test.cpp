#include <gtest/gtest.h>

#include <chrono>

#include <wx/display.h>
#include <wx/frame.h>

#include "controls/borderless_frame.h"
#include "controls/my_title_bar.h"
#include "ui_controls/caption_frame.h"
#include "resources/resource_ids.h"
#include "ui_support/screen.h"

namespace yul::test {
namespace {

// How long a starved X server and window manager may take to place, map or
// resize a window: a frame they never get to does not get there.
constexpr std::chrono::milliseconds kWindowManagerBound{20000};

class CaptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new CaptionFrame;
    frame->Create(nullptr, "caption", wxPoint(100, 100), wxSize(800, 300));
    frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
      closed = true;
      e.Skip();
    });
    bar = new CMyTitleBar;
    bar->Create(frame, 100);
    frame->bar = bar;
    frame->body = new wxWindow(frame, wxID_ANY);
    frame->body->SetBackgroundColour(wxColour(20, 20, 20));
    frame->SendSizeEvent();
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(std::chrono::milliseconds(150));
  }
  void TearDown() override {
    if (!closed) frame->Destroy();
    PumpFor(std::chrono::milliseconds(30));
  }
  // The image a caption button shows: its top-left pixel is the caption's
  // grey normally and lighter (red for close) while hovered.
  static bool ShowsHover(const wxImage& screen, const CBitButton& b) {
    return WindowPixel(screen, b, wxPoint(1, 1)) != wxColour(58, 58, 58);
  }
  CaptionFrame* frame = nullptr;
  CMyTitleBar* bar = nullptr;
  bool closed = false;
  User user;
};

TEST_F(CaptionTest, ButtonsSitAtTheRightEdgeAndFollowTheWidth) {
  SaveScreenshot(*frame, "caption_bar.png");
  EXPECT_EQ(bar->CloseButton().GetRect(), wxRect(780, 3, 20, 16));
  EXPECT_EQ(bar->MaximiseButton().GetRect(), wxRect(760, 3, 20, 16));
  EXPECT_EQ(bar->MinimiseButton().GetRect(), wxRect(740, 3, 20, 16));
  bar->SetSize(600, CMyTitleBar::kDefaultHeight);
  PumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(bar->CloseButton().GetPosition().x, 580);
  const wxImage screen = GrabScreen();
  EXPECT_EQ(Describe(WindowPixel(screen, *bar, wxPoint(200, 10))), Describe(wxColour(58, 58, 58)));
  EXPECT_EQ(Describe(WindowPixel(screen, *bar, wxPoint(4, 10))), Describe(wxColour(30, 40, 235)));  // the logo
}

// The borderless frame gets no maximising from the window manager; the bar
// places it over the display's work area and back.
TEST_F(CaptionTest, MaximiseTwiceMaximisesThenRestores) {
  CBitButton& max = bar->MaximiseButton();
  ASSERT_TRUE(WaitUntilPlaced(*frame, kWindowManagerBound)) << "the frame does not keep its place";
  const wxRect normal = frame->GetRect();
  user.Click(max, wxPoint(8, 8));
  ASSERT_TRUE(PumpUntil([&] { return frame->GetRect() == wxDisplay(0u).GetClientArea(); }, kWindowManagerBound));
  EXPECT_TRUE(bar->IsOwnerMaximised());
  EXPECT_EQ(max.GetCurrentBitmapId(), res::IDB_CAPTION_RESTORE);
  // Laid out for the new width, once the size event has come.
  PumpUntil([&] { return max.GetPosition().x == frame->GetClientSize().x - 40; });
  EXPECT_EQ(max.GetPosition().x, frame->GetClientSize().x - 40);
  ASSERT_TRUE(WaitUntilPlaced(*frame, kWindowManagerBound)) << "the maximised frame does not keep its place";
  user.Click(max, wxPoint(8, 8));
  ASSERT_TRUE(PumpUntil([&] { return frame->GetRect() == normal; }, kWindowManagerBound))
      << "at " << frame->GetRect().x << "," << frame->GetRect().y << " " << frame->GetRect().width << "x"
      << frame->GetRect().height << ", not " << normal.x << "," << normal.y << "; maximised "
      << bar->IsOwnerMaximised();
  EXPECT_FALSE(bar->IsOwnerMaximised());
  EXPECT_EQ(max.GetCurrentBitmapId(), res::IDB_CAPTION_MAXIMISE);
}

// The buttons move when the frame is maximised or restored: the one that was
// under the pointer must not keep its hover image.
TEST_F(CaptionTest, AMovedButtonDropsItsHoverImage) {
  CBitButton& max = bar->MaximiseButton();
  user.MoveTo(max, wxPoint(8, 8));
  ASSERT_TRUE(PumpUntil([&] { return max.IsHovered(); }));
  ASSERT_TRUE(ShowsHover(GrabScreen(), max)) << "the hover image shows under the pointer";
  user.Click(max, wxPoint(8, 8));
  ASSERT_TRUE(PumpUntil([&] { return frame->GetSize() == wxDisplay(0u).GetClientArea().GetSize(); }));
  PumpFor(std::chrono::milliseconds(200));
  const wxImage maximised = GrabScreen();
  for (CBitButton* b : {&bar->CloseButton(), &max, &bar->MinimiseButton()})
    EXPECT_FALSE(ShowsHover(maximised, *b)) << b->GetLabel() << " after maximise";
  EXPECT_FALSE(max.IsHovered());

  // Restored from where the restore button now is, with the pointer left
  // there: again no button shows its hover image.
  user.Click(max, wxPoint(8, 8));
  ASSERT_TRUE(PumpUntil([&] { return !bar->IsOwnerMaximised() && frame->GetSize() == wxSize(800, 300); }));
  PumpFor(std::chrono::milliseconds(200));
  const wxImage restored = GrabScreen();
  for (CBitButton* b : {&bar->CloseButton(), &max, &bar->MinimiseButton()})
    EXPECT_FALSE(ShowsHover(restored, *b)) << b->GetLabel() << " after restore";
}

// Maximised by the bar (which the window manager does not know of), the
// frame cannot be resized from its rim until it is restored.
TEST_F(CaptionTest, AMaximisedFrameDoesNotResizeFromItsRim) {
  user.Click(bar->MaximiseButton(), wxPoint(8, 8));
  const wxSize work = wxDisplay(0u).GetClientArea().GetSize();
  ASSERT_TRUE(PumpUntil([&] { return frame->GetSize() == work; }));
  EXPECT_TRUE(frame->IsFrameMaximised());
  EXPECT_FALSE(frame->IsMaximized()) << "the window manager was not asked";
  const wxPoint rim(frame->GetClientSize().x - 1, frame->GetClientSize().y / 2);
  EXPECT_EQ(frame->HitTest(rim), BorderHit::kRight);
  const wxPoint from = frame->ClientToScreen(rim);
  user.Press(*frame, rim);
  user.DragTo(from, from - wxPoint(150, 0));
  user.Release();
  PumpFor(std::chrono::milliseconds(200));
  EXPECT_EQ(frame->GetSize(), work);
  EXPECT_EQ(bar->MaximiseButton().GetCurrentBitmapId(), res::IDB_CAPTION_RESTORE);

  // Nor does the bar drag it.
  const wxPoint origin = frame->ClientToScreen(wxPoint(0, 0));
  const wxPoint grab = bar->ClientToScreen(wxPoint(300, 10));
  user.Press(*bar, wxPoint(300, 10));
  user.DragTo(grab, grab + wxPoint(80, 60));
  user.Release();
  PumpFor(std::chrono::milliseconds(200));
  EXPECT_EQ(frame->ClientToScreen(wxPoint(0, 0)), origin);

  // Restored, the rim resizes again.
  user.Click(bar->MaximiseButton(), wxPoint(8, 8));
  ASSERT_TRUE(PumpUntil([&] { return frame->GetSize() == wxSize(800, 300); }));
  const wxPoint rim2(frame->GetClientSize().x - 1, frame->GetClientSize().y / 2);
  const wxPoint from2 = frame->ClientToScreen(rim2);
  user.Press(*frame, rim2);
  user.DragTo(from2, from2 - wxPoint(100, 0));
  user.Release();
  EXPECT_TRUE(PumpUntil([&] { return frame->GetSize().x == 700; })) << frame->GetSize().x;
}

TEST_F(CaptionTest, DraggingTheBarMovesTheFrame) {
  // Where the frame really is on the screen: under a reparenting window
  // manager its own GetPosition can stay at (0,0).
  const auto screenOrigin = [&] { return frame->ClientToScreen(wxPoint(0, 0)); };
  const wxPoint before = screenOrigin();
  const wxPoint grab = bar->ClientToScreen(wxPoint(300, 10));
  user.Press(*bar, wxPoint(300, 10));
  user.DragTo(grab, grab + wxPoint(120, 70));
  user.Release();
  ASSERT_TRUE(PumpUntil([&] { return screenOrigin() != before; }));
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(screenOrigin(), before + wxPoint(120, 70));
}

TEST_F(CaptionTest, CloseAndMinimise) {
  user.Click(bar->MinimiseButton(), wxPoint(8, 8));
  ASSERT_TRUE(PumpUntil([&] { return frame->IsIconized(); }));
  frame->Iconize(false);
  frame->Raise();
  PumpFor(std::chrono::milliseconds(200));
  user.Click(bar->CloseButton(), wxPoint(8, 8));
  ASSERT_TRUE(PumpUntil([&] { return closed; }));
}

}  // namespace
}  // namespace yul::test
