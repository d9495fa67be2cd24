/*
 * Tests the text and layout helpers behind a market tile. They cover the comma-separated heat text
 * that becomes per-cell values and alphas, the geometry that maps an x position to a heat cell
 * counted from the right, and the quote line with its tone. They also check the name line, the
 * candle popup text and the header date with its in-month test. Each check feeds fixed inputs and
 * compares exact results.
 */
#include <gtest/gtest.h>

#include "market/model/tile_geometry.h"
#include "market/model/tile_heat.h"
#include "market/model/tile_texts.h"

namespace yul {
namespace {

TEST(TileHeatTest, PiecesBecomeClampedAlphasFromTheRight) {
  const TileHeat heat = ParseTileHeat(u"10,255,300,-5");
  EXPECT_EQ(heat.pieces, 4);
  // Alpha clamps each value into 0..255, so 300 becomes 255 and -5 becomes 0. The first two pieces
  // pass unchanged.
  EXPECT_EQ((std::vector<int>(heat.alpha.begin(), heat.alpha.begin() + 4)), (std::vector<int>{10, 255, 255, 0}));
  // Values keeps the raw numbers, unclamped, in ten slots here, and every slot past the parsed
  // pieces is zero.
  EXPECT_EQ((std::vector<std::int32_t>(heat.values.begin(), heat.values.end())),
            (std::vector<std::int32_t>{10, 255, 300, -5, 0, 0, 0, 0, 0, 0}));

  TileGeometry g;
  g.Layout(160, 185, false);
  // In a 160-by-185 layout the cells are 14 wide and their left edges step by 15 from the right.
  // Cell 0 starts at 137, and cell 9 starts at 137 - 9 * 15 = 2.
  EXPECT_EQ(g.HeatCellWidth(), 14);
  EXPECT_EQ(g.HeatCellTop(), 174);
  EXPECT_EQ(g.HeatCellLeft(0), 137);  // the rightmost cell
  EXPECT_EQ(g.HeatCellLeft(9), 2);
  EXPECT_EQ(g.HeatCellLeft(10), -13);  // reaches the tile's first pixel column
  // The cell under x: 0 is the rightmost; the edge right of it counts as 0.
  EXPECT_EQ(g.HeatCellAt(2), 9);
  // x 122 is exactly cell 1's left edge. x 158 lies past cell 0's right edge at 137 + 14 = 151,
  // yet still maps to 0.
  EXPECT_EQ(g.HeatCellAt(122), 1);
  EXPECT_EQ(g.HeatCellAt(137), 0);
  EXPECT_EQ(g.HeatCellAt(158), 0);
  // x 125 falls in cell 1, which holds 255. x 20 falls in cell 8 (17..30), which is an unused zero
  // slot.
  EXPECT_EQ(heat.values[static_cast<std::size_t>(g.HeatCellAt(125))], 255);
  EXPECT_EQ(heat.values[static_cast<std::size_t>(g.HeatCellAt(20))], 0);
}

TEST(TileHeatTest, OnlyElevenPiecesCanReachTheTile) {
  const TileHeat eleven = ParseTileHeat(u"1,2,3,4,5,6,7,8,9,10,11");
  const TileHeat twelve = ParseTileHeat(u"1,2,3,4,5,6,7,8,9,10,11,12");
  // One 20000-digit piece overflows int32, followed by an empty piece and thirteen numbers.
  const TileHeat many = ParseTileHeat(std::u16string(20000, u'7') + u",,1,2,3,4,5,6,7,8,9,10,11,12,13");
  EXPECT_EQ(eleven.pieces, 11);
  // The piece count stops at eleven, so the twelfth piece changes nothing and both parses compare
  // equal.
  EXPECT_EQ(twelve.pieces, 11);
  EXPECT_EQ(twelve.alpha, eleven.alpha);
  EXPECT_EQ(twelve.values, eleven.values);
  // Slot 9 holds the tenth piece.
  EXPECT_EQ(twelve.values[9], 10);
  // The empty piece is skipped, yet the huge number plus thirteen more still cap at eleven.
  EXPECT_EQ(many.pieces, 11);
  EXPECT_EQ(many.values[0], 2147483647);  // the lenient reading saturates
  EXPECT_EQ(many.alpha[0], 255);
  // Empty pieces are skipped; nothing gives nothing.
  EXPECT_EQ(ParseTileHeat(u",,5,,").pieces, 1);
  EXPECT_EQ(ParseTileHeat(u"").pieces, 0);
  // An unreadable piece is not skipped the way an empty one is. It takes slot 0 with alpha 0, so
  // the 3 does not move up into that slot.
  EXPECT_EQ(ParseTileHeat(u"x,3").alpha[0], 0);
}

// One row of the quote-line table: the sign code and rate fed in, with the expected text and tone.
struct QuoteCase {
  std::int32_t sign;
  double rate;
  const char16_t* text;
  QuoteTone tone;
};

class TileQuoteLineTable : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(TileQuoteLineTable, TextAndTone) {
  const QuoteCase& c = GetParam();
  // Price 12300 gets a thousands comma, then comes the sign's mark, then change 150, then the rate
  // to two decimals with a fullwidth percent sign.
  EXPECT_EQ(TileQuoteLine(12300, c.sign, 150, c.rate), c.text);
  EXPECT_EQ(QuoteToneOf(c.sign), c.tone);
}

// Signs 1 and 2 are up and 4 and 5 are down, with arrows for 1 and 4 and triangles for 2 and 5.
// Sign 3 is flat and leaves an empty mark between two spaces.
INSTANTIATE_TEST_SUITE_P(Signs, TileQuoteLineTable,
                         ::testing::Values(QuoteCase{2, 1.23, u"12,300 ▲ 150 1.23％", QuoteTone::kUp},
                                           QuoteCase{5, -1.23, u"12,300 ▼ 150 -1.23％", QuoteTone::kDown},
                                           QuoteCase{1, 29.9, u"12,300 ↑ 150 29.90％", QuoteTone::kUp},
                                           QuoteCase{4, -30, u"12,300 ↓ 150 -30.00％", QuoteTone::kDown},
                                           QuoteCase{3, 0, u"12,300  150 0.00％", QuoteTone::kFlat}));

// The name is followed by the code in parentheses.
TEST(TileTextsTest, NameLine) { EXPECT_EQ(TileNameLine(u"삼성전자", u"005930"), u"삼성전자(005930)"); }

TEST(TileTextsTest, CandlePopupWithAndWithoutPreviousClose) {
  TICK c;
  c.date = 20240105;
  c.open = 1000;
  c.high = 1100;
  c.low = 900;
  c.close = 1050;
  c.volume = 12345;
  c.prevClose = 1000;
  // Each price is shown with its change against prevClose: high 1100 over 1000 gives 10.00%, and
  // low 900 gives -10.00%.
  EXPECT_EQ(CandlePopupText(c),
            u"날짜 : 2024/01/05\n시가 : 1,000 (0.00%)\n고가 : 1,100 (10.00%)\n저가 : 900 (-10.00%)\n"
            u"종가 : 1,050 (5.00%)\n거래량 : 12,345\n");
  // No previous close: the percentages stay blank instead of "inf" or "nan".
  c.prevClose = 0;
  EXPECT_EQ(CandlePopupText(c),
            u"날짜 : 2024/01/05\n시가 : 1,000 ()\n고가 : 1,100 ()\n저가 : 900 ()\n종가 : 1,050 ()\n거래량 : 12,345\n");
  // A zero open over a zero previous close would be 0/0.
  c.open = 0;
  EXPECT_EQ(CandlePopupText(c).find(u"nan"), std::u16string::npos);
}

TEST(TileTextsTest, HeaderDateAndItsColour) {
  // Month and day come from characters 4..7 of YYYYMMDD, and a short input leaves the missing part
  // empty around the slash.
  EXPECT_EQ(TileHeaderDate(u"20240115"), u"01/15");
  EXPECT_EQ(TileHeaderDate(u"202401"), u"01/");
  EXPECT_EQ(TileHeaderDate(u""), u"/");
  // Only dates in the reference date's year and month count, and an empty date never does.
  EXPECT_TRUE(TileHeaderDateInMonth(u"20240115", 20240131));
  EXPECT_FALSE(TileHeaderDateInMonth(u"20231231", 20240131));
  EXPECT_FALSE(TileHeaderDateInMonth(u"", 20240131));
}

}  // namespace
}  // namespace yul
