#include <gtest/gtest.h>

#include "controls/button_look.h"
#include "controls/caption_layout.h"
#include "controls/combo_logic.h"
#include "controls/splitter_layout.h"
#include "controls/tip_text.h"

namespace yul {
namespace {

// Past a limit the bar stands one thickness inside it; exactly onto the far
// limit, or anywhere between, it stays as asked. The same for both bars.
TEST(SplitterLayoutTest, ClampAgainstTheLimits) {
  const SplitterGeometry v{true, 4, {0, 0, 500, 300}};
  const SplitterGeometry h{false, 4, {0, 0, 300, 500}};
  struct Case {
    int requested;
    int expected;
  } cases[] = {{600, 496}, {501, 496}, {500, 500}, {250, 250}, {0, 0}, {3, 3}, {-1, 4}, {-20, 4}};
  for (const SplitterGeometry* g : {&v, &h}) {
    for (const auto& c : cases)
      EXPECT_EQ(ClampBarPosition(*g, c.requested), c.expected) << (g->vertical ? "vertical " : "horizontal ")
                                                               << c.requested;
  }
  // Limits away from the origin: against their own edges.
  const SplitterGeometry away{false, 3, {582, 40, 900, 400}};
  EXPECT_EQ(ClampBarPosition(away, 401), 397);
  EXPECT_EQ(ClampBarPosition(away, 39), 43);
  EXPECT_EQ(ClampBarPosition(away, 40), 40);
}

TEST(SplitterLayoutTest, PaneRectanglesMeetTheBarsEdges) {
  SplitterGeometry v{true, 3, {0, 0, 400, 300}};
  const Rect bar = BarRect(v, 150);
  EXPECT_EQ(bar, (Rect{150, 0, 153, 300}));  // a vertical bar keeps its top
  EXPECT_EQ(FirstPaneRect(v, bar), (Rect{0, 0, 150, 300}));
  EXPECT_EQ(SecondPaneRect(v, bar), (Rect{153, 0, 400, 300}));
  EXPECT_DOUBLE_EQ(BarRatio(v, bar), 150.0 / 400);

  SplitterGeometry h{false, 1, {5, 20, 405, 320}};
  const Rect hbar = BarRect(h, 200);
  EXPECT_EQ(hbar, (Rect{5, 200, 405, 201}));  // a horizontal bar keeps its left
  EXPECT_EQ(FirstPaneRect(h, hbar), (Rect{5, 20, 405, 200}));
  EXPECT_EQ(SecondPaneRect(h, hbar), (Rect{5, 201, 405, 320}));
  EXPECT_DOUBLE_EQ(BarRatio(h, hbar), 200.0 / 300);
  EXPECT_EQ(BarRatio(SplitterGeometry{true, 1, {}}, hbar), -1.0);
}

TEST(CaptionLayoutTest, ButtonsAreLaidOutFromTheRightEdge) {
  struct Case {
    int width;
    int close, maximise, minimise;
  } cases[] = {{800, 780, 760, 740}, {1274, 1254, 1234, 1214}, {50, 30, 10, -10}};
  for (const auto& c : cases) {
    const CaptionButtons b = LayoutCaptionButtons(c.width, 17, 17, 17, 16);
    EXPECT_EQ(b.close, (Rect{c.close, 3, c.close + 20, 19}));
    EXPECT_EQ(b.maximise, (Rect{c.maximise, 3, c.maximise + 20, 19}));
    EXPECT_EQ(b.minimise, (Rect{c.minimise, 3, c.minimise + 20, 19}));
  }
}

TEST(ButtonLookTest, MovingAverageTickOnA13PixelSwitch) {
  const CheckMark m = MACheckMark({0, 0, 13, 13});
  EXPECT_EQ(m.penWidth, 2);
  EXPECT_EQ(m.first, (Segment{2, 5, 6, 9}));
  EXPECT_EQ(m.second, (Segment{6, 7, 11, 2}));
}

TEST(ButtonLookTest, RoundButtonColoursByCheckState) {
  const RoundButtonColors c;
  const auto off = RoundButtonLookFor(c, false);
  EXPECT_TRUE(off.fillRect);
  EXPECT_EQ(off.face, Rgb(238, 227, 197));
  EXPECT_EQ(off.border, Rgb(238, 227, 197));
  const auto on = RoundButtonLookFor(c, true);
  EXPECT_FALSE(on.fillRect);
  EXPECT_EQ(on.face, Rgb(217, 198, 158));
  EXPECT_EQ(on.border, Rgb(161, 131, 77));
  EXPECT_EQ(on.text, Rgb(50, 50, 50));
}

TEST(ComboLogicTest, DropHeightIsAtLeast100) {
  EXPECT_EQ(ComboDropHeight(20), 100);
  EXPECT_EQ(ComboDropHeight(100), 100);
  EXPECT_EQ(ComboDropHeight(250), 250);
  // Whole rows only: six rows of 16 and the frame, not six and a eighth.
  EXPECT_EQ(ComboListRows(100, 20, 16), 6);
  EXPECT_EQ(ComboListHeight(100, 20, 16), 98);
  EXPECT_EQ(ComboListRows(100, 8, 17), 5);  // the minute list: 5 of 8 rows
  EXPECT_EQ(ComboListHeight(100, 8, 17), 87);
  EXPECT_EQ(ComboListHeight(100, 3, 16), 50);
  EXPECT_EQ(ComboListHeight(100, 0, 16), 18);
  EXPECT_EQ(ComboListHeight(20, 5, 30), 32) << "at least one row";
}

TEST(ComboLogicTest, ScrollBarThumbAndHits) {
  // The minute list: 8 items, 5 rows, a bar 85 high with 15-pixel arrows.
  const auto top = ComboScrollBar::Make(85, 15, 8, 5, 0);
  EXPECT_EQ(top.arrow, 15);
  EXPECT_EQ(top.maxTop, 3);
  EXPECT_EQ(top.thumbHeight, 55 * 5 / 8);
  EXPECT_EQ(top.thumbTop, 15);
  const auto bottom = ComboScrollBar::Make(85, 15, 8, 5, 3);
  EXPECT_EQ(bottom.thumbTop + bottom.thumbHeight, 85 - 15) << "the thumb ends at the down arrow";
  EXPECT_EQ(ComboScrollBar::Make(85, 15, 8, 5, 99).thumbTop, bottom.thumbTop) << "a top past the end is clamped";

  using Hit = ComboScrollBar::Hit;
  EXPECT_EQ(top.HitTest(0), Hit::kUp);
  EXPECT_EQ(top.HitTest(14), Hit::kUp);
  EXPECT_EQ(top.HitTest(15), Hit::kThumb);
  EXPECT_EQ(top.HitTest(15 + top.thumbHeight), Hit::kPageDown);
  EXPECT_EQ(top.HitTest(70), Hit::kDown);
  EXPECT_EQ(bottom.HitTest(20), Hit::kPageUp);

  // Dragging the thumb: its top at each end gives the first and the last
  // first-shown item; beyond them it stays there.
  EXPECT_EQ(top.TopForThumbAt(15), 0);
  EXPECT_EQ(top.TopForThumbAt(bottom.thumbTop), 3);
  EXPECT_EQ(top.TopForThumbAt(-40), 0);
  EXPECT_EQ(top.TopForThumbAt(500), 3);
  for (int t = 0; t <= 3; ++t) EXPECT_EQ(top.TopForThumbAt(ComboScrollBar::Make(85, 15, 8, 5, t).thumbTop), t);

  // Many items: the thumb keeps a size that can be taken.
  EXPECT_GE(ComboScrollBar::Make(85, 15, 5000, 5, 0).thumbHeight, 8);
  // A bar lower than two arrows: the arrows share it, no track.
  const auto tiny = ComboScrollBar::Make(20, 15, 8, 1, 0);
  EXPECT_EQ(tiny.arrow, 10);
  EXPECT_EQ(tiny.HitTest(9), Hit::kUp);
  EXPECT_EQ(tiny.HitTest(10), Hit::kDown);
  EXPECT_EQ(tiny.TopForThumbAt(5), 0);
}

TEST(ComboLogicTest, KeysMoveTheSelection) {
  struct Case {
    ComboKey key;
    int current;
    int expected;
  } cases[] = {
      {ComboKey::kDown, -1, 0},    {ComboKey::kDown, 2, 3},     {ComboKey::kDown, 5, 5},
      {ComboKey::kUp, -1, 0},      {ComboKey::kUp, 3, 2},       {ComboKey::kUp, 0, 0},
      {ComboKey::kPageDown, 0, 4}, {ComboKey::kPageDown, 3, 5}, {ComboKey::kPageUp, 5, 1},
      {ComboKey::kPageUp, 2, 0},   {ComboKey::kHome, 4, 0},     {ComboKey::kEnd, -1, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(ComboKeyTarget(c.key, c.current, 6, 4), c.expected);
  EXPECT_EQ(ComboKeyTarget(ComboKey::kDown, -1, 0, 4), -1);
}

TEST(ComboLogicTest, TypingFindsTheNextItemWithThatFirstCharacter) {
  const char32_t first[] = {U'1', U'3', U'5', U'1', U'3'};
  auto at = [&](int i) { return first[i]; };
  EXPECT_EQ(ComboFindByFirstChar(-1, 5, U'3', at), 1);
  EXPECT_EQ(ComboFindByFirstChar(1, 5, U'3', at), 4);
  EXPECT_EQ(ComboFindByFirstChar(4, 5, U'3', at), 1);
  EXPECT_EQ(ComboFindByFirstChar(0, 5, U'9', at), -1);
}

TEST(TipTextTest, LinesBreakOnlyAtLineBreaks) {
  EXPECT_EQ(SplitTipLines(u"a long single line"), (std::vector<std::u16string>{u"a long single line"}));
  EXPECT_EQ(SplitTipLines(u"일자: 20261215\r\n시가: 1,000\n고가\r저가"),
            (std::vector<std::u16string>{u"일자: 20261215", u"시가: 1,000", u"고가", u"저가"}));
  EXPECT_EQ(SplitTipLines(u""), (std::vector<std::u16string>{u""}));
}

}  // namespace
}  // namespace yul
