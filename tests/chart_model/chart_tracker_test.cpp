// The crosshair, the tips and the drag selection, tick by tick.
#include "chart/model/chart_tracker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "chart/model/chart_tips.h"
#include "chart/model/chart_window_layout.h"
#include "chart/model/chart_window_model.h"
#include "chart_model/chart_lines.h"
#include "session/number_format.h"

namespace yul {
namespace {

using test::Candle;

// 60 daily candles back from 2024-01-05, each 600 won high and low apart.
std::vector<Candle> WideCandles() {
  using namespace std::chrono;
  std::vector<Candle> out;
  const sys_days newest = sys_days{year{2024} / January / 5};
  for (int i = 0; i < 60; ++i) {
    // Each step back is one calendar day, weekends included, so the 60 candles cover 60 days in a
    // row.
    const year_month_day d{newest - days{i}};
    Candle c;
    // The date is packed as a yyyymmdd integer: year times 10000, plus month times 100, plus day.
    c.date = static_cast<int>(d.year()) * 10000 + static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
             static_cast<int>(static_cast<unsigned>(d.day()));
    // Closes fall by 100 per step back. The newest (i 0) closes at 16000, candle 10 at 15000 and
    // the oldest at 10100.
    c.close = 10000 + 100 * (60 - i);
    c.open = c.close - 50;
    c.high = c.close + 300;
    c.low = c.close - 300;
    // Volume grows with age: candle 10 holds 11000, the figure the tooltip test expects.
    c.volume = 1000 * (i + 1);
    out.push_back(c);
  }
  return out;
}

// A model loaded with WideCandles for the daily period, both pane views refreshed to a 751 by 391
// layout, and a tracker that is fed frames built from those views.
class Tracking : public ::testing::Test {
 protected:
  void SetUp() override {
    model.SetPeriod(u"D");
    // An empty quote line adds no candle, so the series holds exactly the 60 candles that XOf
    // assumes.
    model.SetChartData(test::ChartText(WideCandles()), u"", u"005930", ChartEnv{20240105, true, 0});
    // Both views must be refreshed from the model's series before any Tick, because Frame hands
    // the tracker these views and not the model.
    price.Refresh(model.Series(), layout.pricePane.Width(), layout.pricePane.Height());
    volume.Refresh(model.Series(), layout.volumePane.Width(), layout.volumePane.Height());
  }
  TrackFrame Frame() const {
    // The pane origins are given in window coordinates (x 0, each pane's top), followed by the two
    // track rects the crosshair may use, the window width and the period.
    return {&price, {0, layout.pricePane.top}, &volume, {0, layout.volumePane.top}, layout.candleTrack,
            layout.volumeTrack, 751, u"D"};
  }
  // The tests use active false for a window that is not in front and inside false for a pointer
  // that has left the panes.
  static CursorSample At(Point p, bool active = true, bool inside = true) { return {active, inside, p}; }
  int XOf(int index) const {
    // Slots run right to left: candle 0 takes the rightmost slot (59 - index), and the added 0.5
    // centres x in its slot.
    return static_cast<int>(price.Layout().plot.left + (59 - index + 0.5) * price.Layout().slotWidth);
  }
  // The point over candle `index` at a price, in chart-window coordinates.
  Point OverPrice(int index, std::int32_t value) const { return {XOf(index), 30 + price.ValueToY(value)}; }
  // The volume pane starts at y 313 in this layout, one pixel below the splitter at 312.
  Point OverVolume(int index, std::int32_t value) const {
    return {XOf(index), layout.volumePane.top + volume.ValueToY(value)};
  }
  const TICK& CandleAt(int index) const { return *price.Candle(index); }

  ChartWindowModel model;
  // A ratio of -1.0 asks for the default splitter, which is 312 for a height of 391.
  ChartWindowLayout layout = ComputeChartWindowLayout(751, 391, -1.0);
  PaneView price{PaneKind::kPrice, 20};
  PaneView volume{PaneKind::kVolume};
  ChartTracker tracker;
};

// The first tick shows the crosshair and both tips at once. The tooltip waits for a second tick at
// the same point.
TEST_F(Tracking, AMoveBringsTheCrosshairAndARestTheTooltip) {
  const Point p = OverPrice(10, 15000);
  tracker.Tick(At(p), Frame());
  const ChartOverlay& o = tracker.Overlay();
  EXPECT_TRUE(o.vline.shown);
  EXPECT_TRUE(o.hline.shown);
  EXPECT_EQ(o.vline.pos, p.x);
  EXPECT_EQ(o.hline.pos, p.y);
  EXPECT_EQ(o.date.text, u"2023/12/26");
  // The date tip is 65 by 15, starts 30 left of the pointer and sits 18 above the splitter at 312,
  // so it stays at the price pane's bottom whatever the pointer's y.
  EXPECT_EQ(o.date.rect, (Rect{p.x - 30, 312 - 18, p.x - 30 + 65, 312 - 18 + 15}));
  // The value tip starts at x 683, two pixels right of the candle track's edge at 681, is 55 wide
  // and runs from 7 above to 8 below the pointer.
  EXPECT_EQ(o.value.rect, (Rect{683, p.y - 7, 683 + 55, p.y + 8}));
  EXPECT_EQ(o.value.text, u"15,000");
  EXPECT_TRUE(o.ohlc.text.empty());

  tracker.Tick(At(p), Frame());  // the pointer rests
  // Rates are taken against the previous close of 14900. Close: 100 / 14900 is 0.67%. Open: 50 /
  // 14900 is 0.34%. High: 400 / 14900 is 2.68%. Low: -200 / 14900 is -1.34%.
  EXPECT_EQ(o.ohlc.text,
            u"날짜 : 2023/12/26\n시가 : 14,950 (0.34%)\n고가 : 15,300 (2.68%)\n저가 : 14,700 (-1.34%)\n"
            u"종가 : 15,000 (0.67%)\n거래량 : 11,000\n");
  // The tooltip box is 150 by 90, placed 5 pixels right of and below the pointer.
  EXPECT_EQ(o.ohlc.rect, (Rect{p.x + 5, p.y + 5, p.x + 155, p.y + 95}));

  tracker.Tick(At({p.x + 1, p.y}), Frame());  // any move hides it
  EXPECT_TRUE(o.ohlc.text.empty());
  EXPECT_EQ(o.vline.pos, p.x + 1);
}

TEST_F(Tracking, TheTooltipFlipsLeftAtTheRightEdgeAndNeedsTheCandlesRange) {
  const Point p = OverPrice(0, 16000);
  // Candle 0's slot is near the right edge, so a box starting 155 past it would cross the window
  // width of 751.
  ASSERT_GT(p.x + 155, 751);
  tracker.Tick(At(p), Frame());
  tracker.Tick(At(p), Frame());
  // Flipped, the box starts 155 left of the pointer and ends 5 pixels short of it.
  EXPECT_EQ(tracker.Overlay().ohlc.rect.left, p.x - 155);
  EXPECT_FALSE(tracker.Overlay().ohlc.text.empty());
  // Above the candle's high: crosshair and value, but no tooltip.
  const Point above = OverPrice(0, 16500);
  tracker.Tick(At(above), Frame());
  tracker.Tick(At(above), Frame());
  EXPECT_TRUE(tracker.Overlay().vline.shown);
  EXPECT_TRUE(tracker.Overlay().ohlc.text.empty());
}

TEST_F(Tracking, OverTheVolumeTheValueTipShowsTheVolumeAndTheDateTipStays) {
  tracker.Tick(At(OverPrice(10, 15000)), Frame());
  // The date tip is copied here because Overlay returns a reference that the next tick rewrites.
  const OverlayTip date = tracker.Overlay().date;
  const Point q = OverVolume(20, 30000);
  tracker.Tick(At(q), Frame());
  const ChartOverlay& o = tracker.Overlay();
  EXPECT_TRUE(o.vline.shown);
  EXPECT_EQ(o.hline.pos, q.y);
  // The expected volume comes from the view's own inverse mapping. Pixel rounding lands near 30000
  // but not on it, hence the range check.
  const std::int32_t w = volume.ValueAtCursor({q.x, q.y - layout.volumePane.top});
  EXPECT_GE(w, 29000);
  EXPECT_LE(w, 31000);
  EXPECT_EQ(o.value.text, FormatComma(w, true));
  EXPECT_EQ(o.value.rect.top, q.y - 7);
  // The pointer moved to candle 20, yet the date tip keeps the text and box from the earlier
  // price-pane tick.
  EXPECT_EQ(o.date.text, date.text);
  EXPECT_EQ(o.date.rect, date.rect);
  // At rest over the volume pane there is no tooltip.
  tracker.Tick(At(q), Frame());
  EXPECT_TRUE(o.ohlc.text.empty());
}

TEST_F(Tracking, LeavingThePanesOrTheAxisHidesEverything) {
  // A tracker that has never ticked shows nothing.
  EXPECT_TRUE(tracker.Idle());
  tracker.Tick(At(OverPrice(10, 15000)), Frame());
  tracker.Tick(At(OverPrice(10, 15000)), Frame());  // at rest: the tooltip too
  EXPECT_FALSE(tracker.Idle());
  tracker.Tick(At(OverPrice(10, 15000), true, false), Frame());  // the pointer left the panes
  // One tick after the pointer left has cleared everything: the window's
  // timer may rest.
  EXPECT_TRUE(tracker.Idle());
  const ChartOverlay& o = tracker.Overlay();
  EXPECT_FALSE(o.vline.shown);
  EXPECT_FALSE(o.hline.shown);
  EXPECT_TRUE(o.date.text.empty());
  EXPECT_TRUE(o.value.text.empty());
  tracker.Tick(At(OverPrice(10, 15000)), Frame());
  tracker.Tick(At({720, 100}), Frame());  // over the axis strip: no candle
  EXPECT_FALSE(o.vline.shown);
  EXPECT_TRUE(o.value.text.empty());
}

TEST_F(Tracking, AFrameNotInFrontChangesNothing) {
  tracker.Tick(At(OverPrice(10, 15000)), Frame());
  const ChartOverlay before = tracker.Overlay();
  // The repeated point checks that resting in an inactive window does not bring up the tooltip.
  for (const Point p : {OverPrice(30, 13000), OverPrice(30, 13000), Point{720, 100}}) {
    EXPECT_FALSE(tracker.Tick(At(p, false), Frame()));
    const ChartOverlay& o = tracker.Overlay();
    EXPECT_EQ(o.vline.pos, before.vline.pos);
    EXPECT_EQ(o.vline.shown, before.vline.shown);
    EXPECT_EQ(o.date.text, before.date.text);
    EXPECT_EQ(o.value.text, before.value.text);
    EXPECT_EQ(o.ohlc.text, before.ohlc.text);
  }
  // Press ignores whether the window is in front, and an inactive tick that follows does not end
  // the drag.
  EXPECT_TRUE(tracker.Press(OverPrice(30, 13000), Frame()));
  EXPECT_FALSE(tracker.Tick(At({XOf(50), 200}, false), Frame()));
  EXPECT_TRUE(tracker.Dragging());
}

TEST_F(Tracking, WithoutAPreviousCloseTheTooltipHasNoRates) {
  SeriesSnapshot s = price.Snapshot();
  // With prevClose at 0 every rate would divide by zero, so the tooltip has to drop the bracketed
  // percentages.
  for (TICK& t : s.shown) t.prevClose = 0;
  // Show swaps the view's candles for the edited snapshot; the model is left untouched.
  price.Show(s, layout.pricePane.Width(), layout.pricePane.Height());
  const Point p = OverPrice(10, 15000);
  tracker.Tick(At(p), Frame());
  tracker.Tick(At(p), Frame());
  const std::u16string& text = tracker.Overlay().ohlc.text;
  EXPECT_EQ(text, u"날짜 : 2023/12/26\n시가 : 14,950\n고가 : 15,300\n저가 : 14,700\n종가 : 15,000\n거래량 : 11,000\n");
  for (const char16_t* bad : {u"inf", u"nan", u"("}) EXPECT_EQ(text.find(bad), std::u16string::npos);
}

TEST_F(Tracking, ADragSpansTheZoneAndEndsWhenThePointerLeavesThePricePane) {
  const Point press = OverPrice(40, 14000);
  EXPECT_FALSE(tracker.Press({720, 100}, Frame()));  // the axis strip starts nothing
  ASSERT_TRUE(tracker.Press(press, Frame()));
  const ChartOverlay& o = tracker.Overlay();
  EXPECT_TRUE(o.zoneShown);
  // The zone starts 2 pixels wide at the press and spans from the price pane's top at 30 to the
  // volume pane's bottom at 371.
  EXPECT_EQ(o.zone, (Rect{press.x, 30, press.x + 2, 371}));
  EXPECT_FALSE(tracker.Idle());  // a drag goes on ticking wherever the pointer is

  tracker.Tick(At({XOf(20), 200}), Frame());
  // Dragging rightwards keeps the left edge at the press and hides the crosshair.
  EXPECT_EQ(o.zone, (Rect{press.x, 30, XOf(20), 371}));
  EXPECT_FALSE(o.vline.shown);
  tracker.Tick(At({XOf(50), 200}), Frame());  // leftwards of the press
  // Dragging leftwards runs the zone from one pixel past the pointer to the press.
  EXPECT_EQ(o.zone, (Rect{XOf(50) + 1, 30, press.x, 371}));

  // Entering the volume pane ends the drag on that tick and returns the press and release x.
  const auto zoom = tracker.Tick(At({XOf(20), 340}), Frame());  // over the volume pane
  ASSERT_TRUE(zoom);
  EXPECT_EQ(zoom->pressX, press.x);
  EXPECT_EQ(zoom->releaseX, XOf(20));
  EXPECT_FALSE(tracker.Dragging());
  EXPECT_FALSE(o.zoneShown);

  ChartWindowModel& m = model;
  // The pixel span from candle 40's slot to candle 20's becomes the series window 20 to 40.
  m.ZoomToSelection(zoom->pressX, zoom->releaseX, price);
  EXPECT_EQ(m.Series()->WindowStart(), 20);
  EXPECT_EQ(m.Series()->WindowEnd(), 40);
}

TEST_F(Tracking, ADragBegunOverTheVolumeEndsAtTheNextTick) {
  const Point p = OverVolume(30, 20000);
  // A press over the volume pane is accepted, but the next tick there ends the drag at once.
  ASSERT_TRUE(tracker.Press(p, Frame()));
  const auto zoom = tracker.Tick(At(p), Frame());
  ASSERT_TRUE(zoom);
  EXPECT_EQ(zoom->releaseX, zoom->pressX);  // closer than 3 pixels: the zoom does nothing
  // Once the tick has ended the drag, a release has nothing left to end.
  EXPECT_FALSE(tracker.Release(p));
}

TEST_F(Tracking, AReleaseEndsTheDrag) {
  ASSERT_TRUE(tracker.Press(OverPrice(40, 14000), Frame()));
  // Release takes only a point; its y of 150 plays no part in the result.
  const auto zoom = tracker.Release({XOf(20), 150});
  ASSERT_TRUE(zoom);
  EXPECT_EQ(zoom->releaseX, XOf(20));
  EXPECT_FALSE(tracker.Dragging());
  EXPECT_FALSE(tracker.Overlay().zoneShown);
}

}  // namespace
}  // namespace yul
