/*
 * Tests the price-column tooltip. PriceTipText maps a canvas point to an ask or bid level by
 * 18-unit rows and returns that level's change against the base price. PriceTipTextAt first
 * converts a device point through a HogaMapping. Points outside the column or rows, and a base
 * price of 0, give an empty text.
 */
#include "market/model/hoga_tooltip.h"

#include <gtest/gtest.h>

#include "market/model/hoga_layout.h"
#include "market/model/hoga_paint_state.h"
#include "session/number_format.h"

namespace yul {
namespace {

using namespace hoga_layout;

// Ask prices rise by 50 from 10050 and bid prices fall by 10 from 10000, so each level gives a
// distinct rate.
HogaPaintState State() {
  HogaPaintState s;
  s.m_basePrice = 10000;
  for (int i = 0; i < 20; ++i) {
    s.ask[i].price = 10050 + 50 * i;
    s.bid[i].price = 10000 - 10 * i;
  }
  return s;
}

// For example, 10050 against 10000 gives (50 x 100.0) / 10000 = 0.5.
std::u16string Rate(std::int32_t price, std::int32_t base) {
  return FormatRate((price - base) * 100.0 / base) + u"％";
}

TEST(HogaTooltipTest, EveryRowOfThePriceColumnNamesItsLevel) {
  const HogaPaintState s = State();
  // Rows 0 to 19 name ask levels 19 down to 0, and rows 20 to 39 name bid levels 0 to 19. The
  // column takes x from 240 up to but not including 340.
  for (int row = 0; row < 40; ++row) {
    const std::int32_t price = row < 20 ? s.ask[19 - row].price : s.bid[row - 20].price;
    EXPECT_EQ(PriceTipText({300, row * 18 + 9}, s), Rate(price, 10000)) << row;
  }
  EXPECT_EQ(PriceTipText({240, 0}, s), Rate(s.ask[19].price, 10000));
  EXPECT_EQ(PriceTipText({300, 361}, s), u"0.00％");  // bid 0 at 10000
}

// An empty level at price 0 still yields -100%. Rows end at 40 x 18 = 720. With base -2147483648
// and price 2147483647, row 9 names ask 10, and 4294967295 x 100 / -2147483648 gives -200.00.
TEST(HogaTooltipTest, EmptyLevelsEdgesAndNoBasePrice) {
  HogaPaintState s = State();
  s.ask[19].price = 0;
  EXPECT_EQ(PriceTipText({300, 5}, s), u"-100.00％");
  for (int y : {720, 721, 722}) EXPECT_EQ(PriceTipText({300, y}, s), u"") << y;
  EXPECT_EQ(PriceTipText({300, 723}, s), u"");
  EXPECT_EQ(PriceTipText({239, 100}, s), u"");
  EXPECT_EQ(PriceTipText({340, 100}, s), u"");
  EXPECT_EQ(PriceTipText({300, -1}, s), u"");
  s.m_basePrice = 0;
  EXPECT_EQ(PriceTipText({300, 100}, s), u"");
  // Hostile prices: the difference is worked in floating point.
  s.m_basePrice = -2147483647 - 1;
  s.ask[10].price = 2147483647;
  EXPECT_EQ(PriceTipText({300, 9 * 18 + 9}, s), u"-200.00％");
}

// At Live(378), bid level 5 (canvas rows 452 to 470) lands near device rows 226 to 235. The tip
// must undo the mapping to name it.
TEST(HogaTooltipTest, AScaledViewNamesThePaintedRow) {
  const HogaPaintState s = State();
  // Live at 378 pixels: bid level 5 is painted from 226 to 235.
  const HogaMapping live = HogaMapping::Live(378);
  const Rect bid5 = live.ToDeviceOutward(BidRowRect(5));
  for (int y = bid5.top + 1; y < bid5.bottom - 1; ++y)
    EXPECT_EQ(PriceTipTextAt({290, y}, live, s), Rate(s.bid[5].price, 10000)) << y;
  // Unconverted, the same pixel would have named ask level 7.
  EXPECT_NE(PriceTipText({290, bid5.top + 3}, s), Rate(s.bid[5].price, 10000));
  // The replay book scales x too: the column starts at pixel 120.
  const HogaMapping replay = HogaMapping::Replay(290, 378);
  // The replay column starts at 240 x 0.5 = 120, so pixel 118 is outside it. Ask level 3 is row
  // 16, at canvas 288, which maps to device 144.
  EXPECT_EQ(PriceTipTextAt({125, replay.ToDeviceY(AskRowTop(3)) + 4}, replay, s), Rate(s.ask[3].price, 10000));
  EXPECT_EQ(PriceTipTextAt({118, 200}, replay, s), u"");
  // Nothing mapped, nothing shown.
  EXPECT_EQ(PriceTipTextAt({290, 3}, HogaMapping::Live(7), s), u"");
}

}  // namespace
}  // namespace yul
