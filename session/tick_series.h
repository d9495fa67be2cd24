#pragma once
// A stock's candles, newest first (candle 0 is the newest), with the window
// of candles a chart or tile shows, the price and volume ranges and axis
// steps of that window, and the moving averages of the close.
//
// The shown window is [windowStart, windowEnd): windowStart newest candles
// are skipped, windowEnd is the first index no longer shown.
//
// Every operation holds the series' re-entrant lock for its whole run. A
// reader on another thread either takes a Snapshot (one copy made under the
// lock) or holds Lock() itself across its reads.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "session/locks.h"

namespace yul {

class CPKT;

struct TICK {
  std::int32_t date = 0;  // YYYYMMDD
  std::int32_t time = 0;  // field 1 of a chart line; 0 in daily lines
  std::int32_t open = 0;
  std::int32_t high = 0;
  std::int32_t low = 0;
  std::int32_t close = 0;
  std::int32_t prevClose = 0;  // close of the next older candle
  std::int32_t volume = 0;
  double ma5 = 0;  // 0 where not defined
  double ma10 = 0;
  double ma20 = 0;
  double ma60 = 0;
  double ma120 = 0;
};

// What a drawing reads of a series, copied at one moment.
struct SeriesSnapshot {
  std::int32_t count = 0;
  // Clamped to the candles: 0 <= windowStart <= windowEnd <= count.
  std::int32_t windowStart = 0;
  std::int32_t windowEnd = 0;
  std::int32_t maxPrice = 0;
  std::int32_t minPrice = 0;
  std::int32_t maxVolume = 0;
  std::int32_t priceStep = 0;
  std::int32_t volumeStep = 0;
  bool showMA5 = false;
  bool showMA10 = false;
  bool showMA20 = false;
  bool showMA60 = false;
  bool showMA120 = false;
  // Candles windowStart .. windowEnd - 1: shown[0] is candle windowStart.
  std::vector<TICK> shown;
  // GetRefTick at that moment.
  std::optional<TICK> ref;
};

class CTickSeries {
 public:
  explicit CTickSeries(std::u16string code);
  ~CTickSeries();
  CTickSeries(const CTickSeries&) = delete;
  CTickSeries& operator=(const CTickSeries&) = delete;

  const std::u16string& code() const { return code_; }

  // Deletes every candle; window and ranges stay.
  void Clear();
  // Replaces the candles by the lines of a decoded chart reply:
  // date|time|open|high|low|close|volume, newest first; a line is used when
  // its date reads above 1000. Window and ranges stay.
  void LoadChartData(std::u16string_view text);
  // Replaces the candles by the daily lines of a scan result:
  // date|open|high|low|close|volume, newest first; a line is used when longer
  // than 5 characters. Shows the newest min(count, 20) and computes the
  // moving averages. Keeps at most `maxCandles` (the newest); true when
  // lines past them were left.
  bool LoadDaily(std::u16string_view text, std::size_t maxCandles = static_cast<std::size_t>(-1));
  // Recomputes every moving average of every candle.
  void CalcMA();
  // Sets the window (end first) and computes the ranges and steps over it.
  // Start above end: the two are stored swapped and nothing is computed.
  // Both are kept within the candles.
  void CalcRange(std::int32_t end, std::int32_t start);
  // The candle becomes candle 0 and widens the ranges; the window indexes
  // stay. A null candle is ignored.
  void InsertFront(std::unique_ptr<TICK> tick);
  // Takes a live quote into the newest daily candle (period "D" only): the
  // candle of `date` takes the quote's prices from 09:00 local time on; an
  // older newest candle gets a new candle of `date` in front of it. A quote
  // without a price (not valid, or price 0) changes no candle, and nothing is
  // taken while `serverTime` (seconds since 1970) is 0, i.e. still unknown.
  void UpdateLast(const CPKT& quote, std::int32_t date, std::u16string_view period, std::int64_t serverTime);
  // UpdateLast's new day alone: a newest candle older than `date` gets a new
  // daily candle of `date` from the quote; a candle of `date` or a newer one
  // is left alone. For a price that stands in for the quote before the day's
  // first trade, so the quote's valid flag is not asked; a price of 0 or an
  // unknown server time still makes no candle.
  void StartDay(const CPKT& quote, std::int32_t date, std::int64_t serverTime);
  // The next older neighbour of the oldest shown candle: candle windowEnd, or
  // the oldest candle when the window reaches it; none for an empty series.
  std::optional<TICK> GetRefTick() const;
  // Drawing clamps windowEnd to the candle count before it reads.
  void ClampWindowEnd();

  // Moving-average flags by length (5, 10, 20, 60, 120; other lengths read
  // false and set nothing).
  bool GetShowMA(int length) const;
  void SetShowMA(int length, bool show);

  SeriesSnapshot Snapshot() const;
  std::int32_t Count() const;
  std::int32_t WindowStart() const;
  std::int32_t WindowEnd() const;
  std::optional<TICK> GetTick(std::int32_t index) const;

  // For a caller that reads or edits several things as one step (the chart
  // window merging a minute quote into candle 0): hold Lock() around the
  // calls; TickAt is valid only while it is held and the candles are not
  // replaced.
  CCriticalSection& Lock() const { return lock_; }
  TICK* TickAt(std::int32_t index);

 private:
  std::int32_t Size() const { return static_cast<std::int32_t>(ticks_.size()); }

  const std::u16string code_;
  mutable CCriticalSection lock_;
  std::int32_t windowEnd_ = 0;
  std::int32_t windowStart_ = 0;
  std::vector<std::unique_ptr<TICK>> ticks_;
  std::int32_t maxPrice_ = 0;
  std::int32_t minPrice_ = 0;
  std::int32_t maxVolume_ = 0;
  std::int32_t priceStep_ = 0;
  std::int32_t volumeStep_ = 0;
  bool showMA5_ = true;
  bool showMA10_ = false;
  bool showMA20_ = true;
  bool showMA60_ = false;
  bool showMA120_ = false;
};

}  // namespace yul
