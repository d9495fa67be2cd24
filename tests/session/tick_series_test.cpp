/*
 * Exercises CTickSeries, a newest-first list of daily candles with a shown window, price and
 * volume axis ranges, moving averages and a live update from a quote. Candles come in through
 * LoadDaily, LoadChartData or InsertFront; CalcRange(end, start) sets the window and computes the
 * ranges, CalcMA fills the averages, and Snapshot copies what a chart reads. UpdateLast folds a
 * parsed CPKT quote into today's candle or starts the next day's. The tests pin worked numbers for
 * the axes and check window clamping, averages against direct means, time-of-day rules and the
 * reentrant lock.
 */
#include "session/tick_series.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <random>
#include <thread>

#include "cpkt_lines.h"
#include "platform/core/text_number.h"
#include "session/cpkt.h"

namespace yul {
namespace {

// Builds a candle whose open equals its close, so only high, low and volume set its extent.
std::unique_ptr<TICK> Candle(std::int32_t date, std::int32_t high, std::int32_t low, std::int32_t close,
                             std::int32_t volume = 100) {
  auto t = std::make_unique<TICK>();
  t->date = date;
  t->open = close;
  t->high = high;
  t->low = low;
  t->close = close;
  t->volume = volume;
  return t;
}

// A series of one candle, ranges over it (no averages exist for one candle).
SeriesSnapshot RangeOfOne(std::int32_t high, std::int32_t low, std::int32_t volume = 100) {
  // The candle's close is its low, and CalcRange(1, 0) shows just that one candle.
  CTickSeries s(u"005930");
  s.InsertFront(Candle(20240105, high, low, low, volume));
  s.CalcRange(1, 0);
  return s.Snapshot();
}

// "date|open|high|low|close|volume" lines, newest first, `n` days back from 20240131.
std::u16string DailyLines(int n, std::int32_t close = 1000) {
  std::u16string out;
  for (int i = 0; i < n; ++i) {
    const std::int32_t c = close + i;
    out += IntToText(20240131 - i) + u"|" + IntToText(c) + u"|" + IntToText(c + 10) + u"|" + IntToText(c - 10) +
           u"|" + IntToText(c) + u"|" + IntToText(1000 + i) + u"\n";
  }
  return out;
}

TEST(TickSeries, NewSeries) {
  CTickSeries s(u"005930");
  const auto v = s.Snapshot();
  EXPECT_EQ(s.code(), u"005930");
  EXPECT_EQ(v.count, 0);
  EXPECT_EQ(v.windowStart, 0);
  EXPECT_EQ(v.windowEnd, 0);
  EXPECT_EQ(v.maxPrice, 0);
  EXPECT_EQ(v.priceStep, 0);
  // A new series shows the 5- and 20-candle averages and no others; an unlisted length such as 7
  // reads as hidden.
  EXPECT_TRUE(v.showMA5);
  EXPECT_FALSE(v.showMA10);
  EXPECT_TRUE(v.showMA20);
  EXPECT_FALSE(v.showMA60);
  EXPECT_FALSE(v.showMA120);
  EXPECT_FALSE(v.ref.has_value());
  EXPECT_FALSE(s.GetRefTick().has_value());
  EXPECT_FALSE(s.GetShowMA(7));
}

TEST(TickSeries, PriceAxisWorkedNumbers) {
  struct Case {
    const char* what;
    std::int32_t high, low;
    std::int32_t minPrice, maxPrice, step;
  } cases[] = {
      // top 12345 + 246 = 12591, tick 50, remainder 41 rounds up to 12600; span 800
      {"worked example", 12345, 11800, 11700, 12700, 100},
      // top 12280 + 245 = 12525: an exact half rounds down to 12500 (up would give 12600)
      {"half rounds down", 12280, 12200, 12150, 12550, 50},
      // top 980 + 19 = 999 uses tick 1 (tick 5 would round up to 1000 and give 1005)
      {"999 uses tick 1", 980, 960, 955, 1000, 5},
      // top 984 + 19 = 1003 uses tick 5: up to 1005 (tick 1 would give 1005, not 1010)
      {"1000 and up use tick 5", 984, 960, 955, 1010, 5},
      // top 49059 + 981 = 50040 uses tick 100: down to 50000 (tick 50 would give
      // 50050 and 50060); the low only sets the span here
      {"50000 and up use tick 100", 49059, 49900, 49880, 50020, 20},
  };
  for (const auto& c : cases) {
    const auto v = RangeOfOne(c.high, c.low);
    EXPECT_EQ(v.priceStep, c.step) << c.what;
    EXPECT_EQ(v.minPrice, c.minPrice) << c.what;
    EXPECT_EQ(v.maxPrice, c.maxPrice) << c.what;
  }
}

TEST(TickSeries, VolumeSteps) {
  struct Case {
    std::int32_t volume, step;
  } cases[] = {{0, 2},   {9, 2},        {10, 5},       {11, 4},        {24, 4},
               {25, 8},  {99, 25},      {100, 50},     {25000, 8000},  {123456, 40000},
               {600, 200}, {450, 150},  {300, 100},    {std::numeric_limits<std::int32_t>::max(), 400000000}};
  // The top of the volume axis is the candle's volume with a floor of 1, so a volume of 0 gives a
  // top of 1; the table pins the step for each top.
  for (const auto& c : cases) {
    const auto v = RangeOfOne(1000, 900, c.volume);
    EXPECT_EQ(v.maxVolume, std::max(c.volume, 1)) << c.volume;
    EXPECT_EQ(v.volumeStep, c.step) << c.volume;
  }
}

TEST(TickSeries, WindowArguments) {
  CTickSeries s(u"005930");
  s.LoadDaily(DailyLines(35));
  s.CalcRange(20, 0);
  const auto before = s.Snapshot();

  s.CalcRange(10, 20);  // start above end: stored swapped, nothing computed
  auto v = s.Snapshot();
  EXPECT_EQ(v.windowEnd, 20);
  EXPECT_EQ(v.windowStart, 10);
  EXPECT_EQ(v.maxPrice, before.maxPrice);
  EXPECT_EQ(v.minPrice, before.minPrice);
  EXPECT_EQ(v.priceStep, before.priceStep);
  EXPECT_EQ(v.maxVolume, before.maxVolume);
  EXPECT_EQ(v.volumeStep, before.volumeStep);

  // An end past the last candle is cut to the 35 candles loaded.
  s.CalcRange(60, 0);
  EXPECT_EQ(s.WindowEnd(), 35);

  // Indexes outside the candles are kept inside them (ASan watches the reads).
  struct Case {
    std::int32_t end, start;
    std::int32_t windowEnd, windowStart;
  } cases[] = {
      {10, -3, 10, 0},
      {-5, -10, 0, 0},
      {-5, 3, 3, 0},  // swapped
      {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), 35, 0},
      {90, 80, 35, 35},
      {20, 90, 35, 20},  // swapped
  };
  // Negative indexes go to 0 and an end beyond the candles goes to 35; a start above the end is
  // swapped first, so (20, 90) becomes end 90, start 20, then end 35.
  for (const auto& c : cases) {
    s.CalcRange(c.end, c.start);
    EXPECT_EQ(s.WindowEnd(), c.windowEnd) << c.end << "," << c.start;
    EXPECT_EQ(s.WindowStart(), c.windowStart) << c.end << "," << c.start;
    v = s.Snapshot();
    // For every case the snapshot holds exactly end minus start candles.
    EXPECT_EQ(v.shown.size(), static_cast<std::size_t>(v.windowEnd - v.windowStart));
  }
}

TEST(TickSeries, EmptyWindowAndEmptySeries) {
  CTickSeries s(u"005930");
  s.CalcRange(5, 0);  // no candles at all
  auto v = s.Snapshot();
  // With no candles in the window the price axis keeps the values pinned here, whether the series
  // is empty or only the window is; maxVolume floors at 1.
  EXPECT_EQ(v.maxPrice, 5);
  EXPECT_EQ(v.minPrice, 99999995);
  EXPECT_EQ(v.maxVolume, 1);
  EXPECT_EQ(v.volumeStep, 2);
  EXPECT_EQ(v.windowEnd, 0);

  s.LoadDaily(DailyLines(3));
  s.CalcRange(2, 2);  // candles, but none shown
  v = s.Snapshot();
  EXPECT_EQ(v.maxPrice, 5);
  EXPECT_EQ(v.minPrice, 99999995);

  // CalcMA runs on a loaded series and again on a cleared one; after Clear no tick and no
  // reference candle is left.
  s.CalcMA();
  s.Clear();
  s.CalcMA();
  EXPECT_FALSE(s.GetRefTick().has_value());
  EXPECT_FALSE(s.GetTick(0).has_value());
  EXPECT_EQ(s.TickAt(0), nullptr);
}

TEST(TickSeries, ExtremePricesDoNotOverflow) {
  const auto v = RangeOfOne(std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(v.priceStep, 200000);
  EXPECT_EQ(v.maxPrice, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(v.minPrice, std::numeric_limits<std::int32_t>::min());
}

TEST(TickSeries, ShownAverageRaisesTheTopBeforeHeadroom) {
  // Closes oldest to newest 200 x5, then 100: the newest has ma5 = 180.
  CTickSeries s(u"005930");
  // InsertFront puts each candle at index 0, so inserting oldest first leaves the newest at
  // GetTick(0); its ma5 is (100 + 4 × 200) / 5 = 180.
  for (int i = 0; i < 5; ++i) s.InsertFront(Candle(20240101 + i, 200, 200, 200));
  s.InsertFront(Candle(20240106, 100, 90, 100));
  s.CalcMA();
  ASSERT_DOUBLE_EQ(s.GetTick(0)->ma5, 180.0);
  s.CalcRange(1, 0);
  auto v = s.Snapshot();
  // top 180 + 3 = 183, span 93: step 20
  EXPECT_EQ(v.priceStep, 20);
  // The top of the axis comes from the shown average of 180, not from the candle's high of 100.
  EXPECT_EQ(v.maxPrice, 200);
  EXPECT_EQ(v.minPrice, 60);

  s.SetShowMA(5, false);
  s.CalcRange(1, 0);
  v = s.Snapshot();
  // top 100 + 2 = 102, span 12: step 5
  EXPECT_EQ(v.priceStep, 5);
  EXPECT_EQ(v.maxPrice, 105);
}

TEST(TickSeries, LoadDaily) {
  CTickSeries s(u"005930");
  // Thirty lines load in order, with the window set to the newest twenty.
  s.LoadDaily(DailyLines(30));
  EXPECT_EQ(s.Count(), 30);
  EXPECT_EQ(s.WindowStart(), 0);
  EXPECT_EQ(s.WindowEnd(), 20);

  // The short line and the empty line are skipped, a CRLF line end is read like LF, and the last
  // line needs no line end; the window shrinks to the three candles that remain.
  s.LoadDaily(u"20240105|0|0|0|5000|0\n"
              u"short\n"
              u"\n"
              u"20240104|4900|5100|4800|4950|777\r\n"
              u"20240103|4800|4900|4700|4850|666");
  EXPECT_EQ(s.Count(), 3);
  EXPECT_EQ(s.WindowEnd(), 3);
  const TICK t0 = *s.GetTick(0);
  EXPECT_EQ(t0.date, 20240105);
  EXPECT_EQ(t0.time, 0);
  EXPECT_EQ(t0.open, 5000);  // a day without trades takes its close
  EXPECT_EQ(t0.high, 5000);
  EXPECT_EQ(t0.low, 5000);
  // prevClose is the close of the next older candle: 4950 for the newest, 4850 for the middle one.
  EXPECT_EQ(t0.prevClose, 4950);
  const TICK t1 = *s.GetTick(1);
  EXPECT_EQ(t1.volume, 777);
  EXPECT_EQ(t1.prevClose, 4850);
  EXPECT_EQ(s.GetTick(2)->prevClose, 4850);  // the oldest compares with itself

  s.LoadDaily(u"");
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.WindowEnd(), 0);
}

TEST(TickSeries, LoadChartData) {
  CTickSeries s(u"005930");
  s.CalcRange(60, 0);
  // The header line and the row whose date is 1000 are not kept, which leaves three candles.
  s.LoadChartData(u"DATE|TIME|O|H|L|C|V\n"
                  u"20240105|0|100|120|90|110|1000\n"
                  u"20240104|0|95|105|85|100|900\n"
                  u"1000|0|1|1|1|1|1\n"
                  u"20240103|0|90|100|80|95|800\n");
  ASSERT_EQ(s.Count(), 3);
  EXPECT_EQ(s.GetTick(0)->prevClose, 100);
  EXPECT_EQ(s.GetTick(1)->prevClose, 95);
  EXPECT_EQ(s.GetTick(2)->prevClose, 95);
  EXPECT_EQ(s.GetTick(0)->high, 120);
  EXPECT_EQ(s.GetTick(2)->volume, 800);
  EXPECT_EQ(s.WindowEnd(), 0);  // the window is not touched
  // A snapshot never shows more than there is.
  s.CalcRange(2, 0);
  // The window from CalcRange(2, 0) is wider than the single candle now loaded, and the snapshot
  // cuts it to 1.
  s.LoadChartData(u"20240105|0|100|120|90|110|1000");
  const auto v = s.Snapshot();
  EXPECT_EQ(v.windowEnd, 1);
  EXPECT_EQ(v.shown.size(), 1u);
}

TEST(TickSeries, RefTick) {
  CTickSeries s(u"005930");
  s.LoadChartData(DailyLines(200));
  s.CalcRange(60, 0);
  // With 200 candles and a window ending at 60, the reference candle is the one just past the
  // window's end, index 60.
  EXPECT_EQ(s.GetRefTick()->date, s.GetTick(60)->date);
  s.LoadChartData(DailyLines(40));  // the window still ends at 60
  // With only 40 candles the reference falls back to the oldest, index 39, in GetRefTick and in
  // the snapshot alike.
  EXPECT_EQ(s.GetRefTick()->date, s.GetTick(39)->date);
  EXPECT_EQ(s.Snapshot().ref->date, s.GetTick(39)->date);
}

TEST(TickSeries, InsertFrontWidensRangesAndKeepsWindow) {
  CTickSeries s(u"005930");
  s.LoadDaily(DailyLines(5));
  s.CalcRange(5, 0);
  const auto before = s.Snapshot();
  s.InsertFront(nullptr);
  EXPECT_EQ(s.Count(), 5);
  // A candle above the old top, below the old bottom and with more volume widens the three ranges
  // exactly to its values, while the step and the window 0 to 5 stay as they were.
  s.InsertFront(Candle(20240201, before.maxPrice + 7, before.minPrice - 3, 1000, before.maxVolume + 1));
  const auto v = s.Snapshot();
  EXPECT_EQ(v.count, 6);
  EXPECT_EQ(s.GetTick(0)->date, 20240201);
  EXPECT_EQ(v.maxPrice, before.maxPrice + 7);
  EXPECT_EQ(v.minPrice, before.minPrice - 3);
  EXPECT_EQ(v.maxVolume, before.maxVolume + 1);
  EXPECT_EQ(v.windowEnd, 5);
  EXPECT_EQ(v.windowStart, 0);
  EXPECT_EQ(v.priceStep, before.priceStep);
}

// Moving averages against a direct mean over random series.
TEST(TickSeries, MovingAveragesMatchDirectMeans) {
  std::mt19937 rng(20240105);
  std::uniform_int_distribution<int> lengthOf(0, 260);
  std::uniform_int_distribution<std::int32_t> closeOf(1, 2000000);
  const int lengths[] = {5, 10, 20, 60, 120};
  // Empty, short and exactly-as-long series first, then random lengths.
  const int fixed[] = {0, 1, 5, 6, 10, 11, 20, 21, 60, 61, 120, 121};
  for (int round = 0; round < 40; ++round) {
    // The first twelve rounds take the fixed lengths, which sit on each average length and one
    // past it.
    const int n = round < 12 ? fixed[round] : lengthOf(rng);
    std::vector<std::int32_t> closes(static_cast<std::size_t>(n));
    CTickSeries s(u"005930");
    // Inserting from the oldest index down leaves closes[i] at GetTick(i).
    for (int i = n - 1; i >= 0; --i) {  // insert oldest first
      closes[static_cast<std::size_t>(i)] = closeOf(rng);
      s.InsertFront(Candle(20000101, 0, 0, closes[static_cast<std::size_t>(i)]));
    }
    s.CalcMA();
    for (int i = 0; i < n; ++i) {
      const TICK t = *s.GetTick(i);
      const double got[] = {t.ma5, t.ma10, t.ma20, t.ma60, t.ma120};
      for (int k = 0; k < 5; ++k) {
        const int len = lengths[k];
        const int older = n - 1 - i;  // candles older than this one
        double expected = 0;
        // An average of length len exists only when at least len candles are older than this one,
        // and it is then the mean of this close and the len - 1 older ones; with n = 6, candle 0
        // has five older candles and gets a ma5, while candle 1 has four and gets 0.
        if (older >= len) {
          std::int64_t sum = 0;
          for (int j = i; j < i + len; ++j) sum += closes[static_cast<std::size_t>(j)];
          expected = static_cast<double>(sum) / len;
        }
        EXPECT_DOUBLE_EQ(got[k], expected) << "n " << n << " candle " << i << " ma" << len;
      }
    }
  }
}

TEST(TickSeries, AverageNeedsAsManyOlderCandles) {
  CTickSeries s(u"005930");
  s.LoadDaily(DailyLines(5));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.GetTick(i)->ma5, 0.0);
  s.LoadDaily(DailyLines(6));
  EXPECT_GT(s.GetTick(0)->ma5, 0.0);
  EXPECT_EQ(s.GetTick(1)->ma5, 0.0);
}

// Seconds since 1970 of a Korean wall-clock time (UTC+9, no summer time).
std::int64_t SeoulTime(int year, int month, int day, int hour, int minute) {
  // timegm reads the fields as UTC, and taking nine hours off gives the instant at which the Seoul
  // clock shows them; 10:00 in Seoul is 01:00 UTC.
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  return static_cast<std::int64_t>(timegm(&tm)) - 9 * 3600;
}

class UpdateLastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Local-time functions in this process then read instants as Seoul wall-clock time, matching
    // what SeoulTime builds.
    setenv("TZ", "Asia/Seoul", 1);
    tzset();
    // Today 20240131 from the scan: open 1000, high 1010, low 990, close 1000.
    series.LoadDaily(DailyLines(30));
    series.CalcRange(20, 0);
    // The quote has price 1200, open 1100, high 1300, low 1050 and day volume 5555, read as a
    // '|'-separated line.
    quote.ParseLine(QuoteLine(1200, 1100, 1300, 1050, 5555), u'|', nullptr);
  }
  static std::u16string QuoteLine(std::int32_t price, std::int32_t open, std::int32_t high, std::int32_t low,
                                  std::int32_t volume) {
    test::QuoteFields f;
    f.price = price;
    f.open = open;
    f.high = high;
    f.low = low;
    f.dayVolume = volume;
    return f.Line();
  }
  TICK Today() const { return *series.GetTick(0); }

  CTickSeries series{u"005930"};
  CPKT quote;
  const std::int64_t at10 = SeoulTime(2024, 1, 31, 10, 0);
  const std::int64_t at0859 = SeoulTime(2024, 1, 31, 8, 59);
};

TEST_F(UpdateLastTest, SameDayFromNine) {
  // Same date as the newest candle, the daily period and 09:00: the quote overwrites open, high,
  // low, close and volume of today's candle in place.
  series.UpdateLast(quote, 20240131, u"D", SeoulTime(2024, 1, 31, 9, 0));
  const TICK t = Today();
  EXPECT_EQ(t.open, 1100);
  EXPECT_EQ(t.high, 1300);
  EXPECT_EQ(t.low, 1050);
  EXPECT_EQ(t.close, 1200);
  EXPECT_EQ(t.volume, 5555);
  EXPECT_EQ(series.Count(), 30);
  // The new high lies above the old range: the range was recomputed.
  EXPECT_GE(series.Snapshot().maxPrice, 1300);
}

TEST_F(UpdateLastTest, BeforeNineOrUnknownTimeOnlyMendsAZeroOpen) {
  for (std::int64_t when : {at0859, std::int64_t{0}}) {
    {
      // The candle is zeroed under the series lock before each call, so each instant starts from a
      // zero open.
      CCritSecLock hold(series.Lock());
      TICK* t = series.TickAt(0);
      t->open = t->high = t->low = 0;
    }
    series.UpdateLast(quote, 20240131, u"D", when);
    const TICK t = Today();
    // Close and volume keep the scan's 1000 rather than the quote's 1200 and 5555; only the zero
    // open, high and low are set to the close.
    EXPECT_EQ(t.close, 1000) << when;
    EXPECT_EQ(t.open, 1000) << when;
    EXPECT_EQ(t.high, 1000) << when;
    EXPECT_EQ(t.low, 1000) << when;
    EXPECT_EQ(t.volume, 1000) << when;
    EXPECT_EQ(series.Count(), 30);
  }
}

TEST_F(UpdateLastTest, OtherPeriodsChangeNothing) {
  // Lowercase "d", the other periods and an empty one change neither today's candle nor the next
  // day's.
  for (std::u16string_view period : {u"J", u"M", u"m1", u"d", u""}) {
    series.UpdateLast(quote, 20240201, period, at10);
    series.UpdateLast(quote, 20240131, period, at10);
    EXPECT_EQ(series.Count(), 30) << std::string(period.begin(), period.end());
    EXPECT_EQ(Today().close, 1000);
  }
}

TEST_F(UpdateLastTest, NextDayStartsACandleAgainstYesterdaysClose) {
  // A newer date inserts a fresh candle at index 0 with time 0, the quote's values and yesterday's
  // close 1000 as prevClose; the window keeps its indexes 0 to 20.
  series.UpdateLast(quote, 20240201, u"D", at10);
  ASSERT_EQ(series.Count(), 31);
  const TICK t = Today();
  EXPECT_EQ(t.date, 20240201);
  EXPECT_EQ(t.time, 0);
  EXPECT_EQ(t.open, 1100);
  EXPECT_EQ(t.high, 1300);
  EXPECT_EQ(t.low, 1050);
  EXPECT_EQ(t.close, 1200);
  EXPECT_EQ(t.volume, 5555);
  EXPECT_EQ(t.prevClose, 1000);
  const auto v = series.Snapshot();
  EXPECT_EQ(v.windowEnd, 20);
  EXPECT_EQ(v.windowStart, 0);
  EXPECT_GE(v.maxPrice, 1300);
  EXPECT_LE(v.minPrice, 1050);

  // A quote with zero open, high and low: they take the close.
  CTickSeries s(u"005930");
  s.LoadDaily(DailyLines(2));
  CPKT flat;
  flat.ParseLine(QuoteLine(1500, 0, 0, 0, 9), u'|', nullptr);
  s.UpdateLast(flat, 20240201, u"D", at0859);  // a new day needs no 09:00
  EXPECT_EQ(s.GetTick(0)->open, 1500);
  EXPECT_EQ(s.GetTick(0)->high, 1500);
  EXPECT_EQ(s.GetTick(0)->low, 1500);
}

// Zeros in a quote, by the candle they land in. Today's candle: an open of 0
// means no trade yet, and open, high and low all show the close; a lone
// high or low of 0 beside a real open takes the close too. A new day's
// candle fills each zero with the close on its own.
TEST_F(UpdateLastTest, ZerosInTheQuoteTakeTheClose) {
  struct Case {
    const char* what;
    std::int32_t open, high, low;        // the quote (its price is 100)
    std::int32_t wantOpen, wantHigh, wantLow;
  };
  const Case today[] = {
      {"open 0 with high and low", 0, 120, 80, 100, 100, 100},
      {"all zero", 0, 0, 0, 100, 100, 100},
      {"a real open, high 0", 90, 0, 80, 90, 100, 80},
      {"a real open, low 0", 90, 120, 0, 90, 120, 100},
      {"nothing zero", 90, 120, 80, 90, 120, 80},
  };
  const Case newDay[] = {
      {"open 0 with high and low", 0, 120, 80, 100, 120, 80},
      {"all zero", 0, 0, 0, 100, 100, 100},
      {"a real open, low 0", 90, 120, 0, 90, 120, 100},
  };
  for (const Case& c : today) {
    CTickSeries s(u"005930");
    s.LoadDaily(DailyLines(3));
    CPKT q;
    q.ParseLine(QuoteLine(100, c.open, c.high, c.low, 7), u'|', nullptr);
    s.UpdateLast(q, 20240131, u"D", at10);
    ASSERT_EQ(s.Count(), 3) << c.what;
    EXPECT_EQ(s.GetTick(0)->close, 100) << c.what;
    EXPECT_EQ(s.GetTick(0)->open, c.wantOpen) << "today, " << c.what;
    EXPECT_EQ(s.GetTick(0)->high, c.wantHigh) << "today, " << c.what;
    EXPECT_EQ(s.GetTick(0)->low, c.wantLow) << "today, " << c.what;
  }
  for (const Case& c : newDay) {
    CTickSeries s(u"005930");
    s.LoadDaily(DailyLines(3));
    CPKT q;
    q.ParseLine(QuoteLine(100, c.open, c.high, c.low, 7), u'|', nullptr);
    s.UpdateLast(q, 20240201, u"D", at10);
    ASSERT_EQ(s.Count(), 4) << c.what;
    EXPECT_EQ(s.GetTick(0)->open, c.wantOpen) << "new day, " << c.what;
    EXPECT_EQ(s.GetTick(0)->high, c.wantHigh) << "new day, " << c.what;
    EXPECT_EQ(s.GetTick(0)->low, c.wantLow) << "new day, " << c.what;
  }
}

TEST_F(UpdateLastTest, OlderDateOrEmptySeriesChangesNothing) {
  series.UpdateLast(quote, 20240130, u"D", at10);
  EXPECT_EQ(series.Count(), 30);
  EXPECT_EQ(Today().close, 1000);
  CTickSeries empty(u"005930");
  empty.UpdateLast(quote, 20240131, u"D", at10);
  EXPECT_EQ(empty.Count(), 0);
}

TEST_F(UpdateLastTest, QuoteWithoutPriceNeverWritesZeros) {
  CPKT none;  // never parsed
  CPKT zero;
  zero.ParseLine(QuoteLine(0, 0, 0, 0, 0), u'|', nullptr);
  CPKT stale = quote;
  // stale still holds the values of quote, yet UpdateLast ignores it, so a quote left invalid by a
  // failed parse is not used even though a price is in it.
  stale.ParseLine(u"1|2|3", u'|', nullptr);  // short: invalid, old values kept
  CPKT partial;
  partial.ParseLine(QuoteLine(1200, 1100, 0, 0, 10), u'|', nullptr);
  for (const CPKT* q : {&none, &zero, &stale}) {
    series.UpdateLast(*q, 20240131, u"D", at10);
    series.UpdateLast(*q, 20240201, u"D", at10);
    EXPECT_EQ(series.Count(), 30);
    EXPECT_EQ(Today().close, 1000);
    EXPECT_EQ(Today().open, 1000);
    EXPECT_EQ(Today().volume, 1000);
  }
  // With a real open and a zero high and low, high and low take the price 1200 while the open
  // keeps 1100.
  series.UpdateLast(partial, 20240131, u"D", at10);
  EXPECT_EQ(Today().open, 1100);
  EXPECT_EQ(Today().high, 1200);
  EXPECT_EQ(Today().low, 1200);
}

TEST(TickSeries, LockIsReentrantAndHeldAgainstOtherThreads) {
  CTickSeries s(u"005930");
  // Holding the lock here shows that LoadDaily and CalcRange can take it again on the same thread,
  // while another thread's try_lock fails.
  CCritSecLock hold(s.Lock());
  s.LoadDaily(DailyLines(25));  // re-enters through Clear and CalcMA
  s.CalcRange(20, 0);
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = s.Lock().try_lock(); if (otherGotIt) s.Lock().unlock(); }).join();
  EXPECT_FALSE(otherGotIt);
  EXPECT_EQ(s.Snapshot().shown.size(), 20u);
}

}  // namespace
}  // namespace yul
