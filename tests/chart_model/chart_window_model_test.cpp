// The chart window's rules: the chart request, the layout, new chart data
// and the newest candle's updates from live quotes.
#include "chart/model/chart_window_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "chart/model/chart_request.h"
#include "chart/model/chart_window_layout.h"
#include "chart_model/chart_lines.h"

namespace yul {
namespace {

using test::Candle;
using test::ChartText;
using test::DailyCandles;
using test::Quote;

// This is the business date passed through Env; the candle helpers are dated relative to it.
constexpr std::int32_t kToday = 20240105;

// The first field is the business date and the second says whether the market is open.
ChartEnv Env(bool marketOpen = true) { return ChartEnv{kToday, marketOpen, 0}; }

// Parses the test quote's line on '|' into a CPKT, the form UpdateQuote takes for a live quote.
CPKT QuoteOf(const Quote& q) {
  CPKT out;
  out.ParseLine(q.Line(), u'|', nullptr);
  return out;
}

struct RequestCase {
  const char16_t* period;
  OtherPeriodCount other;
  const char16_t* text;
};
class ChartRequest : public ::testing::TestWithParam<RequestCase> {};
TEST_P(ChartRequest, TagsInOrder) {
  const RequestCase& c = GetParam();
  EXPECT_EQ(MakeChartRequest(u"005930", c.period, 2, c.other).GetText(), c.text);
}
// D and m1 always carry CNT 1200, even with k400. M, J and m5 with kNone carry no CNT, and m5 with
// k400 carries 400.
INSTANTIATE_TEST_SUITE_P(
    Periods, ChartRequest,
    ::testing::Values(
        RequestCase{u"D", OtherPeriodCount::kNone,
                    u"<PKT><GBN>3011</GBN><STKCD>005930</STKCD><TM>D</TM><CHART_ID>2</CHART_ID><CNT>1200</CNT></PKT>"},
        RequestCase{u"m1", OtherPeriodCount::kNone,
                    u"<PKT><GBN>3011</GBN><STKCD>005930</STKCD><TM>m1</TM><CHART_ID>2</CHART_ID><CNT>1200</CNT></PKT>"},
        RequestCase{u"M", OtherPeriodCount::kNone,
                    u"<PKT><GBN>3011</GBN><STKCD>005930</STKCD><TM>M</TM><CHART_ID>2</CHART_ID></PKT>"},
        RequestCase{u"J", OtherPeriodCount::kNone,
                    u"<PKT><GBN>3011</GBN><STKCD>005930</STKCD><TM>J</TM><CHART_ID>2</CHART_ID></PKT>"},
        RequestCase{u"m5", OtherPeriodCount::kNone,
                    u"<PKT><GBN>3011</GBN><STKCD>005930</STKCD><TM>m5</TM><CHART_ID>2</CHART_ID></PKT>"},
        RequestCase{u"m5", OtherPeriodCount::k400,
                    u"<PKT><GBN>3011</GBN><STKCD>005930</STKCD><TM>m5</TM><CHART_ID>2</CHART_ID><CNT>400</CNT></PKT>"},
        RequestCase{u"D", OtherPeriodCount::k400,
                    u"<PKT><GBN>3011</GBN><STKCD>005930</STKCD><TM>D</TM><CHART_ID>2</CHART_ID><CNT>1200</CNT></PKT>"}));

// PeriodButton maps M, J and D to 0, 1 and 2 and a minute period to 3. MinutePeriod maps a combo
// index to its period, and -1 falls back to m1.
TEST(ChartPeriods, ButtonsMinuteItemsAndTheWindowEnd) {
  EXPECT_EQ(ChartWindowModel::PeriodButton(u"M"), 0);
  EXPECT_EQ(ChartWindowModel::PeriodButton(u"J"), 1);
  EXPECT_EQ(ChartWindowModel::PeriodButton(u"D"), 2);
  EXPECT_EQ(ChartWindowModel::PeriodButton(u"m30"), 3);
  EXPECT_EQ(ChartWindowModel::MinutePeriod(0), u"m1");
  EXPECT_EQ(ChartWindowModel::MinutePeriod(2), u"m5");
  EXPECT_EQ(ChartWindowModel::MinutePeriod(5), u"m60");
  EXPECT_EQ(ChartWindowModel::MinutePeriod(-1), u"m1");
  ChartWindowModel m;
  m.SetPeriod(u"D");
  // The daily window ends at 60. SetPeriod to m5 moves it to 400, while ChoosePeriod keeps
  // whatever End already was.
  EXPECT_EQ(m.End(), 60);
  m.ChoosePeriod(u"J");  // a picked period keeps the shown window
  EXPECT_EQ(m.End(), 60);
  m.ChoosePeriod(u"m1");
  EXPECT_EQ(m.End(), 60);
  m.SetPeriod(u"m5");
  EXPECT_EQ(m.End(), 400);
  m.ChoosePeriod(u"J");
  EXPECT_EQ(m.End(), 400);
}

struct SplitCase {
  int height;
  double ratio;
  int splitY;
};
class SplitterPlace : public ::testing::TestWithParam<SplitCase> {};
TEST_P(SplitterPlace, ClampedBetweenTheBands) {
  const ChartWindowLayout l = ComputeChartWindowLayout(600, GetParam().height, GetParam().ratio);
  EXPECT_EQ(l.splitY, GetParam().splitY);
  EXPECT_EQ(l.splitter, (Rect{0, l.splitY, 600, l.splitY + 1}));
}
// At height 400, the default (-1 or 0) gives 320 and 0.95 gives 380. 0.96 would give 384 but stops
// at 377. 0.05 would give 20 but rises to the top band's 30. 300/391 lands exactly on 300. A
// height of 22 leaves no place, so -1.
INSTANTIATE_TEST_SUITE_P(Ratios, SplitterPlace,
                         ::testing::Values(SplitCase{400, 0.95, 380}, SplitCase{400, 0.96, 377},
                                           SplitCase{400, -1.0, 320}, SplitCase{400, 0.0, 320},
                                           SplitCase{400, 0.05, 30}, SplitCase{391, 300.0 / 391, 300},
                                           SplitCase{22, 15.0 / 22, -1}));

TEST(ChartWindowLayout, BandsPanesAndLines) {
  const ChartWindowLayout l = ComputeChartWindowLayout(751, 391, -1.0);
  // The default split is 0.8 of the height rounded down: 312.8 becomes 312, matching 320 at a
  // height of 400.
  EXPECT_EQ(l.splitY, 312);
  EXPECT_EQ(l.periodButtons[0], (Point{3, 3}));
  EXPECT_EQ(l.periodButtons[3], (Point{81, 3}));
  EXPECT_EQ(l.minuteBox, (Point{111, 5}));
  EXPECT_EQ(l.averageButtons[0], (Point{676, 5}));
  EXPECT_EQ(l.averageButtons[4], (Point{736, 5}));
  // The candle track is 70 narrower than the pane, leaving the axis strip. The volume pane starts
  // one pixel below the split and ends 20 above the bottom, where the scroll bar and slider sit.
  EXPECT_EQ(l.pricePane, (Rect{0, 30, 751, 312}));
  EXPECT_EQ(l.candleTrack, (Rect{0, 30, 681, 312}));
  EXPECT_EQ(l.volumePane, (Rect{0, 313, 751, 371}));
  EXPECT_EQ(l.volumeTrack, (Rect{0, 313, 681, 371}));
  // The crosshair lines are one pixel thick. The vertical one spans both panes from 30 to 371; the
  // horizontal one spans the candle track.
  EXPECT_EQ(l.vline, (Rect{0, 30, 1, 371}));
  EXPECT_EQ(l.hline, (Rect{0, 30, 681, 31}));
  EXPECT_EQ(l.scroll, (Rect{0, 371, 681, 391}));
  EXPECT_EQ(l.slider, (Rect{681, 371, 751, 391}));
}

TEST(ChartWindowLayout, ATinyWindowGetsNoNegativeSize) {
  // These include a zero size and sizes one short of a usable window.
  for (const auto& [w, h] : {std::pair{40, 60}, std::pair{0, 0}, std::pair{69, 49}, std::pair{5, 12}}) {
    const ChartWindowLayout l = ComputeChartWindowLayout(w, h, -1.0);
    for (const Rect& r : {l.pricePane, l.volumePane, l.candleTrack, l.volumeTrack, l.vline, l.hline, l.scroll,
                               l.slider, l.splitter}) {
      EXPECT_GE(r.Width(), 0) << w << "x" << h;
      EXPECT_GE(r.Height(), 0) << w << "x" << h;
    }
  }
}

// At its least size a chart's children stand apart; a pixel less either way
// and they run into each other.
TEST(ChartWindowLayout, TheLeastSizeIsWhereTheChildrenStandApart) {
  using L = ChartWindowLayout;
  for (int sliderHeight : {0, 20, 26, 40}) {
    SCOPED_TRACE(sliderHeight);
    const Size least = ChartWindowLeast(sliderHeight);
    // Children stand apart when the minute box misses the first average toggle, the slider stays
    // below the top band, and the splitter lies between the two bands.
    const auto apart = [&](int w, int h) {
      const L l = ComputeChartWindowLayout(w, h, -1.0);
      const Rect box{l.minuteBox.x, l.minuteBox.y, l.minuteBox.x + L::kMinuteBoxWidth, l.minuteBox.y + 20};
      const Rect toggle{l.averageButtons[0].x, l.averageButtons[0].y, l.averageButtons[0].x + L::kAverageButtonSize,
                        l.averageButtons[0].y + L::kAverageButtonSize};
      // The bottom band is the taller of the fixed band and the slider.
      const int sliderTop = h - std::max(L::kBottomBand, sliderHeight);
      return !box.Intersects(toggle) && sliderTop >= L::kTopBand && l.splitY >= L::kTopBand &&
             l.splitter.bottom <= h - L::kBottomBand;
    };
    EXPECT_TRUE(apart(least.width, least.height));
    EXPECT_TRUE(apart(least.width + 300, least.height + 300));
    // One pixel less in either dimension must break one of those conditions.
    EXPECT_FALSE(apart(least.width - 1, least.height));
    EXPECT_FALSE(apart(least.width, least.height - 1));
  }
}

class ChartData : public ::testing::Test {
 protected:
  void SetUp() override { m.SetPeriod(u"D"); }
  // Tick 0 is the newest candle.
  const TICK Newest() const { return *m.Series()->GetTick(0); }
  ChartWindowModel m;
};

TEST_F(ChartData, TheQuoteLineMakesTodaysCandleOnADayEndingYesterday) {
  Quote q;
  // The data ends yesterday, so the quote line has to add a candle for today, and every part is
  // flagged for redraw.
  const ChartChange change = m.SetChartData(ChartText(DailyCandles(100, kToday - 1)), q.Line(), u"005930", Env());
  EXPECT_TRUE(change.price && change.volume && change.scroll && change.slider);
  ASSERT_EQ(m.Series()->Count(), 101);
  const TICK t = Newest();
  EXPECT_EQ(t.date, kToday);
  // Today's candle takes its time and prices from the quote line.
  EXPECT_EQ(t.time, 93001);
  EXPECT_EQ(t.open, 70800);
  EXPECT_EQ(t.high, 71500);
  EXPECT_EQ(t.low, 70700);
  EXPECT_EQ(t.close, 71200);
  EXPECT_EQ(t.volume, 1234567);
  EXPECT_EQ(t.prevClose, m.Series()->GetTick(1)->close);  // yesterday's close, a base for the rates
  EXPECT_EQ(m.Series()->WindowStart(), 0);
  EXPECT_EQ(m.Series()->WindowEnd(), 60);
  EXPECT_EQ(m.LastPrice(), 71200);
  EXPECT_EQ(m.Quote().code, u"005930");
  // The slider's max is the candle count and its position is the window end.
  EXPECT_EQ(m.Slider().max, 101);
  EXPECT_EQ(m.Slider().position, 60);
}

TEST_F(ChartData, BeforeTheFirstTradeTodaysCandleIsFlatAtThePrice) {
  Quote q;
  // Zero open, high and low mean no trade yet, so all three take the price of 71200.
  q.open = q.high = q.low = 0;
  m.SetChartData(ChartText(DailyCandles(100, kToday - 1)), q.Line(), u"005930", Env());
  const TICK t = Newest();
  EXPECT_EQ(t.date, kToday);
  EXPECT_EQ(t.open, 71200);
  EXPECT_EQ(t.high, 71200);
  EXPECT_EQ(t.low, 71200);
  // Today's candle from the same quote again: open 0 keeps it flat, volume 1.
  m.UpdateQuote(QuoteOf(q), true, u"005930", Env());
  m.UpdateTick(1, Env());
  EXPECT_EQ(Newest().volume, 1);
  EXPECT_EQ(Newest().open, 71200);
}

TEST_F(ChartData, AnUnchangedPriceUpdatesTheCandleButComputesAndRedrawsNothing) {
  m.SetChartData(ChartText(DailyCandles(100, kToday)), Quote{}.Line(), u"005930", Env());
  const std::int32_t top = m.Series()->Snapshot().maxPrice;
  Quote again;
  again.high = top + 5000;  // would widen the range
  again.dayVolume = 2000000;
  m.UpdateQuote(QuoteOf(again), true, u"005930", Env());
  ChartChange change;
  // The price equals the last one folded, so high and volume still update but the range is not
  // recomputed. maxPrice stays at top even though the high now exceeds it.
  EXPECT_EQ(m.UpdateTick(1, Env(), &change), 1);
  EXPECT_EQ(Newest().high, top + 5000);
  EXPECT_EQ(Newest().volume, 2000000);
  EXPECT_EQ(m.Series()->Snapshot().maxPrice, top);
  EXPECT_FALSE(change.price || change.volume || change.scroll);

  Quote moved = again;
  moved.price = 71300;
  m.UpdateQuote(QuoteOf(moved), true, u"005930", Env());
  EXPECT_EQ(m.UpdateTick(1, Env(), &change), 1);
  EXPECT_TRUE(change.price);
  // A new price recomputes the range, which now reaches the raised high.
  EXPECT_GT(m.Series()->Snapshot().maxPrice, top);
  EXPECT_EQ(Newest().prevClose, 71300 - 500);  // sign 2: price - change
}

TEST_F(ChartData, AfterNewDataAQuoteAtTheLastPriceStillWidensTheRange) {
  // The same stock asked for again: today's candle changed meanwhile, and the
  // next quote comes at the price last folded.
  Quote q;
  m.SetChartData(ChartText(DailyCandles(100, kToday)), q.Line(), u"005930", Env());
  m.UpdateQuote(QuoteOf(q), true, u"005930", Env());
  m.UpdateTick(1, Env());
  ASSERT_EQ(m.LastPrice(), q.price);
  m.SetChartData(ChartText(DailyCandles(100, kToday)), u"", u"005930", Env());
  Quote same = q;
  same.high = 90000;  // above the new data's range
  same.low = 9000;
  m.UpdateQuote(QuoteOf(same), true, u"005930", Env());
  ChartChange change;
  // The reload forgot the last price, so a quote at the old price still counts as a change.
  m.UpdateTick(1, Env(), &change);
  const SeriesSnapshot s = m.Series()->Snapshot();
  EXPECT_EQ(Newest().high, 90000);
  // The recomputed range leaves room on both sides: strictly above the high and strictly below the
  // low.
  EXPECT_GT(s.maxPrice, 90000);
  EXPECT_LT(s.minPrice, 9000);
  EXPECT_TRUE(change.price);
}

TEST_F(ChartData, ANewerNewestCandleIsLeftAlone) {
  // The newest candle is dated after the business date, so the quote adds no candle and leaves the
  // newest one's close as loaded.
  m.SetChartData(ChartText(DailyCandles(100, kToday + 3)), Quote{}.Line(), u"005930", Env());
  EXPECT_EQ(m.Series()->Count(), 100);
  EXPECT_EQ(Newest().date, kToday + 3);
  EXPECT_EQ(Newest().close, 10000 + 10 * 100);
}

struct BadLine {
  const char* name;
  std::u16string line;
};
class QuoteWithoutPrice : public ::testing::TestWithParam<BadLine> {};
TEST_P(QuoteWithoutPrice, MovesNoCandle) {
  ChartWindowModel m;
  m.SetPeriod(u"D");
  // A previous stock's reply with a good quote, then this one's without.
  Quote before;
  before.code = u"000660";
  // A first reply with a good quote sets QuoteHasPrice, so the test can show that the next reply
  // clears it.
  m.SetChartData(ChartText(DailyCandles(30, kToday)), before.Line(), u"000660", Env());
  ASSERT_TRUE(m.QuoteHasPrice());
  const std::vector<Candle> candles = DailyCandles(50, kToday - 1);
  m.SetChartData(ChartText(candles), GetParam().line, u"005930", Env());
  ASSERT_EQ(m.Series()->Count(), 50);
  EXPECT_EQ(m.Series()->GetTick(0)->close, candles[0].close);
  EXPECT_FALSE(m.QuoteHasPrice());
  // Nor does a live quote that did not read in full.
  Quote q;
  q.price = 99999;
  // false marks a quote that did not parse in full; UpdateTick then folds nothing.
  m.UpdateQuote(QuoteOf(q), false, u"005930", Env());
  EXPECT_EQ(m.UpdateTick(1, Env()), 1);
  EXPECT_EQ(m.Series()->Count(), 50);
  EXPECT_EQ(m.Series()->GetTick(0)->close, candles[0].close);
  EXPECT_EQ(m.LastPrice(), 0);  // new data forgets the first reply's; these set none
}
INSTANTIATE_TEST_SUITE_P(Lines, QuoteWithoutPrice,
                         ::testing::Values(BadLine{"empty", u""}, BadLine{"short", u"093001|2|500|0.71|71200"},
                                           BadLine{"zero", [] {
                                                     Quote q;
                                                     q.price = 0;
                                                     return q.Line();
                                                   }()}),
                         [](const auto& info) { return std::string(info.param.name); });

// For weeks and months, the quote folds into the current candle. Day volume is added once, the
// high and low widen only if the quote goes past them, the close becomes the price and the open is
// kept.
TEST(WeekAndMonth, NewDataAddsTheDayVolumeOnceAndQuotesTheirTrades) {
  ChartWindowModel m;
  m.SetPeriod(u"J");
  std::vector<Candle> weeks = DailyCandles(20, kToday);
  weeks[0].volume = 5000;
  Quote q;
  q.high = weeks[0].high + 100;
  m.SetChartData(ChartText(weeks), q.Line(), u"005930", Env());
  TICK t = *m.Series()->GetTick(0);
  EXPECT_EQ(t.volume, 5000 + 1234567);
  EXPECT_EQ(t.high, weeks[0].high + 100);
  EXPECT_EQ(t.low, weeks[0].low);  // 70,700 is not lower
  EXPECT_EQ(t.close, 71200);
  EXPECT_EQ(t.open, weeks[0].open);
  q.tickVolume = 37;
  m.UpdateQuote(QuoteOf(q), true, u"005930", Env());
  m.UpdateTick(1, Env());
  // After the reply, each quote adds its tick volume: 5000 + 1234567 + 37.
  EXPECT_EQ(m.Series()->GetTick(0)->volume, 5000 + 1234567 + 37);
  // Volumes near the 32-bit limit stop there.
  q.tickVolume = 2147483000;
  m.UpdateQuote(QuoteOf(q), true, u"005930", Env());
  m.UpdateTick(1, Env());
  // 1236604 + 2147483000 would pass 2147483647, so the sum stops at the 32-bit maximum.
  EXPECT_EQ(m.Series()->GetTick(0)->volume, 2147483647);
}

// Candles of a 1-minute chart, newest first, on the business date.
std::vector<Candle> Minutes(std::int32_t newestTime, int count, std::int32_t close = 10000) {
  // The candles are one minute apart going back. When the minute drops below 0 it wraps to 59 of
  // the previous hour, so 93000 is followed by 92900, and 100000 by 95900.
  std::vector<Candle> out;
  int h = newestTime / 10000;
  int mi = newestTime / 100 % 100;
  for (int i = 0; i < count; ++i) {
    // Every candle gets the same prices near close and a volume of 100, so only the merged candle
    // differs.
    out.push_back({kToday, h * 10000 + mi * 100, close, close + 10, close - 10, close, 100});
    if (--mi < 0) {
      mi = 59;
      --h;
    }
  }
  return out;
}

struct MinuteCase {
  const char* name;
  const char16_t* period;
  std::int32_t newest;
  std::int32_t quoteTime;
  std::vector<std::int32_t> inserted;  // newest first
  std::int32_t mergedInto;
};

// The same walk whatever the process's time zone.
class MinuteWalk : public ::testing::TestWithParam<MinuteCase> {
 protected:
  // TZ is set and tzset called before the model runs, then the old value is restored, so the same
  // case runs under each zone.
  std::vector<TICK> Run(const char* zone) {
    const std::string saved = std::getenv("TZ") != nullptr ? std::getenv("TZ") : "";
    setenv("TZ", zone, 1);
    tzset();
    ChartWindowModel m;
    m.SetPeriod(GetParam().period);
    m.SetChartData(ChartText(Minutes(GetParam().newest, 30)), u"", u"005930", Env());
    Quote q;
    q.time = GetParam().quoteTime;
    q.price = 10050;
    q.tickVolume = 7;
    m.UpdateQuote(QuoteOf(q), true, u"005930", Env());
    ChartChange change;
    EXPECT_EQ(m.UpdateTick(1, Env(), &change), 1);
    // Each case either adds candles or moves the newest one, so price, volume and scroll must all
    // be flagged.
    EXPECT_TRUE(change.price && change.volume && change.scroll);
    std::vector<TICK> out;
    for (std::int32_t i = 0; i < m.Series()->Count(); ++i) out.push_back(*m.Series()->GetTick(i));
    setenv("TZ", saved.c_str(), 1);
    tzset();
    return out;
  }
};

TEST_P(MinuteWalk, InsertsFlatCandlesUpToTheQuoteAndMergesIt) {
  const MinuteCase& c = GetParam();
  for (const char* zone : {"Asia/Seoul", "UTC"}) {
    SCOPED_TRACE(zone);
    const std::vector<TICK> ticks = Run(zone);
    // The inserted candles come in front of the 30 loaded ones, newest first.
    ASSERT_EQ(ticks.size(), 30 + c.inserted.size());
    for (std::size_t i = 0; i < c.inserted.size(); ++i) {
      EXPECT_EQ(ticks[i].time, c.inserted[i]);
      EXPECT_EQ(ticks[i].date, kToday);
      // Inserted candles are flat at the previous close of 10000, with that close as their
      // prevClose.
      EXPECT_EQ(ticks[i].prevClose, 10000);
      EXPECT_EQ(ticks[i].low, 10000);
    }
    for (const TICK& t : ticks) {
      if (t.time == c.mergedInto) {
        EXPECT_EQ(t.close, 10050);
        EXPECT_EQ(t.high, 10050);
        // Merging into the loaded newest candle adds 7 to its 100. A freshly inserted candle holds
        // only the 7.
        EXPECT_EQ(t.volume, t.time == c.newest ? 107 : 7);
      } else {
        EXPECT_EQ(t.close, 10000) << t.time;
      }
    }
  }
}
// m1 at 93000 with a quote at 93215 inserts 93200 and 93100. A quote at 93100 inserts nothing and
// merges into 93000. m5 at 95500 with a quote at 101230 inserts three candles up to 101000. m60 at
// 100000 with a quote at 120001 inserts 110000 and 120000.
INSTANTIATE_TEST_SUITE_P(
    Quotes, MinuteWalk,
    ::testing::Values(MinuteCase{"two_minutes_later", u"m1", 93000, 93215, {93200, 93100}, 93200},
                      MinuteCase{"at_the_candles_end", u"m1", 93000, 93100, {}, 93000},
                      MinuteCase{"five_minutes_over_the_hour", u"m5", 95500, 101230, {101000, 100500, 100000}, 101000},
                      MinuteCase{"an_hour", u"m60", 100000, 120001, {120000, 110000}, 120000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MinuteChart, AQuoteBeforeTheNewestCandleChangesNothing) {
  ChartWindowModel m;
  m.SetPeriod(u"m1");
  // The newest candle is at 152900, so a quote timed 93000 falls before it.
  m.SetChartData(ChartText(Minutes(152900, 30)), u"", u"005930", Env());
  Quote morning;
  morning.time = 93000;
  m.UpdateQuote(QuoteOf(morning), true, u"005930", Env());
  ChartChange change;
  EXPECT_EQ(m.UpdateTick(1, Env(), &change), 1);
  EXPECT_EQ(m.Series()->Count(), 30);
  EXPECT_EQ(m.Series()->GetTick(0)->close, 10000);
  EXPECT_TRUE(change.price);  // the price differs from the last one: the range is computed again
}

TEST(MinuteChart, ClosedMarketAndAnOldNewestCandle) {
  ChartWindowModel m;
  m.SetPeriod(u"m1");
  m.SetChartData(ChartText(Minutes(93000, 30)), u"", u"005930", Env());
  Quote q;
  q.time = 93515;
  m.UpdateQuote(QuoteOf(q), true, u"005930", Env());
  ChartChange change;
  // With the market closed the quote is not folded: no candle and no last price.
  EXPECT_EQ(m.UpdateTick(1, Env(false), &change), 1);  // market closed
  EXPECT_EQ(m.Series()->Count(), 30);
  EXPECT_FALSE(change.price);
  EXPECT_EQ(m.LastPrice(), 0);

  ChartEnv tomorrow = Env();
  tomorrow.businessDate = kToday + 1;
  // UpdateTick returns 0 once the business date has moved past the data's, and it leaves the
  // series alone.
  EXPECT_EQ(m.UpdateTick(1, tomorrow, &change), 0);  // the owner asks again
  EXPECT_EQ(m.Series()->Count(), 30);
  EXPECT_EQ(m.LastPrice(), 0);
}

TEST_F(ChartData, AnEmptyReplyLeavesAnEmptyChart) {
  // An empty reply leaves no candles. The slider sits at 1 on a 1 to 1 range, the scroll bar is
  // empty, and UpdateTick still returns 1.
  m.SetChartData(u"", Quote{}.Line(), u"005930", Env());
  EXPECT_EQ(m.Series()->Count(), 0);
  EXPECT_EQ(m.Slider().min, 1);
  EXPECT_EQ(m.Slider().max, 1);
  EXPECT_EQ(m.Slider().position, 1);
  EXPECT_EQ(m.Scroll().range, 0);
  EXPECT_EQ(m.Scroll().position, 0);
  EXPECT_EQ(m.UpdateTick(1, Env()), 1);
}

}  // namespace
}  // namespace yul
