/*
 * Checks TileGeometry, which lays out a tile's rectangles and maps prices, volumes and x positions
 * to pixels and back. It also checks PlanTileChart, which turns a copied record and the geometry
 * into candle, volume, average-line and price-line marks. Records come from the helpers CopyOf,
 * Days and MakeRecord, with days listed newest first. SetWindowEnd takes the shown candle count
 * before plotting, because it sets the barStep and bodyWidth that the marks and CandleAtX use.
 * Cases trace exact pixels for a 160 x 185 tile and its edges: no spacing, too many candles, a
 * flat axis, huge volumes and days without trades.
 */
#include "market/model/tile_geometry.h"

#include <gtest/gtest.h>

#include "market/model/tile_chart_plan.h"
#include "tile_records.h"

namespace yul {
namespace {

using test::Day;

// rect points at the TileGeometry member under test, so one table covers every area.
struct LayoutCase {
  const char* name;
  int height;
  bool header;
  Rect TileGeometry::*rect;
  Rect expected;
};

class TileLayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TileLayoutTable, Rectangle) {
  const LayoutCase& c = GetParam();
  TileGeometry g;
  g.Layout(160, c.height, c.header);
  // The right edge is 159 for a 160-wide tile while the bottom equals the height, 185.
  EXPECT_EQ(g.*c.rect, c.expected) << c.name;
}

// A 160 x 185 tile; with the header 160 x 205 and every area 20 lower.
INSTANTIATE_TEST_SUITE_P(
    Tile, TileLayoutTable,
    ::testing::Values(LayoutCase{"tile", 185, false, &TileGeometry::tileRect, {0, 0, 159, 185}},
                      LayoutCase{"chart", 185, false, &TileGeometry::chartRect, {0, 0, 159, 127}},
                      LayoutCase{"price area", 185, false, &TileGeometry::priceArea, {0, 0, 159, 96}},
                      LayoutCase{"price plot", 185, false, &TileGeometry::pricePlot, {4, 10, 155, 95}},
                      LayoutCase{"volume area", 185, false, &TileGeometry::volumeArea, {0, 97, 159, 127}},
                      LayoutCase{"volume plot", 185, false, &TileGeometry::volumePlot, {4, 99, 155, 126}},
                      LayoutCase{"text area", 185, false, &TileGeometry::textArea, {0, 128, 159, 173}},
                      LayoutCase{"heat strip", 185, false, &TileGeometry::heatStrip, {0, 174, 159, 185}},
                      LayoutCase{"tile+h", 205, true, &TileGeometry::tileRect, {0, 20, 159, 205}},
                      LayoutCase{"price area+h", 205, true, &TileGeometry::priceArea, {0, 20, 159, 116}},
                      LayoutCase{"price plot+h", 205, true, &TileGeometry::pricePlot, {4, 30, 155, 115}},
                      LayoutCase{"volume plot+h", 205, true, &TileGeometry::volumePlot, {4, 119, 155, 146}},
                      LayoutCase{"text area+h", 205, true, &TileGeometry::textArea, {0, 148, 159, 193}},
                      LayoutCase{"heat strip+h", 205, true, &TileGeometry::heatStrip, {0, 194, 159, 205}}));

class TileGeometryTest : public ::testing::Test {
 protected:
  // Every test starts from the 160 x 185 tile without header: price plot 4..155 by 10..95, volume
  // plot 99..126.
  void SetUp() override { g.Layout(160, 185, false); }
  TileGeometry g;
};

// One candle of high 12345 and low 11800 gives the axis 11700..12700.
TEST_F(TileGeometryTest, PricesToPixelsAndBack) {
  // Each row is date, open, high, low, close, volume.
  const TileRecordCopy copy = test::CopyOf({{20240131, 12000, 12345, 11800, 12100, 500}});
  const SeriesSnapshot& s = copy.series;
  ASSERT_EQ(s.maxPrice, 12700);
  ASSERT_EQ(s.minPrice, 11700);
  EXPECT_EQ(g.PriceY(12700, s), 10);
  EXPECT_EQ(g.PriceY(11700, s), 95);
  EXPECT_EQ(g.PriceY(12200, s), 52);  // 85 * 500 / 1000 truncated
  EXPECT_EQ(g.PriceAtY(0, 10, s), u"12,700");
  EXPECT_EQ(g.PriceAtY(0, 95, s), u"11,700");
  // The inverse rounds: 12700 - 42 * 1000 / 85 = 12205.9 reads as 12,206, so a price does not
  // round-trip exactly.
  EXPECT_EQ(g.PriceAtY(0, 52, s), u"12,206");
  // The single candle's 500 is the largest volume, so it reaches the volume plot's top, 99.
  EXPECT_EQ(g.VolumeY(500, s.maxVolume), 99);
  // A price far off the axis stays a drawable number.
  EXPECT_EQ(g.PriceY(2'000'000'000, s), 10 - (1 << 20));
}

TEST_F(TileGeometryTest, TwentyCandlesSevenApartOldestAtTheLeft) {
  const TileRecordCopy copy = test::CopyOf(test::Days(20));
  ASSERT_EQ(copy.series.windowEnd, 20);
  g.SetWindowEnd(copy.series.windowEnd);
  EXPECT_EQ(g.barStep, 7);  // 151 / 20 = 7.55
  // A body 6 wide at step 7 leaves one blank pixel between candles.
  EXPECT_EQ(g.bodyWidth, 6);
  const TileChartPlan plan = PlanTileChart(g, copy);
  ASSERT_TRUE(plan.drawn);
  ASSERT_EQ(plan.candles.size(), 20u);
  for (int k = 0; k < 20; ++k) {
    const TileCandleMarks& m = plan.candles[static_cast<std::size_t>(k)];
    EXPECT_EQ(m.body.left, 5 + 7 * k) << k;
    EXPECT_EQ(m.body.Width(), 6) << k;
    // The first wick is at 8, then 15, 22 and so on, one step of 7 per candle.
    EXPECT_EQ(m.wick.left, 4 + 7 * k + 3 + 1) << k;
    EXPECT_EQ(m.volume.left, m.body.left) << k;
    // Volume bars stand on the volume plot's bottom, 126.
    EXPECT_EQ(m.volume.bottom, 126) << k;
  }
  // Days(20)[19] is the oldest: falling (odd index), so the leftmost is blue.
  EXPECT_EQ(plan.candles.front().bodyTone, CandleTone::kDown);
  EXPECT_EQ(plan.candles.back().bodyTone, CandleTone::kUp);

  // The candle under x: the oldest at the left edge, the newest at the right.
  const TICK* oldest = g.CandleAtX(4, 50, copy.series);
  ASSERT_NE(oldest, nullptr);
  EXPECT_EQ(oldest->date, 20240131 - 19);
  EXPECT_EQ(g.CandleAtX(3, 50, copy.series), oldest);  // within the price area's margin
  // x 143 is the newest body's right edge, 4 + 7 * 19 + 6; one more pixel, 144, finds nothing.
  const TICK* newest = g.CandleAtX(4 + 7 * 19 + 6, 50, copy.series);
  ASSERT_NE(newest, nullptr);
  EXPECT_EQ(newest->date, 20240131);
  EXPECT_EQ(g.CandleAtX(4 + 7 * 20, 50, copy.series), nullptr);  // right of the newest
}

TEST_F(TileGeometryTest, NoSpacingOrTooManyCandlesAnswerNoCandle) {
  const TileRecordCopy copy = test::CopyOf(test::Days(20));
  g.SetWindowEnd(0);  // bound while the series had no candle
  EXPECT_EQ(g.barStep, 0);
  EXPECT_EQ(g.CandleAtX(50, 50, copy.series), nullptr);
  // Without spacing the plan still draws; only the lookup under x gives up.
  EXPECT_TRUE(PlanTileChart(g, copy).drawn);

  // Sixty candles still draw at step 151 / 60 = 2, yet the lookup finds none, while 59 finds one
  // with the same geometry; 61 or no candles are not drawn at all.
  const TileRecordCopy sixty = test::CopyOf(test::Days(60));
  g.SetWindowEnd(sixty.series.windowEnd);
  EXPECT_TRUE(PlanTileChart(g, sixty).drawn);
  EXPECT_EQ(g.CandleAtX(50, 50, sixty.series), nullptr);
  const TileRecordCopy fiftyNine = test::CopyOf(test::Days(59));
  EXPECT_NE(g.CandleAtX(50, 50, fiftyNine.series), nullptr);
  const TileRecordCopy sixtyOne = test::CopyOf(test::Days(61));
  EXPECT_FALSE(PlanTileChart(g, sixtyOne).drawn);
  EXPECT_FALSE(PlanTileChart(g, test::CopyOf({})).drawn);
}

TEST_F(TileGeometryTest, AnAxisWithoutHeightDrawsNothingAndNamesNoPrice) {
  TileRecordCopy copy = test::CopyOf(test::Days(5));
  g.SetWindowEnd(5);
  // Equal or inverted bounds leave the axis no height, so the plan and the price readout both
  // refuse.
  copy.series.minPrice = copy.series.maxPrice;
  EXPECT_FALSE(PlanTileChart(g, copy).drawn);
  EXPECT_EQ(g.PriceAtY(0, 50, copy.series), u"");
  copy.series.minPrice = copy.series.maxPrice + 100;
  EXPECT_FALSE(PlanTileChart(g, copy).drawn);
  EXPECT_EQ(g.PriceAtY(0, 50, copy.series), u"");
  EXPECT_EQ(g.PriceAtY(0, 50, SeriesSnapshot{}), u"");
}

TEST_F(TileGeometryTest, AHugeVolumeStaysInsideThePlot) {
  std::vector<Day> days = test::Days(3);
  // At these volumes (3e8 - 1000) * 27 is about 8.1e9, beyond 32 bits, so the expected 125 also
  // shows the scaling does not wrap.
  days[0].volume = 300'000'000;
  days[1].volume = 1000;
  days[2].volume = 250'000'000;
  const TileRecordCopy copy = test::CopyOf(days);
  g.SetWindowEnd(copy.series.windowEnd);
  const TileChartPlan plan = PlanTileChart(g, copy);
  ASSERT_EQ(plan.candles.size(), 3u);
  for (const TileCandleMarks& m : plan.candles) {
    EXPECT_GE(m.volume.top, g.volumePlot.top);
    EXPECT_LE(m.volume.top, g.volumePlot.bottom);
  }
  EXPECT_EQ(plan.candles[2].volume.top, g.volumePlot.top);  // the largest reaches the top
  EXPECT_EQ(plan.candles[1].volume.top, 125);  // 99 + (3e8 - 1000) * 27 / 3e8
}

// A day without trades arrives with open 0 and takes its close for open,
// high and low: a one-pixel body in the colour of the candle to its left.
TEST_F(TileGeometryTest, ADayWithoutTradesIsADojiInItsLeftNeighboursColour) {
  // Rows are newest first as date|open|high|low|close|volume; candles[0] is the leftmost, the
  // oldest day.
  const std::u16string day50 = u"20240131|10100|10200|10000|10150|900\n"  // rising
                               u"20240130|0|0|0|10050|0\n"                 // no trades
                               u"20240129|10200|10250|10000|10050|800";    // falling
  test::ResultSpec spec;
  spec.day50 = day50;
  auto record = test::MakeRecord(spec);
  const TileRecordCopy copy = CopyTileRecord(record.get());
  ASSERT_EQ(copy.series.shown.size(), 3u);
  // The zero open, high and low are filled from the close, 10050.
  EXPECT_EQ(copy.series.shown[1].open, 10050);
  EXPECT_EQ(copy.series.shown[1].high, 10050);
  g.SetWindowEnd(3);
  const TileChartPlan plan = PlanTileChart(g, copy);
  ASSERT_EQ(plan.candles.size(), 3u);
  // The oldest day fell from 10200 to 10050, so it is kDown and hands that tone to the doji after
  // it.
  EXPECT_EQ(plan.candles[0].bodyTone, CandleTone::kDown);
  EXPECT_EQ(plan.candles[1].body.Height(), 1);
  EXPECT_EQ(plan.candles[1].bodyTone, CandleTone::kDown);
  EXPECT_EQ(plan.candles[1].wick.Height(), 0);  // high equals low
  EXPECT_EQ(plan.candles[2].bodyTone, CandleTone::kUp);

  // A first candle that is a doji is red.
  spec.day50 = u"20240131|10100|10200|10000|10150|900\n20240130|10050|10100|10000|10050|500";
  auto first = test::MakeRecord(spec);
  const TileChartPlan firstPlan = PlanTileChart(g, CopyTileRecord(first.get()));
  ASSERT_EQ(firstPlan.candles.size(), 2u);
  EXPECT_EQ(firstPlan.candles[0].bodyTone, CandleTone::kUp);
  EXPECT_EQ(firstPlan.candles[0].body.Height(), 1);
}

TEST_F(TileGeometryTest, OldestVolumeBarComparesWithItsOlderNeighbour) {
  // 25 days: the window shows 20, the 21st is the reference.
  std::vector<Day> days = test::Days(25);
  // Days are newest first, so days[19] is the oldest shown bar and days[20] the hidden one it is
  // compared with: 5000 against 4000 is up, against 6000 down.
  days[19].volume = 5000;
  days[20].volume = 4000;
  TileRecordCopy copy = test::CopyOf(days);
  g.SetWindowEnd(20);
  EXPECT_EQ(PlanTileChart(g, copy).candles.front().volumeTone, CandleTone::kUp);
  days[20].volume = 6000;
  copy = test::CopyOf(days);
  EXPECT_EQ(PlanTileChart(g, copy).candles.front().volumeTone, CandleTone::kDown);
  // No older candle: compared with itself, so blue.
  copy = test::CopyOf(test::Days(4));
  g.SetWindowEnd(4);
  EXPECT_EQ(PlanTileChart(g, copy).candles.front().volumeTone, CandleTone::kDown);
}

TEST_F(TileGeometryTest, PriceLinesCaptureFirstThenAlarm) {
  // The second CopyOf argument is the capture price; its line comes first, with y at PriceY of the
  // same price.
  TileRecordCopy copy = test::CopyOf(test::Days(20), 10040);
  g.SetWindowEnd(20);
  TileChartPlan plan = PlanTileChart(g, copy);
  ASSERT_EQ(plan.priceLines.size(), 1u);
  EXPECT_TRUE(plan.priceLines[0].capture);
  EXPECT_EQ(plan.priceLines[0].text, u"10,040");
  EXPECT_EQ(plan.priceLines[0].y, g.PriceY(10040, copy.series));
  // A second alarm price adds a line after the capture one, not flagged as capture.
  copy.alarmPrice2 = 10060;
  plan = PlanTileChart(g, copy);
  ASSERT_EQ(plan.priceLines.size(), 2u);
  EXPECT_FALSE(plan.priceLines[1].capture);
  // Prices of zero give no line.
  copy.capturePrice = 0;
  copy.alarmPrice2 = 0;
  EXPECT_TRUE(PlanTileChart(g, copy).priceLines.empty());
}

TEST_F(TileGeometryTest, AveragesJoinOnlyCandlesThatHaveThem) {
  // 25 days, 20 shown: every shown candle has a 5-day average, the 20-day one
  // only the five newest (the only ones with 20 older candles).
  const TileRecordCopy copy = test::CopyOf(test::Days(25));
  g.SetWindowEnd(20);
  const TileChartPlan plan = PlanTileChart(g, copy);
  // Segments join consecutive candles, so 20 candles give 19 lines and the five with a 20-day
  // average give 4.
  ASSERT_EQ(plan.ma5.size(), 19u);
  EXPECT_EQ(plan.ma5[0].from.x, 4 + 3);  // trunc(7 * 0.5 + 4)
  // to.x is the next candle's centre, one step of 7 further.
  EXPECT_EQ(plan.ma5[0].to.x, 11 + 3);
  ASSERT_EQ(plan.ma20.size(), 4u);
  // The first 20-day segment starts at candle 15 of 0..19, the oldest of the five newest: 4 + 105
  // + 3 = 112.
  EXPECT_EQ(plan.ma20[0].from.x, 4 + 7 * 15 + 3);
}

}  // namespace
}  // namespace yul
