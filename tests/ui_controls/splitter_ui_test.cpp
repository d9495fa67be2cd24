/*
 * Drags the gallery's splitter bars with a simulated pointer and checks where each bar stops, how
 * the panes beside it are sized and how many messages reach the owning area. A two-pane bar clamps
 * a drag one thickness inside its area and reports once, on release. The four-pane splitter window
 * keeps each pane at its minimum, or at kDefaultMinimum when none is given. The last test compares
 * each pane's wx rectangle with the place the toolkit reports through ToolkitPlaceOf.
 */
#include "session/window_messages.h"
#include "ui_controls/gallery_fixture.h"
#include "ui_support/toolkit_place.h"

namespace yul::test {
namespace {

using SplitterTest = GalleryFixture;

TEST_F(SplitterTest, VerticalBarStopsOneThicknessInsideItsLimitsAndTellsItsParentOnce) {
  PairArea& area = *gallery->pair;
  CMySplitter& bar = area.splitter;
  const wxPoint grab = bar.ClientToScreen(wxPoint(1, 40));
  // No message is sent while the pointer moves; the area hears of the drag once, on release.
  user.Press(bar, wxPoint(1, 40));
  user.DragTo(grab, grab + wxPoint(600, 50));  // far past the right edge, and down
  EXPECT_EQ(area.splitterMessages, 0);          // nothing until the release
  EXPECT_TRUE(bar.IsDragging());
  user.Release();
  EXPECT_EQ(area.splitterMessages, 1);
  // 400 wide, 3 thick: the bar stands at the right edge, the right pane
  // has no width left.
  EXPECT_EQ(bar.GetPosition(), wxPoint(397, 0));
  EXPECT_EQ(area.left->GetRect(), wxRect(0, 0, 397, 150));
  EXPECT_EQ(area.right->GetRect(), wxRect(400, 0, 0, 150));
  EXPECT_DOUBLE_EQ(bar.GetRatio(), 397.0 / 400);

  // Dragging 800 pixels left stops the bar at x 3, one thickness from the left edge, with a second
  // message.
  user.Press(bar, wxPoint(1, 40));
  user.DragTo(bar.ClientToScreen(wxPoint(1, 40)), bar.ClientToScreen(wxPoint(-800, 40)));
  user.Release();
  EXPECT_EQ(area.splitterMessages, 2);
  EXPECT_EQ(bar.GetPosition(), wxPoint(3, 0));
  EXPECT_EQ(area.left->GetSize().x, 3);
}

TEST_F(SplitterTest, HorizontalBarMovesOnlyUpAndDown) {
  ChartArea& chart = *gallery->chart;
  CMySplitter& bar = chart.splitter;
  ASSERT_FALSE(bar.IsVertical());
  const wxPoint start = bar.GetPosition();
  const wxPoint grab = bar.ClientToScreen(wxPoint(100, 0));
  user.Press(bar, wxPoint(100, 0));
  // The horizontal part of the drag is ignored, and only y changes, by -60.
  user.DragTo(grab, grab + wxPoint(150, -60));
  user.Release();
  EXPECT_EQ(chart.splitterMessages, 1);
  // The message identifies the bar by its address.
  EXPECT_EQ(chart.lastSplitter, reinterpret_cast<std::uintptr_t>(&bar));
  EXPECT_EQ(bar.GetPosition(), wxPoint(0, start.y - 60));
  // The price pane ends right above the bar and the volume pane begins one pixel below the bar's
  // top, reaching down to y 299.
  EXPECT_EQ(chart.price->GetRect().GetBottom() + 1, bar.GetPosition().y);
  EXPECT_EQ(chart.volume->GetRect().y, bar.GetPosition().y + 1);
  EXPECT_EQ(chart.volume->GetRect().GetBottom(), 299);
}

TEST_F(SplitterTest, MoveBarPlacesTheBarAndKeepsTheRatio) {
  CMySplitter& bar = gallery->chart->splitter;
  const double ratio = bar.GetRatio();
  // MoveBar places the bar without changing the stored ratio; only PlaceBar sets the ratio anew,
  // with 150 of a 300 height giving 0.5.
  bar.MoveBar(50);
  EXPECT_EQ(bar.GetPosition(), wxPoint(0, 50));
  EXPECT_EQ(bar.GetRatio(), ratio);
  bar.MoveBar(-100);  // clamped as a drag is
  // -100 is clamped to y 1.
  EXPECT_EQ(bar.GetPosition(), wxPoint(0, 1));
  EXPECT_EQ(bar.GetRatio(), ratio);
  bar.PlaceBar(150);
  EXPECT_DOUBLE_EQ(bar.GetRatio(), 150.0 / 300);
}

TEST_F(SplitterTest, ADragReleasedOutsideTheWindowStillEndsWithOneMessage) {
  PairArea& area = *gallery->pair;
  CMySplitter& bar = area.splitter;
  const wxPoint grab = bar.ClientToScreen(wxPoint(1, 10));
  user.Press(bar, wxPoint(1, 10));
  // The pointer leaves the gallery below. The release there still ends the drag with a single
  // message and the bar where the drag left it.
  user.DragTo(grab, grab + wxPoint(-100, 400));  // off the gallery at the bottom
  user.Release();
  EXPECT_EQ(area.splitterMessages, 1);
  EXPECT_FALSE(bar.IsDragging());
  EXPECT_EQ(bar.GetPosition(), wxPoint(100, 0));
}

TEST_F(SplitterTest, FourPaneSplitterKeepsEveryPaneItsMinimum) {
  CMySplitterWnd& grid = gallery->grid;
  EXPECT_EQ(grid.GetColumnWidth(0), 110);
  // Column 0 at 110 plus column 1, the bar and 2 more pixels make 240.
  EXPECT_EQ(grid.GetColumnWidth(0) + grid.GetColumnWidth(1) + CMySplitterWnd::kBarWidth + 2, 240);
  EXPECT_EQ(grid.GetRowHeight(0), 150);
  const wxRect bar = grid.GetColumnBarRect(0);
  EXPECT_EQ(bar.width, 3);
  const wxPoint grab(bar.x + 1, 60);
  user.Press(grid, grab);
  // A 300-pixel drag left would take column 0 below zero; it stops at its minimum of 40, and its
  // pane follows.
  user.DragTo(grid.ClientToScreen(grab), grid.ClientToScreen(grab - wxPoint(300, 0)));
  user.Release();
  EXPECT_EQ(grid.GetColumnWidth(0), 40);  // its minimum
  EXPECT_EQ(gallery->gridPanes[0]->GetSize().x, 40);

  const wxRect rowBar = grid.GetRowBarRect(0);
  EXPECT_EQ(rowBar.height, 4);
  const wxPoint rowGrab(20, rowBar.y + 1);
  user.Press(grid, rowGrab);
  // Dragging the row bar 500 pixels down squeezes row 1 to the default minimum.
  user.DragTo(grid.ClientToScreen(rowGrab), grid.ClientToScreen(rowGrab + wxPoint(0, 500)));
  user.Release();
  EXPECT_EQ(grid.GetRowHeight(1), CMySplitterWnd::kDefaultMinimum);  // no minimum given: the default
  EXPECT_EQ(gallery->gridPanes[2]->GetSize().y, CMySplitterWnd::kDefaultMinimum);
  // The bar frame colour of the splitter window's bars.
  const wxImage screen = GrabScreen();
  const wxRect colBar = grid.GetColumnBarRect(0);
  // Samples inside the column bar, 1 pixel from its left edge.
  EXPECT_EQ(Describe(WindowPixel(screen, grid, wxPoint(colBar.x + 1, 30))), Describe(wxColour(180, 184, 195)));
}

// Squeezed below its bars, the grid leaves its panes no room: the toolkit
// shows none of them; given room again, each shows in its cell.
TEST_F(SplitterTest, FourPaneSplitterHidesAPaneWithNoRoomUntilItHasRoom) {
  CMySplitterWnd& grid = gallery->grid;
  const wxRect was = grid.GetRect();
  // At 5 by 6 every pane gets size 0 and is unmapped in the toolkit, not merely sized to nothing.
  grid.SetSize(was.x, was.y, 5, 6);
  PumpFor(std::chrono::milliseconds(50));
  for (wxPanel* pane : gallery->gridPanes) {
    EXPECT_EQ(pane->GetSize(), wxSize(0, 0));
    EXPECT_FALSE(pane->IsShownOnScreen());
    EXPECT_FALSE(ToolkitPlaceOf(*pane).mapped) << ToolkitPlaceOf(*pane);
  }
  grid.SetSize(was);
  for (wxPanel* pane : gallery->gridPanes) {
    // Waits, pumping events, until the toolkit has placed each pane where wx says it is before
    // checking that it is shown.
    ASSERT_TRUE(PumpUntil([&] { return ToolkitPlaceOf(*pane).rect == pane->GetRect(); })) << ToolkitPlaceOf(*pane);
    EXPECT_GT(pane->GetSize().x, 0);
    EXPECT_TRUE(pane->IsShownOnScreen());
    EXPECT_TRUE(ToolkitPlaceOf(*pane).mapped);
  }
}

}  // namespace
}  // namespace yul::test
