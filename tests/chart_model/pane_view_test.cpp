// The chart panes' maths: layout, value and pixel mapping, the candle under
// the mouse, axis ticks, separators and date labels, shapes and tips.
#include "chart/model/pane_view.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "chart/model/axis_ticks.h"
#include "chart/model/chart_tips.h"
#include "chart/model/date_marks.h"
#include "chart/model/pane_shapes.h"
#include "chart_model/chart_lines.h"

namespace yul {
namespace {

using test::Candle;

// A snapshot of `candles` (newest first) with the window [start, end).
SeriesSnapshot SnapshotOf(const std::vector<TICK>& candles, std::int32_t start, std::int32_t end) {
  SeriesSnapshot s;
  s.count = static_cast<std::int32_t>(candles.size());
  s.windowStart = start;
  s.windowEnd = end;
  s.shown.assign(candles.begin() + start, candles.begin() + end);
  // ref is the candle just older than the window, or the oldest candle when the window reaches it:
  // with five candles, [0, 3) takes candles[3] and [0, 5) candles[4]. Start and end must lie
  // within the vector.
  if (!candles.empty()) s.ref = end < s.count ? candles[static_cast<std::size_t>(end)] : candles.back();
  return s;
}

// High and low stand 10 won beyond the body, so every wick reaches 10 past the open or close.
TICK Tick(std::int32_t date, std::int32_t time, std::int32_t open, std::int32_t close, std::int32_t volume = 100) {
  TICK t;
  t.date = date;
  t.time = time;
  t.open = open;
  t.close = close;
  t.high = std::max(open, close) + 10;
  t.low = std::min(open, close) - 10;
  t.volume = volume;
  return t;
}

// Newest first, the date falling by one per index from 20240105, each open and close at `price`.
std::vector<TICK> Flat(int count, std::int32_t price = 10000) {
  std::vector<TICK> out;
  for (int i = 0; i < count; ++i) out.push_back(Tick(20240105 - i, 0, price, price));
  return out;
}

// Clip takes edges as 64-bit values and clamps each into the clip, so edges five times 2^32 away
// land on its sides; a right or bottom before its left or top collapses onto it, leaving an empty
// rectangle.
TEST(Rect, EdgesCutToAClipAndSizesWorkedOutIn64Bits) {
  const Rect clip{0, 0, 10, 10};
  const std::int64_t far = std::int64_t{5} << 32;
  struct Case {
    std::int64_t l, t, r, b;
    Rect want;
  };
  for (const Case& c : {Case{-far, -far, far, far, clip}, Case{2, 3, 5, 7, {2, 3, 5, 7}},
                        Case{20, 2, 30, 4, {10, 2, 10, 4}},  // right of it: empty at its edge
                        Case{3, 8, 5, 2, {3, 8, 5, 8}},      // bottom above top: empty
                        Case{-far, 4, -far + 1, 5, {0, 4, 0, 5}}}) {
    const Rect r = Rect::Clip(c.l, c.t, c.r, c.b, clip);
    EXPECT_EQ(r, c.want) << c.l << " " << c.t << " " << c.r << " " << c.b;
    // Whatever the input, the result lies within the clip.
    EXPECT_TRUE(clip.Holds(r));
  }
  EXPECT_TRUE(Rect::Clip(1, 1, 2, 2, {10, 0, 0, 10}).IsEmpty());  // a clip with no width
  const Rect all{std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                      std::numeric_limits<int>::max()};
  // The full int range spans 2^32 - 1 pixels, which only the 64-bit width holds; Width clamps it
  // to INT_MAX, and clamps a right of INT_MIN less a left of 5 to INT_MIN.
  EXPECT_EQ(all.Width64(), (std::int64_t{1} << 32) - 1);
  EXPECT_EQ(all.Width(), std::numeric_limits<int>::max());
  EXPECT_EQ((Rect{5, 5, std::numeric_limits<int>::min(), 0}).Width(), std::numeric_limits<int>::min());
}

// A pane height and the top margin, between frame top and plot top, expected for it.
struct MarginCase {
  int height;
  int margin;
};
class TopMargin : public ::testing::TestWithParam<MarginCase> {};
// A pane 300 wide: the frame ends at 229 where the axis begins, and the plot sits 3 pixels inside
// the frame at either side and 1 above its bottom.
TEST_P(TopMargin, ByPaneHeight) {
  const PaneLayout l = ComputePaneLayout(300, GetParam().height, 70, 0, 60);
  EXPECT_EQ(l.plot.top - l.frame.top, GetParam().margin);
  EXPECT_EQ(l.frame, (Rect{1, 1, 229, GetParam().height - 1}));
  EXPECT_EQ(l.plot.left, 4);
  EXPECT_EQ(l.plot.right, 226);
  EXPECT_EQ(l.plot.bottom, GetParam().height - 2);
  EXPECT_EQ(l.axis, (Rect{229, 0, 300, GetParam().height - 1}));
}
// The margin grows with height: 5 at 49 pixels, 10 at 99 and 20 at 100.
INSTANTIATE_TEST_SUITE_P(Heights, TopMargin, ::testing::Values(MarginCase{49, 5}, MarginCase{99, 10}, MarginCase{100, 20}));

TEST(PaneLayout, LabelStripUnderTheFrame) {
  // A strip height of 20 ends the frame at 279; the label strip from 279 to 300 spans the full
  // width, axis included, and the axis stops at the frame's bottom.
  const PaneLayout l = ComputePaneLayout(400, 300, 70, 20, 60);
  EXPECT_EQ(l.frame.bottom, 279);
  EXPECT_EQ(l.label, (Rect{0, 279, 400, 300}));
  EXPECT_EQ(l.axis, (Rect{329, 0, 400, 279}));
}

struct SlotCase {
  int shown;
  double slot;
  double body;
};
class SlotWidth : public ::testing::TestWithParam<SlotCase> {};
// The slot width is the plot width over the shown count: 400 / 60 gives 6.67 with a body one pixel
// narrower, slots of 2 or 1 leave no gap, and slots of 0.5 still draw bodies 1 pixel wide.
TEST_P(SlotWidth, OverAPlotOf400Pixels) {
  // 478 wide: frame 1..407, plot 4..404.
  const PaneLayout l = ComputePaneLayout(478, 300, 70, 0, GetParam().shown);
  ASSERT_EQ(l.plot.Width(), 400);
  EXPECT_NEAR(l.slotWidth, GetParam().slot, 0.005);
  EXPECT_NEAR(l.bodyWidth, GetParam().body, 0.005);
}
INSTANTIATE_TEST_SUITE_P(Counts, SlotWidth,
                         ::testing::Values(SlotCase{60, 6.67, 5.67}, SlotCase{400, 1.0, 1.0}, SlotCase{200, 2.0, 2.0},
                                           SlotCase{800, 0.5, 1.0}));

// A price plot 1000 pixels high from 13,000 down to 12,000: y - 21 pixels
// below the top stand for 13,000 - (y - 21) won.
PaneView PricePlot(std::int32_t priceStep) {
  // A single candle, so the vertical range comes only from maxPrice and minPrice set below.
  SeriesSnapshot s = SnapshotOf(Flat(1, 12500), 0, 1);
  s.maxPrice = 13000;
  s.minPrice = 12000;
  s.priceStep = priceStep;
  PaneView v(PaneKind::kPrice);
  // Height 1023 leaves a frame from 1 to 1022 and, with the 20-pixel margin, a plot from 21 to
  // 1021.
  v.Show(s, 300, 1023);
  return v;
}

struct CursorCase {
  std::int32_t priceStep;
  std::int32_t value;
};
class PriceAtCursor : public ::testing::TestWithParam<CursorCase> {};
// y = 676 is 655 pixels down, 12,345 won; the value falls to a multiple of step / 20: 50 for a
// step of 1,000 gives 12,300, 10 for 200 gives 12,340, and steps of 10 or 100 keep 12,345.
TEST_P(PriceAtCursor, RoundsDownToATwentiethOfTheStep) {
  const PaneView v = PricePlot(GetParam().priceStep);
  ASSERT_EQ(v.Layout().plot.Height(), 1000);
  EXPECT_EQ(v.ValueAtCursor({10, 21 + 655}), GetParam().value);  // 12,345 won
}
INSTANTIATE_TEST_SUITE_P(Steps, PriceAtCursor,
                         ::testing::Values(CursorCase{1000, 12300}, CursorCase{10, 12345}, CursorCase{100, 12345},
                                           CursorCase{200, 12340}));

// The plot holds its left and top edges but not its right or bottom, and a pane refreshed without
// a series answers 0 everywhere.
TEST(PriceAtCursor, NothingOutsideThePlotOrWithoutCandles) {
  const PaneView v = PricePlot(1000);
  EXPECT_EQ(v.ValueAtCursor({3, 500}), 0);     // left of the plot
  EXPECT_EQ(v.ValueAtCursor({10, 20}), 0);     // above it
  EXPECT_EQ(v.ValueAtCursor({10, 1021}), 0);   // its bottom edge is outside
  EXPECT_EQ(v.ValueAtCursor({226, 500}), 0);   // its right edge is outside
  PaneView empty(PaneKind::kPrice);
  empty.Refresh(nullptr, 300, 1023);
  EXPECT_EQ(empty.ValueAtCursor({10, 500}), 0);
}

TEST(ValueMapping, MillionsOfWonOnATallPlotStayInsideIt) {
  // 2,500,000 won over 900 pixels: the product exceeds 32 bits.
  SeriesSnapshot s = SnapshotOf(Flat(1, 1000000), 0, 1);
  s.maxPrice = 3000000;
  s.minPrice = 500000;
  s.priceStep = 200000;
  PaneView v(PaneKind::kPrice);
  v.Show(s, 300, 923);
  const Rect plot = v.Layout().plot;
  ASSERT_EQ(plot.Height(), 900);
  EXPECT_EQ(v.ValueToY(3000000), plot.top);
  EXPECT_EQ(v.ValueToY(500000), plot.bottom);
  // 1,750,000 lies halfway between the bounds, so it maps to 450 of the 900 pixels and back.
  EXPECT_EQ(v.ValueToY(1750000), plot.top + 450);
  EXPECT_EQ(v.ValueAtCursor({10, plot.top + 450}), 1750000);
  // Every sampled row maps to a value within the bounds, with no wrapped product.
  for (int y = plot.top; y < plot.bottom; y += 7) {
    const std::int32_t at = v.ValueAtCursor({10, y});
    EXPECT_GE(at, 500000);
    EXPECT_LE(at, 3000000);
  }
}

// Volume runs from 0 at the plot's bottom to maxVolume at its top, so 25 million, half of 50, sits
// 150 pixels down.
TEST(ValueMapping, FiftyMillionSharesOnA300PixelPlot) {
  SeriesSnapshot s = SnapshotOf(Flat(1), 0, 1);
  s.maxVolume = 50000000;
  s.volumeStep = 15000000;
  PaneView v(PaneKind::kVolume);
  v.Show(s, 300, 323);  // plot 21 .. 321
  const Rect plot = v.Layout().plot;
  ASSERT_EQ(plot.Height(), 300);
  EXPECT_EQ(v.ValueAtCursor({10, plot.top + 150}), 25000000);
  EXPECT_EQ(v.ValueAtCursor({10, plot.bottom}), 0);
  EXPECT_EQ(v.ValueToY(25000000), plot.top + 150);
  EXPECT_EQ(v.ValueToY(0), plot.bottom);
  for (int y = plot.top; y <= plot.bottom; y += 7) {
    EXPECT_GE(v.ValueAtCursor({10, y}), 0);
    EXPECT_LE(v.ValueAtCursor({10, y}), 50000000);
  }
}

TEST(ValueMapping, APaneTooSmallForAPlotAnswersNothing) {
  SeriesSnapshot s = SnapshotOf(Flat(60), 0, 60);
  s.maxVolume = 5000;
  s.volumeStep = 1500;
  PaneView low(PaneKind::kVolume);
  low.Show(s, 400, 8);  // frame 1..7, plot 6..6
  // A plot of zero height answers 0 at every row of the pane.
  for (int y = 0; y < 8; ++y) EXPECT_EQ(low.ValueAtCursor({50, y}), 0) << y;

  PaneView narrow(PaneKind::kPrice);
  narrow.Show(s, 77, 200);  // a frame 5 pixels wide leaves no plot
  ASSERT_EQ(narrow.Layout().frame.Width(), 5);
  // A sentinel: GetCandleAtX must leave the index alone when it finds no candle.
  std::int32_t index = -7;
  for (int x = -10; x < 80; ++x) EXPECT_EQ(narrow.GetCandleAtX(x, &index), nullptr);
  EXPECT_EQ(index, -7);
}

// Volumes equal the indexes so a returned candle can be identified. Slots are 6.67 wide from x 4
// with the oldest shown, index 59, first: x 46 is 42 pixels in, slot 6, index 53, and x 403 falls
// in the last slot, index 0.
TEST(CandleAtX, SlotsFromTheOldestShownCandle) {
  std::vector<TICK> candles = Flat(200);
  for (int i = 0; i < 200; ++i) candles[static_cast<std::size_t>(i)].volume = i;  // the index, readable back
  PaneView v(PaneKind::kPrice);
  v.Show(SnapshotOf(candles, 0, 60), 478, 300);  // 60 slots of 6.67 from x = 4
  std::int32_t index = -1;
  ASSERT_NE(v.GetCandleAtX(4, &index), nullptr);
  EXPECT_EQ(index, 59);
  ASSERT_NE(v.GetCandleAtX(403, &index), nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(v.GetCandleAtX(500, &index)->volume, 0);  // right of the plot: the newest shown
  EXPECT_EQ(v.GetCandleAtX(4 + 6 * 7, &index)->volume, 53);
  // More than one slot left of the plot: the first candle older than the window.
  const TICK* older = v.GetCandleAtX(-10, &index);
  // x -10 is 14 pixels left of the plot, more than two slots, and yields index 60, the snapshot's
  // ref.
  EXPECT_EQ(index, 60);
  ASSERT_NE(older, nullptr);
  EXPECT_EQ(older->volume, 60);
  EXPECT_EQ(v.GetCandleAtX(0, &index)->volume, 59);  // less than a slot left: the oldest shown

  PaneView all(PaneKind::kPrice);
  // A window over every candle has no older one, so the far-left x gives nullptr while still
  // reporting index 60.
  all.Show(SnapshotOf(Flat(60), 0, 60), 478, 300);
  EXPECT_EQ(all.GetCandleAtX(-10, &index), nullptr);
  EXPECT_EQ(index, 60);
  // The cursor form tests x against the frame only.
  EXPECT_EQ(all.GetCandleAtCursor({0, 150}), nullptr);
  EXPECT_NE(all.GetCandleAtCursor({1, -500}), nullptr);
  // x 408 lies past the frame's right edge of 407 in a pane 478 wide.
  EXPECT_EQ(all.GetCandleAtCursor({408, 150}), nullptr);
}

struct VolumeLabelCase {
  std::int32_t volumeStep;
  std::int32_t maxVolume;
  std::vector<std::u16string> labels;
};
class VolumeLabels : public ::testing::TestWithParam<VolumeLabelCase> {};
// Only labelled ticks are kept; a label falls on every second step, so a step of 40,000 labels
// 80,000, 160,000 and 240,000 below the maximum of 250,000.
TEST_P(VolumeLabels, EverySecondStepFromTwoSteps) {
  SeriesSnapshot s = SnapshotOf(Flat(10), 0, 10);
  s.maxVolume = GetParam().maxVolume;
  s.volumeStep = GetParam().volumeStep;
  PaneView v(PaneKind::kVolume);
  v.Show(s, 400, 300);
  std::vector<std::u16string> labels;
  for (const AxisTick& t : VolumeAxisTicks(v)) {
    if (!t.label.empty()) labels.push_back(t.label);
  }
  EXPECT_EQ(labels, GetParam().labels);
}
// The thresholds of FormatVolume are on the step: 99,999 and more in
// thousands, 99,999,999 and more in millions.
INSTANTIATE_TEST_SUITE_P(
    Steps, VolumeLabels,
    ::testing::Values(VolumeLabelCase{40000, 250000, {u"80,000", u"160,000", u"240,000"}},
                      VolumeLabelCase{150000, 700000, {u"300K", u"600K"}},
                      VolumeLabelCase{5, 35, {u"10", u"20", u"30"}},
                      VolumeLabelCase{200000000, 900000000, {u"400M", u"800M"}}));

TEST(VolumeAxis, NothingWithoutVolumeAndAtMost102Ticks) {
  SeriesSnapshot s = SnapshotOf(Flat(10), 0, 10);
  PaneView v(PaneKind::kVolume);
  v.Show(s, 400, 300);
  // With maxVolume 0 there are no ticks at all.
  EXPECT_TRUE(VolumeAxisTicks(v).empty());
  s.maxVolume = 9;
  s.volumeStep = 2;  // a tick step of 0 never reaches the top
  v.Show(s, 400, 300);
  EXPECT_EQ(VolumeAxisTicks(v).size(), 51u);  // the even ones of 102
}

// Ticks fall every step / 5, 20 won from 11,700, stopping before the maximum of 12,700, and every
// fifth, on a whole step, carries a label.
TEST(PriceAxis, LabelsEveryStepFromTheBottom) {
  SeriesSnapshot s = SnapshotOf(Flat(10), 0, 10);
  s.minPrice = 11700;
  s.maxPrice = 12700;
  s.priceStep = 100;
  PaneView v(PaneKind::kPrice);
  v.Show(s, 400, 300);
  const std::vector<AxisTick> ticks = PriceAxisTicks(v);
  ASSERT_EQ(ticks.size(), 50u);  // 11,700 to 12,680 by 20
  std::vector<std::u16string> labels;
  for (const AxisTick& t : ticks) {
    if (!t.label.empty()) labels.push_back(t.label);
  }
  // The label at the bottom edge is drawn too (y + 6 < bottom + 7).
  EXPECT_EQ(labels.front(), u"11,700");
  EXPECT_EQ(labels.back(), u"12,600");
  EXPECT_EQ(labels.size(), 10u);
  // Labelled ticks are 6 pixels long, the others 2.
  EXPECT_EQ(ticks[0].length, 6);
  EXPECT_EQ(ticks[1].length, 2);
  // A label rectangle for y 100 spans 12 pixels centred on it, from x 336 to the pane's right.
  EXPECT_EQ(AxisLabelRect(v.Layout(), 100), (Rect{336, 94, 400, 106}));
}

// Shapes come out oldest first, left to right: the oldest candle, with none before it, is rising;
// the second, falling from 10,100, is falling, and the newest, unchanged, keeps that colour.
TEST(CandleShapes, AnUnchangedCandleKeepsTheColourBeforeIt) {
  // Newest first: unchanged, falling, unchanged (the oldest).
  std::vector<TICK> c = {Tick(20240105, 0, 10000, 10000), Tick(20240104, 0, 10100, 10000),
                         Tick(20240103, 0, 10000, 10000)};
  SeriesSnapshot s = SnapshotOf(c, 0, 3);
  s.maxPrice = 10300;
  s.minPrice = 9800;
  PaneView v(PaneKind::kPrice);
  // 478 wide gives a 400-pixel plot and, with three candles, slots of 133.33.
  v.Show(s, 478, 300);
  const std::vector<CandleShape> shapes = CandleShapes(v);
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].color, BarColor::kRising);
  EXPECT_EQ(shapes[1].color, BarColor::kFalling);
  EXPECT_EQ(shapes[2].color, BarColor::kFalling);
  // An unchanged candle still draws a body one pixel high.
  EXPECT_EQ(shapes[0].body.Height(), 1);
  EXPECT_EQ(shapes[1].body.top, v.ValueToY(10100));
  EXPECT_EQ(shapes[1].body.bottom, v.ValueToY(10000));
  EXPECT_EQ(shapes[0].body.left, 4);
  EXPECT_EQ(shapes[1].body.left, 137);  // trunc(4 + 133.33)
  // The wick is one pixel wide, 66 in from the body's left, and runs from the high of 10,110 down
  // to the low of 9,990.
  EXPECT_EQ(shapes[1].wick, (Rect{137 + 66, v.ValueToY(10110), 137 + 67, v.ValueToY(9990)}));
}

struct MalformedCase {
  const char* name;
  const char16_t* lines;  // a decoded chart reply, newest first
};
class MalformedCandles : public ::testing::TestWithParam<MalformedCase> {};
// Each reply goes through load, averages and range, then panes of three sizes, down to 80 by 40:
// every body and wick must lie in the plot, every volume bar in the pane and every axis tick's y
// within it.
TEST_P(MalformedCandles, DrawInsideThePane) {
  CTickSeries series(u"005930");
  series.LoadChartData(GetParam().lines);
  series.CalcMA();
  series.CalcRange(60, 0);
  for (const auto& [w, h] : {std::pair{478, 300}, std::pair{751, 282}, std::pair{80, 40}}) {
    PaneView price(PaneKind::kPrice, 20);
    price.Refresh(&series, w, h);
    PaneView volume(PaneKind::kVolume);
    volume.Refresh(&series, w, h);
    const Rect pane{0, 0, w, h};
    const Rect plot = price.Layout().plot;
    for (const CandleShape& c : CandleShapes(price)) {
      EXPECT_TRUE(plot.Holds(c.body)) << c.body.top << " " << c.body.bottom;
      EXPECT_TRUE(plot.Holds(c.wick)) << c.wick.top << " " << c.wick.bottom;
    }
    for (const VolumeBar& b : VolumeBars(volume)) EXPECT_TRUE(pane.Holds(b.bar));
    for (const AxisTick& t : PriceAxisTicks(price)) EXPECT_TRUE(pane.Contains({0, t.y}));
  }
}
INSTANTIATE_TEST_SUITE_P(
    Lines, MalformedCandles,
    ::testing::Values(
        // The open far above the high: drawn at the high.
        MalformedCase{"open_above_high", u"20240105|0|2000000000|100|90|95|1000\n20240104|0|95|100|90|95|10"},
        MalformedCase{"close_below_low", u"20240105|0|95|100|90|0|1000\n20240104|0|95|100|90|95|10"},
        MalformedCase{"high_below_low", u"20240105|0|95|90|100|2147483647|1000\n20240104|0|95|100|90|95|10"},
        MalformedCase{"limits", u"20240105|0|2147483647|2147483647|0|2147483647|2147483647\n"
                                u"20240104|0|0|2147483647|0|1|2147483647"}),
    [](const auto& info) { return std::string(info.param.name); });

// The body is clamped to the candle's high and low: an open of two billion puts the top at the
// high, and a close of -5 the bottom at the low.
TEST(CandleShapes, AnOpenOutsideHighAndLowIsDrawnAtTheNearerOfThem) {
  std::vector<TICK> c = {Tick(20240105, 0, 10000, 10000), Tick(20240104, 0, 10000, 10000)};
  c[0].open = 2000000000;  // falling from far above its high
  c[0].close = 10000;
  c[1].close = -5;  // far below its low: falling to the low
  SeriesSnapshot s = SnapshotOf(c, 0, 2);
  s.maxPrice = 10300;
  s.minPrice = 9800;
  PaneView v(PaneKind::kPrice);
  v.Show(s, 478, 300);
  const std::vector<CandleShape> shapes = CandleShapes(v);
  ASSERT_EQ(shapes.size(), 2u);
  // shapes[1] is the newest candle, c[0]; shapes[0] is the older c[1], falling because its close
  // lies below its open.
  EXPECT_EQ(shapes[1].color, BarColor::kFalling);
  EXPECT_EQ(shapes[1].body.top, v.ValueToY(c[0].high));
  EXPECT_EQ(shapes[1].body.bottom, v.ValueToY(10000));
  EXPECT_EQ(shapes[0].color, BarColor::kFalling);
  EXPECT_EQ(shapes[0].body.bottom, v.ValueToY(c[1].low));
}

// Volumes of newest-first 50 to 10 with [0, 3) shown leave 20 just outside, so the oldest bar, 30,
// is rising.
TEST(VolumeBars, TheOldestComparesWithTheCandleBeforeTheWindow) {
  std::vector<TICK> c = Flat(5);
  const std::int32_t volumes[] = {50, 40, 30, 20, 10};  // newest first
  for (int i = 0; i < 5; ++i) c[static_cast<std::size_t>(i)].volume = volumes[i];
  SeriesSnapshot s = SnapshotOf(c, 0, 3);
  s.maxVolume = 60;
  PaneView v(PaneKind::kVolume);
  v.Show(s, 400, 100);
  std::vector<VolumeBar> bars = VolumeBars(v);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].color, BarColor::kRising);  // 30 over the 20 outside
  EXPECT_EQ(bars[0].bar.bottom, v.Layout().frame.bottom);
  // With all five shown the oldest, 10, has only itself to compare with, and the equal volume
  // counts as falling; 20 after it rises.
  s = SnapshotOf(c, 0, 5);
  s.maxVolume = 60;
  v.Show(s, 400, 100);
  bars = VolumeBars(v);
  EXPECT_EQ(bars[0].color, BarColor::kFalling);  // the oldest against itself
  EXPECT_EQ(bars[1].color, BarColor::kRising);
}

// A zero average marks a candle without one: four slots of 100 pixels put points at 54 and 254,
// skipping the second slot.
TEST(AverageLines, CandlesWithoutTheAverageAreSkipped) {
  std::vector<TICK> c = Flat(4);
  c[3].ma5 = 10000;
  c[2].ma5 = 0;
  c[1].ma5 = 10050;
  c[0].ma5 = 10100;
  SeriesSnapshot s = SnapshotOf(c, 0, 4);
  s.maxPrice = 10300;
  s.minPrice = 9800;
  s.showMA5 = true;
  PaneView v(PaneKind::kPrice);
  v.Show(s, 478, 300);
  const auto lines = AverageLines(v, 5);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].size(), 3u);
  EXPECT_EQ(lines[0][0], (Point{54, v.ValueToY(10000)}));   // trunc(50 + 4)
  EXPECT_EQ(lines[0][1], (Point{254, v.ValueToY(10050)}));  // the third slot
  EXPECT_TRUE(AverageLines(v, 20).empty());                       // not shown
}

std::vector<std::u16string> Texts(const DateMarks& m) {
  std::vector<std::u16string> out;
  for (const DateLabel& l : m.labels) out.push_back(l.text);
  return out;
}

// Text width for ComputeDateMarks: six pixels per character, so 2024 is 24 wide.
int SixPixelsAChar(const std::u16string& s) { return static_cast<int>(s.size()) * 6; }

TEST(DateMarks, ANewYearShowsTheYearAtJanuary) {
  // Newest first, 60-pixel slots.
  std::vector<TICK> c = {Tick(20240103, 0, 1, 1), Tick(20240102, 0, 1, 1), Tick(20231229, 0, 1, 1),
                         Tick(20231201, 0, 1, 1), Tick(20231130, 0, 1, 1)};
  PaneView v(PaneKind::kPrice, 20);
  // 378 wide: a 300-pixel plot with five 60-pixel slots, oldest first from 20231130.
  v.Show(SnapshotOf(c, 0, 5), 378, 300);
  const DateMarks m = ComputeDateMarks(v, u"D", SixPixelsAChar);
  // December gets its month and the first January candle its year.
  EXPECT_EQ(Texts(m), (std::vector<std::u16string>{u"12", u"2024"}));
  ASSERT_EQ(m.separators.size(), 2u);
  // The December separator sits at x 94; the 2024 label, 24 wide, is centred on x 184 in the strip
  // from 279 to 300.
  EXPECT_EQ(m.separators[0].x, 4 + 60 + 30);
  EXPECT_EQ(m.labels[1].rect, (Rect{4 + 180 - 12, 279, 4 + 180 + 12, 300}));
  // Without a label strip only the separators.
  PaneView volume(PaneKind::kVolume);
  volume.Show(SnapshotOf(c, 0, 5), 378, 300);
  EXPECT_TRUE(ComputeDateMarks(volume, u"D", SixPixelsAChar).labels.empty());
  EXPECT_EQ(ComputeDateMarks(volume, u"D", SixPixelsAChar).separators.size(), 2u);
  // Weeks and months: a separator at the new year; other codes at each month.
  EXPECT_EQ(ComputeDateMarks(v, u"J", SixPixelsAChar).separators.size(), 1u);
  const DateMarks other = ComputeDateMarks(v, u"X", SixPixelsAChar);
  ASSERT_EQ(other.separators.size(), 2u);
  EXPECT_TRUE(other.separators[0].dark);
}

// Hourly candles, labels 12 ("14") and 30 ("01/05") pixels wide: a label,
// a new day's as an hour's, is skipped where it would start on the last
// one's right edge or before it. The separators stay.
TEST(DateMarks, NoLabelCoversOrTouchesTheLastOneANewDaysNeither) {
  const std::vector<TICK> c = {Tick(20240105, 90000, 1, 1), Tick(20240104, 150000, 1, 1),
                               Tick(20240104, 140000, 1, 1), Tick(20240104, 130000, 1, 1)};
  struct Case {
    const char* what;
    int width;  // the pane's; the plot is 78 narrower
    std::vector<std::u16string> texts;
  };
  // The width sets the slot and so where each label starts; the cases step down from one free
  // pixel to an overlap.
  const Case cases[] = {
      {"one pixel between", 122, {u"14", u"01/05"}},  // slots 11: 14 at 9..21, 01/05 at 22..52
      {"the day's label would touch", 120, {u"14"}},  // slots 10.5: 14 at 8..20, 01/05 at 20..50
      {"it would cover one pixel", 119, {u"14"}},     // slots 10.25: 01/05 at 19..49
      {"room enough", 200, {u"14", u"15", u"01/05"}},
  };
  for (const Case& k : cases) {
    PaneView v(PaneKind::kPrice, 20);
    v.Show(SnapshotOf(c, 0, 4), k.width, 300);
    const DateMarks m = ComputeDateMarks(v, u"m60", SixPixelsAChar);
    EXPECT_EQ(Texts(m), k.texts) << k.what;
    // Each hour change gets a separator whether or not its label fits.
    EXPECT_EQ(m.separators.size(), 3u) << k.what;
    // When both labels fit, the second starts one pixel past the first's right edge.
    if (k.texts.size() == 2) {
      EXPECT_EQ(m.labels[1].rect.left, m.labels[0].rect.right + 1) << k.what;
    }
  }
}

// Ten days of 30-minute candles, newest first, in panes of three widths: a
// day of 22, 72 and 162 pixels, narrower than its label or wider. No label
// covers or touches the one before it and every separator stays; the widest
// pane labels every new day.
TEST(DateMarks, ManyDaysOfHalfHourCandlesNeverRunTogether) {
  std::vector<TICK> c;
  for (std::int32_t day = 20240111; day >= 20240102; --day)
    for (std::int32_t t = 153000; t >= 90000; t -= (t % 10000 == 0 ? 7000 : 3000)) c.push_back(Tick(day, t, 1, 1));
  const auto n = static_cast<std::int32_t>(c.size());
  for (const int width : {300, 800, 1700}) {
    PaneView v(PaneKind::kPrice, 20);
    v.Show(SnapshotOf(c, 0, n), width, 300);
    const DateMarks m = ComputeDateMarks(v, u"m30", SixPixelsAChar);
    // Seven hours a day over ten days, with no separator before the oldest hour, make 69.
    EXPECT_EQ(m.separators.size(), static_cast<std::size_t>(10 * 7 - 1)) << width;
    int days = 0;
    for (std::size_t i = 0; i < m.labels.size(); ++i) {
      // Five characters is the form of a new day's label.
      if (m.labels[i].text.size() == 5) ++days;
      if (i > 0) {
        EXPECT_GT(m.labels[i].rect.left, m.labels[i - 1].rect.right) << width << " label " << i;
      }
    }
    if (width == 1700) {
      // At 162 pixels a day, each of the nine new days after the oldest gets its label.
      EXPECT_EQ(days, 9);
    }
  }
}

// Dates such as 1001 and 900, shorter than eight digits, must give no label longer than five
// characters in any period.
TEST(DateMarks, ShortNumbersGiveShortLabels) {
  std::vector<TICK> c = {Tick(1001, 5, 1, 1), Tick(900, 0, 1, 1), Tick(20240104, 150000, 1, 1)};
  PaneView v(PaneKind::kPrice, 20);
  v.Show(SnapshotOf(c, 0, 3), 378, 300);
  for (const char16_t* period : {u"D", u"M", u"m1"}) {
    const DateMarks m = ComputeDateMarks(v, period, SixPixelsAChar);
    for (const DateLabel& l : m.labels) EXPECT_LE(l.text.size(), 5u);
  }
}

// The period picks the form: a full date for days, year and month for months, month, day and time
// for minutes; for J the year and month come from the time field.
TEST(Tips, DateTextByPeriod) {
  TICK t = Tick(20240105, 93100, 1, 1);
  EXPECT_EQ(DateTipText(t, u"D"), u"2024/01/05");
  EXPECT_EQ(DateTipText(t, u"M"), u"2024/01");
  EXPECT_EQ(DateTipText(t, u"m5"), u"01/05 09:31");
  t.time = 202401;
  EXPECT_EQ(DateTipText(t, u"J"), u"2024/01");
  // Shorter numbers than the positions expect.
  t.date = 1001;
  t.time = 0;
  EXPECT_EQ(DateTipText(t, u"D"), u"1001");
  EXPECT_EQ(DateTipText(t, u"M"), u"1001");
  EXPECT_EQ(DateTipText(t, u"J"), u"0");
  // For a minute period a four-digit date leaves the date part empty.
  EXPECT_EQ(DateTipText(t, u"m1"), u" 00:00");
}

// Each price's rate is its change from prevClose in percent with two decimals: 10,100 over 10,000
// gives 1.00% and 9,900 gives -1.00%.
TEST(Tips, CandleTextWithRatesAgainstThePreviousClose) {
  TICK t;
  t.date = 20240105;
  t.time = 93100;
  t.open = 10100;
  t.high = 10500;
  t.low = 9900;
  t.close = 10000;
  t.prevClose = 10000;
  t.volume = 1234567;
  EXPECT_EQ(CandleTipText(t, u"D"),
            u"날짜 : 2024/01/05\n시가 : 10,100 (1.00%)\n고가 : 10,500 (5.00%)\n저가 : 9,900 (-1.00%)\n"
            u"종가 : 10,000 (0.00%)\n거래량 : 1,234,567\n");
  // A minute period adds the hour and minute to the date line.
  EXPECT_EQ(CandleTipText(t, u"m1").substr(0, 21), u"날짜 : 2024/01/05 09:31");
  // Without a previous close no rates are shown.
  t.prevClose = 0;
  const std::u16string text = CandleTipText(t, u"D");
  EXPECT_EQ(text, u"날짜 : 2024/01/05\n시가 : 10,100\n고가 : 10,500\n저가 : 9,900\n종가 : 10,000\n거래량 : 1,234,567\n");
  t.date = 1001;
  EXPECT_EQ(CandleTipText(t, u"m1").substr(0, 15), u"날짜 : 1001 09:31");
}

}  // namespace
}  // namespace yul
