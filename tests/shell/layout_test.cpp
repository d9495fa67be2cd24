// Where the login dialog puts things, and the frames' rim.
#include <gtest/gtest.h>

#include "controls/frame_border.h"
#include "shell/login_layout.h"

namespace yul {
namespace {

TEST(LoginLayout, ControlsSitOnThePicture) {
  const int w = DialogUnitsToPixelsX(LoginLayout::kWidthDu);
  const int h = DialogUnitsToPixelsY(LoginLayout::kHeightDu);
  EXPECT_EQ(w, 818);
  EXPECT_EQ(h, 644);
  const LoginLayout l = ComputeLoginLayout(w, h);
  EXPECT_EQ(l.x0, 188);
  EXPECT_EQ(l.y0, 115);
  // Both edits are 332 by 32 pixels and start at x0 + 90; the id edit's top is y0 + 140.
  EXPECT_EQ(l.idEdit, (Rect{278, 255, 610, 287}));
  EXPECT_EQ(l.passwordEdit, (Rect{278, 326, 610, 358}));
  EXPECT_EQ(l.passwordEdit.top - l.idEdit.bottom, 39);
  EXPECT_EQ(l.loginX, 193);
  EXPECT_EQ(l.loginY, 393);
  EXPECT_EQ(l.lostPasswordX, 253);
  EXPECT_EQ(l.saveIdX, 413);
  EXPECT_EQ(l.saveIdY, 470);
  // An odd leftover truncates toward zero.
  EXPECT_EQ(ComputeLoginLayout(442, 415).x0, 0);
  // Two pixels narrower than the case above still gives 0 rather than -1, so the offset does not
  // floor below zero.
  EXPECT_EQ(ComputeLoginLayout(440, 413).x0, 0);
}

TEST(LoginLayout, RoundedOutline) {
  const auto spans = RoundRectSpans(818, 644, 50, 50);
  // 25 rows per corner band, one straight middle.
  ASSERT_EQ(spans.size(), 51u);
  int area = 0;
  for (const Rect& r : spans) {
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, 818);
    EXPECT_EQ(r.left, 818 - r.right) << "symmetric left and right";
    area += r.Width() * r.Height();
  }
  EXPECT_EQ(spans.front().top, 0);
  EXPECT_EQ(spans.back().bottom, 644);
  EXPECT_GT(spans.front().left, 15) << "the top row is pulled in by the corner";
  EXPECT_EQ(spans[24].left, 0) << "the corner's last row reaches the side";
  // The single middle span covers the full width from row 25 down to 619, where the bottom corner
  // band begins (644 - 25).
  EXPECT_EQ(spans[25], (Rect{0, 25, 818, 619}));
  for (std::size_t i = 0; i < 25; ++i) {
    EXPECT_EQ(spans[i].left, spans[50 - i].left) << "top and bottom mirror, row " << i;
  }
  // Four corners of a 25-pixel-radius circle cut off about (4 - pi) r^2.
  const int cut = 818 * 644 - area;
  // (4 - pi) * 625 is about 536.5 pixels; the tolerance of 60 allows for the stepped rows of a
  // pixel outline.
  EXPECT_NEAR(cut, (4 - 3.14159) * 625, 60);
  // A zero width gives no spans at all, while a zero corner size collapses to one span covering
  // the whole rectangle.
  EXPECT_TRUE(RoundRectSpans(0, 10, 50, 50).empty());
  EXPECT_EQ(RoundRectSpans(10, 10, 0, 0), (std::vector<Rect>{{0, 0, 10, 10}}));
}

TEST(FrameBorder, HitTest) {
  struct Case {
    int x, y;
    BorderHit hit;
  };
  // A 100 x 80 window with a 3-pixel rim.
  const Case cases[] = {
      {50, 40, BorderHit::kClient},     {3, 3, BorderHit::kClient},       {96, 76, BorderHit::kClient},
      {50, 0, BorderHit::kTop},         {50, 2, BorderHit::kTop},         {50, 79, BorderHit::kBottom},
      {50, 77, BorderHit::kBottom},     {0, 40, BorderHit::kLeft},        {99, 40, BorderHit::kRight},
      {97, 40, BorderHit::kRight},      {1, 1, BorderHit::kTopLeft},      {98, 2, BorderHit::kTopRight},
      {2, 78, BorderHit::kBottomLeft},  {99, 79, BorderHit::kBottomRight}, {-1, 40, BorderHit::kNowhere},
      {50, 80, BorderHit::kNowhere},
  };
  // Columns 0 to 2 and 97 to 99 are the side strips, and rows 0 to 2 and 77 to 79 the ends; a
  // point in both is a corner, and anything outside 100 by 80 is nowhere.
  for (const auto& c : cases) EXPECT_EQ(HitTestBorder(c.x, c.y, 100, 80), c.hit) << c.x << "," << c.y;
  // A window thinner than both rims: strips on opposite sides at once are nowhere.
  EXPECT_EQ(HitTestBorder(2, 2, 4, 40), BorderHit::kNowhere);
}

TEST(FrameBorder, ResizeByEdge) {
  const FrameRect start{100, 100, 800, 600};
  struct Case {
    BorderHit hit;
    int dx, dy;
    FrameRect result;
  };
  // FrameRect reads as x, y, width, height with minimum 300 by 200: a left drag of 700 would leave
  // width 100, so width stops at 300 and x becomes 100 + 800 - 300 = 600, keeping the right edge
  // at 900. A client hit changes nothing.
  const Case cases[] = {
      {BorderHit::kRight, 50, 30, {100, 100, 850, 600}},
      {BorderHit::kBottom, 50, 30, {100, 100, 800, 630}},
      {BorderHit::kLeft, 50, 30, {150, 100, 750, 600}},
      {BorderHit::kTopLeft, -20, -10, {80, 90, 820, 610}},
      {BorderHit::kBottomRight, 10, 10, {100, 100, 810, 610}},
      {BorderHit::kTopRight, 10, 10, {100, 110, 810, 590}},
      {BorderHit::kLeft, 700, 0, {600, 100, 300, 600}},   // stops at the minimum, right edge stays
      {BorderHit::kTop, 0, 590, {100, 500, 800, 200}},
      {BorderHit::kClient, 10, 10, start},
  };
  for (const auto& c : cases) EXPECT_EQ(ResizeByEdge(start, c.hit, c.dx, c.dy, 300, 200), c.result);
}

}  // namespace
}  // namespace yul
