/*
 * Tests HogaMapping, which converts between the 580 x 756 design canvas and device pixels. Live
 * scales only vertically, by the window height over 756. Replay scales both axes when the height
 * is below the design. The tests check the scale factors, the drawable cut-off, that each device
 * pixel maps back to the last canvas unit painted on it, and that outward rectangles cover exactly
 * the touched pixels.
 */
#include "market/model/hoga_mapping.h"

#include <gtest/gtest.h>

#include <vector>

#include "market/model/hoga_layout.h"

namespace yul {
namespace {

using namespace hoga_layout;

// The percent is truncated: 500 / 756 = 66.1% gives 66 and 755 / 756 gives 99, while 756 and above
// is unscaled.
TEST(HogaMappingTest, LiveScalesOnlyVerticallyBelowTheDesignHeight) {
  const HogaMapping half = HogaMapping::Live(378);
  EXPECT_TRUE(half.Drawable());
  EXPECT_TRUE(half.Scaled());
  EXPECT_EQ(half.LivePercent(), 50);
  EXPECT_EQ(half.ToDeviceY(BidRowTop(19)), 352);  // 705 x 0.5
  EXPECT_EQ(half.ToDeviceX(580), 580);
  EXPECT_DOUBLE_EQ(half.ScaleY(), 0.5);
  EXPECT_EQ(HogaMapping::Live(500).LivePercent(), 66);  // 66.1 truncated
  EXPECT_EQ(HogaMapping::Live(755).LivePercent(), 99);
  for (int h : {756, 757, 2000}) {
    EXPECT_FALSE(HogaMapping::Live(h).Scaled()) << h;
    EXPECT_TRUE(HogaMapping::Live(h).Drawable()) << h;
  }
  // Below 8 pixels s truncates to 0: nothing is mapped or painted.
  for (int h : {7, 1, 0, -3}) {
    const HogaMapping none = HogaMapping::Live(h);
    EXPECT_FALSE(none.Drawable()) << h;
    EXPECT_FALSE(none.ToCanvas({10, 3}).has_value());
    EXPECT_TRUE(none.ToDeviceOutward(kCanvas).IsEmpty());
  }
  // 8 x 100 / 756 = 1.06 truncates to 1, the smallest nonzero percent.
  EXPECT_EQ(HogaMapping::Live(8).LivePercent(), 1);
}

// Replay(290, 378) halves both axes: 241 x 0.5 = 120.5 truncates to 120. A zero width or height is
// not drawable, but a width above the design is.
TEST(HogaMappingTest, ReplayScalesBothWaysBelowTheDesignHeight) {
  const HogaMapping m = HogaMapping::Replay(290, 378);
  EXPECT_EQ(m.ToDevice({580, 756}), (HogaPoint{290, 378}));
  EXPECT_EQ(m.ToDevice({241, 705}), (HogaPoint{120, 352}));
  EXPECT_DOUBLE_EQ(m.ScaleX(), 0.5);
  // At the design height or more nothing is scaled, whatever the width.
  EXPECT_FALSE(HogaMapping::Replay(290, 756).Scaled());
  EXPECT_FALSE(HogaMapping::Replay(0, 378).Drawable());
  EXPECT_FALSE(HogaMapping::Replay(290, 0).Drawable());
  EXPECT_TRUE(HogaMapping::Replay(900, 400).Drawable());
}

// The mappings cover identity, several replay sizes (one wider than the design), and live heights
// 8, 45, ... 748 in steps of 37 plus 755, so many uneven scales are exercised.
std::vector<HogaMapping> SomeMappings() {
  std::vector<HogaMapping> out = {HogaMapping::Identity(), HogaMapping::Replay(290, 378),
                                  HogaMapping::Replay(577, 755), HogaMapping::Replay(123, 97),
                                  HogaMapping::Replay(900, 400)};
  for (int h = 8; h < 756; h += 37) out.push_back(HogaMapping::Live(h));
  out.push_back(HogaMapping::Live(755));
  return out;
}

// ToCanvas of a device row must give a canvas unit that maps back to that row while the next unit
// maps past it. It is therefore the last unit painted on the pixel, with no gaps or off-by-one
// pixels.
TEST(HogaMappingTest, DevicePointsMapBackToTheCanvasUnitPaintedThere) {
  for (const HogaMapping& m : SomeMappings()) {
    const HogaPoint size = m.ToDevice({kCanvasWidth, kCanvasHeight});
    for (int d = 0; d < size.y; ++d) {
      const HogaPoint c = *m.ToCanvas({0, d});
      ASSERT_EQ(m.ToDeviceY(c.y), d) << "scale " << m.ScaleY() << " pixel " << d;
      ASSERT_GT(m.ToDeviceY(c.y + 1), d);  // the last unit on that pixel
    }
    if (m.ScaleX() <= 1.0) {
      for (int d = 0; d < size.x; ++d) ASSERT_EQ(m.ToDeviceX(m.ToCanvas({d, 0})->x), d);
    } else {
      // Wider than the design: every canvas unit spans whole pixels.
      for (int c = 0; c < kCanvasWidth; ++c) ASSERT_EQ(m.ToCanvas({m.ToDeviceX(c), 0})->x, c);
    }
  }
}

// Exactly: pixel p touches the image [a x n / d, b x n / d) of a canvas span
// when p < b x n / d and p + 1 > a x n / d.
bool Touches(int p, int a, int b, std::int64_t n, std::int64_t d) {
  // Cross-multiplied in 64 bits so no rounding enters. At scale 1/2 with the span [705, 723),
  // pixel 352 touches it: 352 x 2 = 704 < 723 and 353 x 2 = 706 > 705.
  return std::int64_t{p} * d < std::int64_t{b} * n && (std::int64_t{p} + 1) * d > std::int64_t{a} * n;
}

// Each outward device rectangle is compared pixel by pixel, one pixel past each edge of the device
// area, against the exact touch test on both axes.
TEST(HogaMappingTest, DeviceRectanglesHoldExactlyThePixelsTheirCanvasRectangleTouches) {
  std::vector<Rect> rects = {kCanvas, kFooterRect, kDayPricesRect, kMasterValuesRect, kPriceRect};
  for (int i = 0; i < 20; ++i) {
    rects.push_back(AskRowRect(i));
    rects.push_back(BidRowRect(i));
    rects.push_back(AskBarRect(i, 61, 119));
  }
  for (const HogaMapping& m : SomeMappings()) {
    const HogaPoint size = m.ToDevice({kCanvasWidth, kCanvasHeight});
    for (const Rect& r : rects) {
      const Rect d = m.ToDeviceOutward(r);
      for (int p = -1; p <= size.y + 1; ++p) {
        const bool inside = p >= d.top && p < d.bottom;
        ASSERT_EQ(Touches(p, r.top, r.bottom, m.YNumerator(), m.YDenominator()), inside)
            << "row pixel " << p << " of " << r.top << ".." << r.bottom << " at scale " << m.ScaleY();
      }
      for (int p = -1; p <= size.x + 1; ++p) {
        const bool inside = p >= d.left && p < d.right;
        ASSERT_EQ(Touches(p, r.left, r.right, m.XNumerator(), m.XDenominator()), inside)
            << "column pixel " << p << " at scale " << m.ScaleX();
      }
    }
  }
}

}  // namespace
}  // namespace yul
