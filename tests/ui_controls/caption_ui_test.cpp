#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/frame.h>

#include "controls/my_title_bar.h"
#include "resources/resource_ids.h"
#include "ui_support/screen.h"

namespace yul::test {
namespace {

// A borderless frame with the caption bar, as the main frame has.
class CaptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "caption", wxPoint(100, 100), wxSize(800, 300),
                        wxBORDER_NONE | wxRESIZE_BORDER);
    frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
      closed = true;
      e.Skip();
    });
    bar = new CMyTitleBar;
    bar->Create(frame, 100);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(std::chrono::milliseconds(150));
  }
  void TearDown() override {
    if (!closed) frame->Destroy();
    PumpFor(std::chrono::milliseconds(30));
  }
  wxFrame* frame = nullptr;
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
  const wxRect normal = frame->GetRect();
  user.Click(max, wxPoint(8, 8));
  ASSERT_TRUE(PumpUntil([&] { return frame->GetRect() == wxDisplay(0u).GetClientArea(); }));
  EXPECT_TRUE(bar->IsOwnerMaximised());
  EXPECT_EQ(max.GetCurrentBitmapId(), res::IDB_CAPTION_RESTORE);
  PumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(max.GetPosition().x, frame->GetClientSize().x - 40);  // laid out for the new width
  user.Click(max, wxPoint(8, 8));
  ASSERT_TRUE(PumpUntil([&] { return frame->GetRect() == normal; }));
  EXPECT_FALSE(bar->IsOwnerMaximised());
  EXPECT_EQ(max.GetCurrentBitmapId(), res::IDB_CAPTION_MAXIMISE);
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
