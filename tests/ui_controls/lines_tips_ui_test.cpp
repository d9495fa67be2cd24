#include <wx/display.h>

#include "ui_controls/gallery_fixture.h"

namespace yul::test {
namespace {

using LinesAndTipsTest = GalleryFixture;

TEST_F(LinesAndTipsTest, LinesShowOnMoveAndKeepTheirOtherEdge) {
  CMyLine v, h;
  v.Create(gallery->chart, true, 120, 1, Rgb(203, 23, 67));
  h.Create(gallery->chart, false, 150, 2, Rgb(203, 23, 67));
  EXPECT_FALSE(v.IsShown());
  EXPECT_EQ(v.GetRect(), wxRect(-1, -1, 1, 120));
  EXPECT_EQ(h.GetRect(), wxRect(-1, -1, 150, 2));
  v.MoveTo(50, 77);
  EXPECT_TRUE(v.IsShown());
  EXPECT_EQ(v.GetPosition(), wxPoint(50, -1));  // keeps its top edge
  h.MoveTo(33, 90);
  EXPECT_EQ(h.GetPosition(), wxPoint(-1, 90));  // keeps its left edge
  v.Hide();
  EXPECT_FALSE(v.IsShown());
  v.MoveTo(160, 0);
  EXPECT_TRUE(v.IsShown());
  EXPECT_EQ(Describe(WindowPixel(GrabScreen(), *gallery->chart, wxPoint(160, 20))), Describe(wxColour(203, 23, 67)));
}

TEST_F(LinesAndTipsTest, ALineOfLengthZeroSpansTheVirtualScreen) {
  const wxRect screen = wxDisplay(0u).GetGeometry();
  EXPECT_EQ(gallery->chart->vline.GetSize(), wxSize(1, screen.height));
  EXPECT_EQ(gallery->chart->hline.GetSize(), wxSize(screen.width, 1));
}

TEST_F(LinesAndTipsTest, DragZoneIsTranslucentCyanOverThePane) {
  // Cyan at alpha 110 over the price pane's RGB(250,250,235).
  const wxColour c = WindowPixel(GrabScreen(), gallery->chart->zone, wxPoint(20, 20));
  auto blend = [](int under, int over) { return (under * (255 - 110) + over * 110) / 255; };
  EXPECT_NEAR(c.Red(), blend(250, 0), 2);
  EXPECT_NEAR(c.Green(), blend(250, 255), 2);
  EXPECT_NEAR(c.Blue(), blend(235, 255), 2);
}

TEST_F(LinesAndTipsTest, TipShowsItsTextInItsColoursAndHidesWhenEmpty) {
  CTipWnd& tip = gallery->tipDate;
  ASSERT_TRUE(tip.IsShown());
  const wxImage screen = GrabScreen();
  EXPECT_EQ(Describe(WindowPixel(screen, tip, wxPoint(0, 0))), Describe(*wxBLACK));       // the frame
  EXPECT_EQ(Describe(WindowPixel(screen, tip, wxPoint(63, 7))), Describe(wxColour(255, 223, 114)));
  tip.SetText(u"");
  EXPECT_FALSE(tip.IsShown());
  tip.SetText(u"2026/12/16");
  EXPECT_TRUE(tip.IsShown());
  EXPECT_EQ(tip.GetText(), u"2026/12/16");
}

// Sized by its text: the least size where the text needs less; otherwise
// its widest line and all its lines with the margin on every side, where a
// closing line break starts no line.
TEST_F(LinesAndTipsTest, AFittingSizeHoldsTheTextAndNoLessThanTheLeast) {
  CTipWnd& tip = gallery->tipOhlc;  // margin 10
  EXPECT_EQ(tip.FittingSize(u"1", wxSize(150, 90)), wxSize(150, 90));
  const wxSize one = tip.FittingSize(u"거래량 : 79,495", wxSize(0, 0));
  const wxSize two = tip.FittingSize(u"1\n거래량 : 79,495\n", wxSize(0, 0));
  EXPECT_GT(one.x, 20);
  EXPECT_GT(one.y, 20);
  EXPECT_EQ(two.x, one.x);
  EXPECT_EQ(two.y - 20, 2 * (one.y - 20));
  EXPECT_EQ(tip.FittingSize(u"1\n거래량 : 79,495\n", wxSize(one.x + 5, 0)), wxSize(one.x + 5, two.y));
}

// A long single line shows its beginning and an ellipsis; the end of the
// text is not drawn.
TEST_F(LinesAndTipsTest, ALongLineEndsInAnEllipsis) {
  CTipWnd& tip = gallery->tipLong;
  const wxImage screen = GrabScreen();
  // Text pixels reach close to the right margin (the ellipsis), and the text
  // starts at the left margin.
  auto darkIn = [&](int x0, int x1) {
    for (int x = x0; x < x1; ++x)
      for (int y = 2; y < 13; ++y)
        if (WindowPixel(screen, tip, wxPoint(x, y)).Red() < 120) return true;
    return false;
  };
  EXPECT_TRUE(darkIn(1, 8));
  EXPECT_TRUE(darkIn(tip.GetClientSize().x - 12, tip.GetClientSize().x - 1));
}

}  // namespace
}  // namespace yul::test
