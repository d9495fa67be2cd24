/*
 * Checks CPaneScroller against a fake window that records bar writes and content shifts instead of
 * drawing them. Each table case sets the content size and calls UpdateScrollInfo. It may then drag
 * the thumb to a start position, zeroes the recorded shift, runs one action, and compares the
 * scroll position, the shift and the bar's range and page. The scroller reads sizes and bar state
 * only through IScrollTarget, so the fake's fields drive every case. The last test shows that
 * updates and wheel calls do nothing until the window pointer is set.
 */
#include "market/model/pane_scroller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace yul {
namespace {

// A window 400 x 400 whose bars are 15 thick and currently shown, so its
// client area is 385 x 385 and the scroller counts 400 x 400.
class FakeTarget final : public IScrollTarget {
 public:
  // Subtracts the shown bars' thickness, so a 400 x 400 window reports a 385 x 385 client rect;
  // the page sizes of 400 the tests expect come from the window rect below.
  Rect ClientRect() const override { return {0, 0, width - 15, height - 15}; }
  Rect WindowRectInClient() const override { return {0, 0, width, height}; }
  int BarThickness(ScrollBar) const override { return 15; }
  // Keeps the last range, page and position sent and counts every write in sets, so a test can
  // tell whether the scroller touched a bar at all.
  void SetBar(ScrollBar bar, int max, int page, int position) override {
    Bar& b = Of(bar);
    b.max = max;
    b.page = page;
    b.position = position;
    ++b.sets;
  }
  int BarPosition(ScrollBar bar) const override { return Of(bar).position; }
  void SetBarPosition(ScrollBar bar, int position) override {
    Of(bar).position = position;
    ++Of(bar).sets;
  }
  // Both bars report the same drag position; tests set track before sending a thumb code.
  int TrackPosition(ScrollBar) const override { return track; }
  // Accumulates, so shiftY is the sum of all moves since it was last zeroed.
  void ScrollContents(int dx, int dy) override {
    shiftX += dx;
    shiftY += dy;
  }
  int WheelLines() const override { return lines; }

  struct Bar {
    int max = 0;
    int page = 0;
    int position = 0;
    int sets = 0;
  };
  Bar& Of(ScrollBar bar) { return bar == ScrollBar::kVertical ? v : h; }
  const Bar& Of(ScrollBar bar) const { return bar == ScrollBar::kVertical ? v : h; }

  int width = 400;
  int height = 400;
  int track = 0;
  // Wheel lines per notch: in the table 3 and 1 both give a 60-pixel step per notch, while 6 gives
  // 120.
  int lines = 3;
  int shiftX = 0;
  int shiftY = 0;
  Bar h;
  Bar v;
};

struct ScrollCase {
  const char* name;
  int contentHeight;   // in a 400-pixel-high view
  int start;           // scroll position reached by dragging the thumb first
  std::function<void(CPaneScroller&, FakeTarget&)> act;
  int scrollY;         // afterwards
  int shift;           // the contents' vertical shift during `act`
  // The expected vertical range is contentHeight - 1 when the content is taller than the page, and
  // range and page are both 0 when it fits.
  int barMax;
  int barPage;
};

class PaneScrollerTable : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(PaneScrollerTable, Case) {
  const ScrollCase& c = GetParam();
  FakeTarget target;
  CPaneScroller s;
  s.window = &target;
  s.contentWidth = 300;
  s.contentHeight = c.contentHeight;
  s.UpdateScrollInfo();
  // A nonzero start drags the thumb there first, so the case begins mid-content.
  if (c.start != 0) {
    target.track = c.start;
    s.OnVScroll(ScrollCode::kThumbTrack);
  }
  // Zeroed so the checked shift counts only what act moved, not the drag to the start position.
  target.shiftY = 0;
  if (c.act) c.act(s, target);
  EXPECT_EQ(s.scrollY, c.scrollY) << c.name;
  // The bar's position must follow scrollY after every action.
  EXPECT_EQ(target.v.position, s.scrollY) << c.name;
  EXPECT_EQ(target.shiftY, c.shift) << c.name;
  EXPECT_EQ(target.v.max, c.barMax) << c.name;
  EXPECT_EQ(target.v.page, c.barPage) << c.name;
  EXPECT_EQ(s.pageHeight, c.barPage) << c.name;
  EXPECT_GE(s.scrollY, 0) << c.name;
  // With 1000 pixels of content and a 400-pixel page the position must stay within 0..600.
  EXPECT_LE(s.scrollY, std::max(0, s.contentHeight - s.pageHeight)) << c.name;
  // Nothing ever scrolls across: the content is narrower than the view.
  EXPECT_EQ(target.h.max, 0) << c.name;
  EXPECT_EQ(s.scrollX, 0) << c.name;
}

auto Wheel(int delta, int expected) {
  // OnMouseWheel returns 1 when it handled the delta and 0 when there is no vertical range, as the
  // fitting-content and horizontal-only checks show.
  return [delta, expected](CPaneScroller& s, FakeTarget&) { EXPECT_EQ(s.OnMouseWheel(delta), expected); };
}
auto V(ScrollCode code) {
  return [code](CPaneScroller& s, FakeTarget&) { s.OnVScroll(code); };
}
auto Track(int at) {
  return [at](CPaneScroller& s, FakeTarget& t) {
    t.track = at;
    s.OnVScroll(ScrollCode::kThumbTrack);
  };
}

// With 1000 pixels of content the furthest position is 1000 - 400 = 600: page down from 580 would
// reach 980 and stops at 600 (shift -20), page up from 300 would reach -100 and stops at 0 (shift
// +300), and a thumb dragged to 900 settles at 600.
INSTANTIATE_TEST_SUITE_P(
    Edges, PaneScrollerTable,
    ::testing::Values(
        ScrollCase{"fresh: page and range", 1000, 0, nullptr, 0, 0, 999, 400},
        ScrollCase{"line down from 0", 1000, 0, V(ScrollCode::kLineDown), 60, -60, 999, 400},
        ScrollCase{"line up at 0", 1000, 0, V(ScrollCode::kLineUp), 0, 0, 999, 400},
        ScrollCase{"page down from 580 stops at 600", 1000, 580, V(ScrollCode::kPageDown), 600, -20, 999, 400},
        ScrollCase{"page up from 300", 1000, 300, V(ScrollCode::kPageUp), 0, 300, 999, 400},
        ScrollCase{"thumb follows exactly", 1000, 0, Track(437), 437, -437, 999, 400},
        ScrollCase{"thumb past the end", 1000, 0, Track(900), 600, -600, 999, 400},
        ScrollCase{"thumb release", 1000, 100,
                   [](CPaneScroller& s, FakeTarget& t) {
                     // Releasing the thumb at 250 after it sat at 100 moves there and shifts the
                     // contents by -150.
                     t.track = 250;
                     s.OnVScroll(ScrollCode::kThumbPosition);
                   },
                   250, -150, 999, 400},
        ScrollCase{"top, bottom and end codes are ignored", 1000, 100,
                   [](CPaneScroller& s, FakeTarget&) {
                     s.OnVScroll(ScrollCode::kTop);
                     s.OnVScroll(ScrollCode::kBottom);
                     s.OnVScroll(ScrollCode::kEndScroll);
                   },
                   100, 0, 999, 400},
        // Reaching the bottom, the next update holds the position a pixel
        // short of it and moves the contents by that pixel.
        ScrollCase{"update after reaching the bottom", 1000, 600,
                   [](CPaneScroller& s, FakeTarget&) { s.UpdateScrollInfo(); }, 599, 1, 999, 400},
        ScrollCase{"client grows to 800 at 300", 1000, 300,
                   [](CPaneScroller& s, FakeTarget& t) {
                     // At 800 high the page becomes 800 and the furthest position 1000 - 800 =
                     // 200; the scroller settles a pixel short of it at 199, as at the bottom, so
                     // the contents shift by 300 - 199 = 101.
                     t.height = 800;
                     s.UpdateScrollInfo();
                   },
                   199, 101, 999, 800},
        ScrollCase{"content that fits: bar disabled", 300, 0, nullptr, 0, 0, 0, 0},
        ScrollCase{"content that fits: the wheel does nothing", 300, 0, Wheel(-120, 0), 0, 0, 0, 0},
        ScrollCase{"content shrinks to fit at 300", 1000, 300,
                   [](CPaneScroller& s, FakeTarget&) {
                     // Content below the page drops the range to 0 and returns to the top,
                     // shifting the contents down by the old 300.
                     s.contentHeight = 300;
                     s.UpdateScrollInfo();
                   },
                   0, 300, 0, 0},
        ScrollCase{"one notch towards the user", 1000, 0, Wheel(-120, 1), 60, -60, 999, 400},
        ScrollCase{"three notches away at once", 1000, 300, Wheel(360, 1), 120, 180, 999, 400},
        ScrollCase{"three notches away, clamped at 0", 1000, 100, Wheel(360, 1), 0, 100, 999, 400},
        ScrollCase{"six lines a notch", 1000, 0,
                   [](CPaneScroller& s, FakeTarget& t) {
                     // Six lines a notch doubles the step to 120 pixels.
                     t.lines = 6;
                     EXPECT_EQ(s.OnMouseWheel(-120), 1);
                   },
                   120, -120, 999, 400},
        ScrollCase{"one line a notch still steps", 1000, 0,
                   [](CPaneScroller& s, FakeTarget& t) {
                     t.lines = 1;
                     s.OnMouseWheel(-120);
                   },
                   60, -60, 999, 400},
        ScrollCase{"page a notch", 1000, 0,
                   [](CPaneScroller& s, FakeTarget& t) {
                     // kPageScroll as the line count makes one notch move a whole 400-pixel page.
                     t.lines = CPaneScroller::kPageScroll;
                     s.OnMouseWheel(-120);
                   },
                   400, -400, 999, 400},
        ScrollCase{"sub-notch deltas add up", 1000, 0,
                   [](CPaneScroller& s, FakeTarget& t) {
                     // Two deltas of -40 add to 80, short of a notch, so nothing moves yet.
                     EXPECT_EQ(s.OnMouseWheel(-40), 1);
                     EXPECT_EQ(s.OnMouseWheel(-40), 1);
                     EXPECT_EQ(t.shiftY, 0);
                     EXPECT_EQ(s.OnMouseWheel(-50), 1);  // 130: one notch, 10 left over
                     EXPECT_EQ(t.shiftY, -60);
                     // The 10 left over plus 110 make a second full notch, ending at 120.
                     s.OnMouseWheel(-110);
                   },
                   120, -120, 999, 400},
        ScrollCase{"to the origin", 1000, 350, [](CPaneScroller& s, FakeTarget&) { s.ScrollToOrigin(); }, 0, 350,
                   999, 400}));

// At position 0 ScrollToOrigin must write neither bar nor shift the contents, which the sets
// counters prove.
TEST(PaneScrollerTest, AtTheOriginScrollToOriginTouchesNothing) {
  FakeTarget target;
  CPaneScroller s;
  s.window = &target;
  s.contentWidth = 300;
  s.contentHeight = 1000;
  s.UpdateScrollInfo();
  const int sets = target.v.sets + target.h.sets;
  s.ScrollToOrigin();
  EXPECT_EQ(target.v.sets + target.h.sets, sets);
  EXPECT_EQ(target.shiftY, 0);
}

// Without a window GetClientRectSB is empty and the wheel and update calls return without effect;
// once attached, the rect includes the 15-pixel bars, giving 400 x 400.
TEST(PaneScrollerTest, ShownBarsCountAsClientArea) {
  FakeTarget target;
  CPaneScroller s;
  EXPECT_EQ(s.GetClientRectSB(), Rect{});
  s.OnMouseWheel(-120);  // no window: nothing happens
  s.UpdateScrollInfo();
  s.window = &target;
  EXPECT_EQ(s.GetClientRectSB(), (Rect{0, 0, 400, 400}));
  // Content wider than the view scrolls across too.
  s.contentWidth = 1000;
  s.contentHeight = 300;
  s.UpdateScrollInfo();
  EXPECT_EQ(target.h.max, 999);
  EXPECT_EQ(s.pageWidth, 400);
  // A line step across is also 60 pixels, mirrored in the horizontal shift.
  s.OnHScroll(ScrollCode::kLineDown);
  EXPECT_EQ(s.scrollX, 60);
  EXPECT_EQ(target.shiftX, -60);
  EXPECT_EQ(s.OnMouseWheel(-120), 0);  // no vertical range
}

}  // namespace
}  // namespace yul
