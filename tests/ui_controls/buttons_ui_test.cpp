/*
 * These tests drive the gallery's buttons through a simulated user (press, drag, move, release)
 * and then check three things: the clicks the parent recorded in gallery->clicks (id and state),
 * each button's own state, and screen pixels. GalleryFixture supplies both gallery and user. A
 * test pumps events, or waits with PumpUntil, before it grabs the screen, so that repaints and
 * hover changes have landed first.
 */
#include "resources/resource_ids.h"
#include "ui_controls/gallery_fixture.h"

namespace yul::test {
namespace {

using ButtonsTest = GalleryFixture;

// The toggle alternates between the two bitmap ids: the first click reports state 1 and shows the
// restore face, and the second reports 0 and goes back to maximise.
TEST_F(ButtonsTest, ToggleButtonFlipsOnEachClickAndTheParentSeesTheNewState) {
  CBitButton& b = gallery->toggle;
  user.Click(b, Center(b));
  ASSERT_EQ(gallery->clicks.size(), 1u);
  EXPECT_EQ(gallery->clicks[0].id, 201);
  EXPECT_EQ(gallery->clicks[0].state, 1);
  EXPECT_EQ(b.GetCurrentBitmapId(), res::IDB_CAPTION_RESTORE);
  user.Click(b, Center(b));
  ASSERT_EQ(gallery->clicks.size(), 2u);
  EXPECT_EQ(gallery->clicks[1].state, 0);
  EXPECT_EQ(b.GetCurrentBitmapId(), res::IDB_CAPTION_MAXIMISE);
}

TEST_F(ButtonsTest, APressDraggedOffAndReleasedElsewhereDoesNothing) {
  CBitButton& b = gallery->toggle;
  user.Press(b, Center(b));
  // The drag ends at client point (200,120), outside the button. Releasing there must neither
  // report a click nor flip the toggle state or bitmap.
  user.DragTo(b.ClientToScreen(Center(b)), b.ClientToScreen(wxPoint(200, 120)));
  user.Release();
  EXPECT_TRUE(gallery->clicks.empty());
  EXPECT_EQ(b.GetToggleState(), 0);
  EXPECT_EQ(b.GetCurrentBitmapId(), res::IDB_CAPTION_MAXIMISE);

  // The same for a check button.
  CRoundButton& r = gallery->periods[0];
  user.Press(r, Center(r));
  user.DragTo(r.ClientToScreen(Center(r)), r.ClientToScreen(wxPoint(10, 150)));
  user.Release();
  EXPECT_FALSE(r.GetCheck());
  EXPECT_TRUE(gallery->clicks.empty());
}

TEST_F(ButtonsTest, PressMovementMovesDownRightAndBack) {
  CBitButton& b = gallery->pressMove;
  const wxPoint home = b.GetPosition();
  user.Press(b, Center(b));
  // While pressed, the button is shifted one pixel right and down. On release it returns home, and
  // only then does one click with id 202 arrive.
  EXPECT_EQ(b.GetPosition(), home + wxPoint(1, 1));
  user.Release();
  EXPECT_EQ(b.GetPosition(), home);
  ASSERT_EQ(gallery->clicks.size(), 1u);
  EXPECT_EQ(gallery->clicks[0].id, 202);
}

TEST_F(ButtonsTest, HoverImageShowsTheLowerHalfWhileTheMouseIsOver) {
  CBitButton& b = gallery->hover;
  EXPECT_EQ(b.GetSize(), wxSize(17, 16));  // 17 x 32 with a hover image
  EXPECT_EQ(Describe(WindowPixel(GrabScreen(), b, wxPoint(1, 1))), Describe(wxColour(58, 58, 58)));
  user.MoveTo(b, Center(b));
  // Hover arrives through asynchronous mouse events, so the test waits for IsHovered before
  // sampling pixel (1,1). That pixel turns from the caption grey (58,58,58) to the red hover face,
  // and turns back once the pointer is moved far away at (600,700).
  ASSERT_TRUE(PumpUntil([&] { return b.IsHovered(); }));
  EXPECT_EQ(Describe(WindowPixel(GrabScreen(), b, wxPoint(1, 1))), Describe(wxColour(196, 43, 28)));
  user.MoveTo(*gallery, wxPoint(600, 700));
  ASSERT_TRUE(PumpUntil([&] { return !b.IsHovered(); }));
  EXPECT_EQ(Describe(WindowPixel(GrabScreen(), b, wxPoint(1, 1))), Describe(wxColour(58, 58, 58)));
}

TEST_F(ButtonsTest, ToggleWithoutClickOnlyInToggleMode) {
  // pressMove is not in toggle mode, so Toggle() leaves it at 0. On the toggle button it flips the
  // state and bitmap without reporting any click.
  gallery->pressMove.Toggle();
  EXPECT_EQ(gallery->pressMove.GetToggleState(), 0);
  gallery->toggle.Toggle();
  EXPECT_EQ(gallery->toggle.GetToggleState(), 1);
  EXPECT_EQ(gallery->toggle.GetCurrentBitmapId(), res::IDB_CAPTION_RESTORE);
  EXPECT_TRUE(gallery->clicks.empty());
}

TEST_F(ButtonsTest, SetToggleStateFlipsTheFaceWithoutAClick) {
  CBitButton& b = gallery->toggle;
  // The lambda concatenates a description of every pixel in the image area, so two captured faces
  // compare equal only when all of their pixels match.
  auto face = [&] {
    const wxImage screen = GrabScreen();
    std::string pixels;
    for (int y = 0; y < b.GetImageHeight(); ++y)
      for (int x = 0; x < b.GetImageWidth(); ++x) pixels += Describe(WindowPixel(screen, b, wxPoint(x, y)));
    return pixels;
  };
  const std::string off = face();
  b.SetToggleState(1);
  EXPECT_EQ(b.GetToggleState(), 1);
  EXPECT_EQ(b.GetCurrentBitmapId(), res::IDB_CAPTION_RESTORE);
  // The wait lets the repaint reach the screen before the face is grabbed.
  PumpFor(std::chrono::milliseconds(30));
  const std::string on = face();
  EXPECT_NE(on, off);
  // Setting the state it already has must be harmless: after returning to 0, the face must match
  // the first capture exactly.
  b.SetToggleState(1);  // already on
  b.SetToggleState(0);
  EXPECT_EQ(b.GetCurrentBitmapId(), res::IDB_CAPTION_MAXIMISE);
  PumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(face(), off);
  EXPECT_TRUE(gallery->clicks.empty());
  // A click afterwards flips from the state that was set.
  b.SetToggleState(1);
  user.Click(b, Center(b));
  ASSERT_EQ(gallery->clicks.size(), 1u);
  // With the state set to 1 beforehand, a click flips it to 0.
  EXPECT_EQ(gallery->clicks[0].state, 0);
}

TEST_F(ButtonsTest, PushButtonPaintsItsFaceAndClicksOnAReleaseInsideOnly) {
  CPushButton& b = gallery->research;
  wxImage screen = GrabScreen();
  // The face colour (227,227,227) fills the inside, and the border grey (160,160,160) sits at the
  // left edge and at the far corner (74,19).
  EXPECT_EQ(Describe(WindowPixel(screen, b, wxPoint(4, 4))), Describe(wxColour(227, 227, 227)));
  EXPECT_EQ(Describe(WindowPixel(screen, b, wxPoint(0, 10))), Describe(wxColour(160, 160, 160)));
  EXPECT_EQ(Describe(WindowPixel(screen, b, wxPoint(74, 19))), Describe(wxColour(160, 160, 160)));
  int ink = 0;  // the caption's dark pixels
  for (int x = 1; x < 74; ++x)
    for (int y = 1; y < 19; ++y) ink += WindowPixel(screen, b, wxPoint(x, y)).Red() < 100;
  EXPECT_GT(ink, 20);

  b.SetFaceColor(Rgb(200, 230, 200));
  PumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(Describe(WindowPixel(GrabScreen(), b, wxPoint(4, 4))), Describe(wxColour(200, 230, 200)));

  // Dragged off and released outside: nothing.
  user.Press(b, Center(b));
  user.DragTo(b.ClientToScreen(Center(b)), b.ClientToScreen(wxPoint(40, 60)));
  user.Release();
  EXPECT_TRUE(gallery->clicks.empty());
  // Pressed, dragged off and back in, released inside: one click, no state.
  user.Press(b, Center(b));
  user.DragTo(b.ClientToScreen(Center(b)), b.ClientToScreen(wxPoint(40, 60)));
  user.DragTo(b.ClientToScreen(wxPoint(40, 60)), b.ClientToScreen(Center(b)));
  user.Release();
  user.Click(b, Center(b));
  ASSERT_EQ(gallery->clicks.size(), 2u);
  EXPECT_EQ(gallery->clicks[0].id, 128);
  EXPECT_EQ(gallery->clicks[1].id, 128);
  EXPECT_EQ(gallery->clicks[1].state, 0);
  EXPECT_FALSE(b.GetCheck());
}

TEST_F(ButtonsTest, MissingBitmapLeavesAnEmptyButton) {
  CBitButton b;
  b.Create("none", 0, wxRect(5, 700, 30, 30), gallery, 299);
  // The id gives no bitmap, so the image is 0x0. The window also ends up 0x0, even though it was
  // created 30x30.
  b.SetBitmap(9999);
  EXPECT_EQ(b.GetImageWidth(), 0);
  EXPECT_EQ(b.GetImageHeight(), 0);
  EXPECT_EQ(b.GetSize(), wxSize(0, 0));
}

TEST_F(ButtonsTest, RoundButtonColoursFollowTheCheckState) {
  CRoundButton& r = gallery->periods[0];
  // (3,3) shows the unchecked fill. After a click the button checks, reports state 1, and the fill
  // and edge at (0,11) take the darker checked colours.
  EXPECT_EQ(Describe(WindowPixel(GrabScreen(), r, wxPoint(3, 3))), Describe(wxColour(238, 227, 197)));
  user.Click(r, Center(r));
  EXPECT_TRUE(r.GetCheck());
  ASSERT_EQ(gallery->clicks.size(), 1u);
  EXPECT_EQ(gallery->clicks[0].state, 1);
  const wxImage screen = GrabScreen();
  EXPECT_EQ(Describe(WindowPixel(screen, r, wxPoint(3, 3))), Describe(wxColour(217, 198, 158)));
  EXPECT_EQ(Describe(WindowPixel(screen, r, wxPoint(0, 11))), Describe(wxColour(161, 131, 77)));
}

TEST_F(ButtonsTest, MovingAverageSwitchIsAFramedColourSquareWithATickWhenChecked) {
  CMAButton& m = gallery->averages[1];
  wxImage screen = GrabScreen();
  // All four sampled edge points show the frame colour (50,50,50). Inside, (4,7) shows the
  // square's colour, and it turns white once the tick is drawn after checking.
  for (const wxPoint p : {wxPoint(0, 0), wxPoint(0, 6), wxPoint(12, 6), wxPoint(12, 12)})
    EXPECT_EQ(Describe(WindowPixel(screen, m, p)), Describe(wxColour(50, 50, 50))) << p.x << "," << p.y;
  EXPECT_EQ(Describe(WindowPixel(screen, m, wxPoint(4, 7))), Describe(wxColour(7, 39, 174)));
  user.Click(m, Center(m));
  EXPECT_TRUE(m.GetCheck());
  screen = GrabScreen();
  EXPECT_EQ(Describe(WindowPixel(screen, m, wxPoint(4, 7))), Describe(*wxWHITE));
  EXPECT_EQ(Describe(WindowPixel(screen, m, wxPoint(0, 6))), Describe(wxColour(50, 50, 50)));
}

}  // namespace
}  // namespace yul::test
