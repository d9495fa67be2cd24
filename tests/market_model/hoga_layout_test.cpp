/*
 * Tests the pure layout helpers that place and colour the order-book canvas: bar lengths against a
 * scale, row and bar rectangles, price and change colours, third-column and footer texts, whether
 * the master cells show, and how a set of changed parts turns into redraw rectangles. Most helpers
 * are free functions that take plain numbers. HogaPaintState carries the book's code and the
 * master packet that MasterShows checks. HogaChanges collects changed parts, and ChangedRects
 * turns them into canvas rectangles.
 */
#include "market/model/hoga_layout.h"

#include <gtest/gtest.h>

#include "market/model/hoga_paint_state.h"
#include "session/packet.h"
#include "session/protocol.h"

namespace yul {
namespace {

using namespace hoga_layout;

// One bar case: qty over the scale max, drawn in an area full pixels wide, must give length
// pixels.
struct BarCase {
  std::int32_t qty, max;
  int full, length;
};

class BarTable : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarTable, StaysInsideItsArea) {
  const BarCase& c = GetParam();
  EXPECT_EQ(BarLength(c.qty, c.max, c.full), c.length);
}

// The expected lengths are the truncated integer value of qty x full / max, clamped to full: 61 x
// 238 / 119 = 122 exactly, and 999999999 x 238 / 1000000000 = 237.99 truncates to 237. A zero or
// negative quantity draws nothing, and a positive quantity over a scale of 0 or less fills the
// area.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarTable,
    ::testing::Values(BarCase{61, 119, 238, 122},            // exact: floating point gives 121
                      BarCase{119, 119, 238, 238}, BarCase{1, 2, 237, 118},
                      BarCase{500, 100, 238, 238},           // a filled level above the scale
                      BarCase{5, 0, 238, 238},               // scale 0 after a short line
                      BarCase{0, 0, 238, 0}, BarCase{0, 100, 238, 0},
                      BarCase{-5, 100, 238, 0}, BarCase{-5, -10, 238, 0},  // no bar
                      BarCase{1000000000, 1, 238, 238},      // the replay's scale of 1
                      BarCase{999999999, 1000000000, 238, 237},  // qty x 238 needs 64 bits
                      BarCase{2147483647, 2147483647, 237, 237}));

// Rows are 18 units apart, and level 0 of each side sits next to the middle. Ask levels climb
// toward the top, so ask 19 is at 0. Bid levels descend from 362, with the one-unit offsets the
// expected values pin.
TEST(HogaLayoutTest, RowsAndBarsSitWhereTheCanvasPutsThem) {
  EXPECT_EQ(AskRowTop(0), 18 * 19 + 1);
  EXPECT_EQ(AskRowTop(10), 18 * 9);
  EXPECT_EQ(AskRowTop(19), 0);
  EXPECT_EQ(BidRowTop(0), 362);
  EXPECT_EQ(BidRowTop(10), 18 * 30 + 3);
  EXPECT_EQ(BidRowTop(19), 705);
  // The ask bar is inset one unit inside its row (343 + 1) and spans 238 units from x = 1. The bid
  // bar starts at x = 342 and is 237 wide, so 50 of 100 gives 118.
  EXPECT_EQ(AskBarRect(0, 100, 100), (Rect{1, 344, 239, 360}));
  EXPECT_EQ(BidBarRect(0, 50, 100), (Rect{342, 363, 342 + 118, 379}));
  EXPECT_TRUE(AskBarRect(3, 0, 100).IsEmpty());
  EXPECT_TRUE(BidBarRect(3, -1, 100).IsEmpty());
}

// The arguments read as price, high, low and base. A price equal to the high gets the red fill
// even when it also equals the low. The low gets the blue fill. Otherwise only the text colour
// follows the base: red above, blue below, grey with no fill when equal.
TEST(HogaLayoutTest, PriceColoursHighWinsOverLowThenTheBasePrice) {
  const ColorRef white = Rgb(255, 255, 255);
  EXPECT_EQ(PriceLookOf(100, 100, 100, 90).cellFill, Rgb(231, 17, 14));
  EXPECT_EQ(PriceLookOf(100, 100, 100, 90).text, white);
  EXPECT_EQ(PriceLookOf(80, 100, 80, 90).cellFill, Rgb(30, 40, 235));
  EXPECT_EQ(PriceLookOf(95, 100, 80, 90).text, Rgb(207, 0, 0));
  EXPECT_EQ(PriceLookOf(85, 100, 80, 90).text, Rgb(0, 0, 184));
  EXPECT_EQ(PriceLookOf(90, 100, 80, 90).text, Rgb(50, 50, 50));
  EXPECT_EQ(PriceLookOf(90, 100, 80, 90).cellFill, kNoColor);
}

// With no change, the third column falls back to the time under the same level rules as
// GetTimeText: level 3 hides a 6-character time and level 15 shows it in grey. A nonzero change
// shows its magnitude with thousands separators, blue when negative and red when positive.
TEST(HogaLayoutTest, ThirdColumnShowsTheChangeElseTheTime) {
  HOGA l;
  l.time.Assign(u"090012");
  l.level = 3;
  EXPECT_EQ(ThirdColumnOf(l, u"20240105").text, u"");
  l.level = 15;
  EXPECT_EQ(ThirdColumnOf(l, u"20240105").text, u"09:00:12");
  EXPECT_EQ(ThirdColumnOf(l, u"20240105").color, Rgb(128, 128, 128));
  l.change = -1200;
  EXPECT_EQ(ThirdColumnOf(l, u"20240105").text, u"1,200");
  EXPECT_EQ(ThirdColumnOf(l, u"20240105").color, Rgb(30, 40, 235));
  l.change = 5;
  EXPECT_EQ(ThirdColumnOf(l, u"20240105").color, Rgb(231, 17, 14));
}

// The master cells need a master packet whose code matches m_code exactly, so even a trailing
// space hides them. SetMaster also parses the packet: the comma in KPRC is dropped, and ROE's
// ASCII percent becomes the full-width sign.
TEST(HogaLayoutTest, MasterCellsShowOnlyForTheBooksOwnCode) {
  HogaPaintState s;
  s.m_code = u"005930";
  EXPECT_FALSE(MasterShows(s));
  Packet master(u"<PKT><GBN>3002</GBN><SHCODE>005930</SHCODE><KPRC>70,000</KPRC><UPLMTPRICE>91000</UPLMTPRICE>"
                u"<DNLMTPRICE>49000</DNLMTPRICE><PER>12.5</PER><PBR>1.1</PBR><ROE>%8</ROE></PKT>");
  s.SetMaster(&master);
  EXPECT_TRUE(MasterShows(s));
  EXPECT_EQ(s.kprc, 70000);
  EXPECT_EQ(s.upperLimit, 91000);
  EXPECT_EQ(s.lowerLimit, 49000);
  EXPECT_EQ(s.roe, u"％8");
  s.m_code = u"005935";
  EXPECT_FALSE(MasterShows(s));
  s.m_code = u"005930 ";
  EXPECT_FALSE(MasterShows(s));
  s.m_code = u"005930";
  s.SetMaster(nullptr);
  EXPECT_FALSE(MasterShows(s));
}

// The footer time puts colons after each pair of characters without padding, so "05" gives "05::".
// Info rows alternate fills between even and odd rows.
TEST(HogaLayoutTest, FooterAndPanelTexts) {
  EXPECT_EQ(FooterTimeText(HogaTime(u"093005")), u"09:30:05");
  EXPECT_EQ(FooterTimeText(HogaTime(u"05")), u"05::");
  EXPECT_EQ(InfoLabel(13), u"기준가");
  EXPECT_EQ(InfoLabel(16), u"");
  EXPECT_EQ(InfoLabel(19), u"ROE");
  EXPECT_EQ(InfoRowFill(10), Rgb(248, 248, 248));
  EXPECT_EQ(InfoRowFill(11), Rgb(255, 255, 255));
  EXPECT_EQ(DayPriceColor(101, 100), Rgb(231, 17, 14));
  EXPECT_EQ(DayPriceColor(99, 100), Rgb(30, 40, 235));
  EXPECT_EQ(DayPriceColor(100, 100), Rgb(50, 50, 50));
}

// The rectangles come out as ask rows, then bid rows, then the footer, whatever order the parts
// were added in. A grid change collapses everything to the whole canvas. All 40 rows plus footer,
// day prices and master values give 43, which leaves one spare slot in the array. Take hands over
// the set and empties it.
TEST(HogaLayoutTest, ChangedRectsNameEachPart) {
  std::array<Rect, 44> rects;
  HogaChanges c;
  c.AddBidRow(19);
  c.AddAskRow(0);
  c.AddFooter();
  ASSERT_EQ(ChangedRects(c, rects), 3);
  EXPECT_EQ(rects[0], AskRowRect(0));
  EXPECT_EQ(rects[1], BidRowRect(19));
  EXPECT_EQ(rects[2], kFooterRect);
  c.AddGrid();
  ASSERT_EQ(ChangedRects(c, rects), 1);
  EXPECT_EQ(rects[0], kCanvas);
  HogaChanges all;
  all.AddAllRows();
  all.AddFooter();
  all.AddDayPrices();
  all.AddMasterValues();
  EXPECT_EQ(ChangedRects(all, rects), 43);
  EXPECT_TRUE(all.Take().BidRow(7));
  EXPECT_TRUE(all.Empty());
}

}  // namespace
}  // namespace yul
