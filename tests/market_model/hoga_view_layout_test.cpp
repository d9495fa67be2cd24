// Where the order-book view's children go at each height.
#include "market/model/hoga_view_layout.h"

#include <gtest/gtest.h>

namespace yul::hoga_view_layout {
namespace {

TEST(HogaViewLayoutTest, ChildrenScaleVerticallyAndNeverInvert) {
  const Children initial = Initial();
  EXPECT_EQ(initial.memo, (Rect{341, 0, 580, 180}));
  EXPECT_EQ(initial.ticks, (Rect{0, 362, 240, 542}));
  EXPECT_EQ(initial.tile, (Rect{5, 548, 235, 718}));
  // Full height with the scale at 1: nothing moves.
  EXPECT_FALSE(Resized(756, 1.0).has_value());
  EXPECT_FALSE(Resized(900, 1.0).has_value());
  struct Case {
    int height;
    Rect memo, ticks, tile;
  };
  const Case cases[] = {
      // Back to full height from a smaller one: the shrunk rectangles.
      {756, {342, 1, 579, 179}, {1, 363, 239, 541}, {6, 547, 234, 715}},
      {378, {342, 1, 579, 89}, {1, 183, 239, 271}, {6, 277, 234, 355}},
      // Too short for the tile (and at last for all three): empty, not negative.
      {50, {342, 1, 579, 10}, {1, 26, 239, 36}, {6, 42, 234, 42}},
      {10, {342, 1, 579, 1}, {1, 7, 239, 8}, {6, 14, 234, 14}},
      {0, {342, 1, 579, 1}, {1, 3, 239, 3}, {6, 9, 234, 9}},
  };
  for (const Case& c : cases) {
    const std::optional<Children> at = Resized(c.height, 0.5);
    ASSERT_TRUE(at.has_value()) << c.height;
    EXPECT_EQ(at->memo, c.memo) << c.height;
    EXPECT_EQ(at->ticks, c.ticks) << c.height;
    EXPECT_EQ(at->tile, c.tile) << c.height;
  }
  EXPECT_DOUBLE_EQ(ScaleOf(378), 0.5);
  EXPECT_DOUBLE_EQ(ScaleOf(2000), 1.0);
}

}  // namespace
}  // namespace yul::hoga_view_layout
