#pragma once
// Chart replies and quote lines for the chart model tests.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/text_number.h"
#include "session/tick_series.h"

namespace yul::test {

struct Candle {
  std::int32_t date = 20240105;
  std::int32_t time = 0;
  std::int32_t open = 0;
  std::int32_t high = 0;
  std::int32_t low = 0;
  std::int32_t close = 0;
  std::int32_t volume = 0;
};

// Chart lines newest first, as a decoded 3011 reply carries them.
inline std::u16string ChartText(const std::vector<Candle>& candles) {
  std::u16string out;
  for (const Candle& c : candles) {
    out += IntToText(c.date) + u"|" + IntToText(c.time) + u"|" + IntToText(c.open) + u"|" + IntToText(c.high) +
           u"|" + IntToText(c.low) + u"|" + IntToText(c.close) + u"|" + IntToText(c.volume) + u"\n";
  }
  return out;
}

// `count` daily candles ending at candle 0 on `newest` (a plain day count
// back, good enough for window arithmetic), closes rising towards the newest.
inline std::vector<Candle> DailyCandles(int count, std::int32_t newestDate = 20240105, std::int32_t base = 10000) {
  std::vector<Candle> out;
  for (int i = 0; i < count; ++i) {
    Candle c;
    c.date = newestDate - i;
    const std::int32_t close = base + 10 * (count - i);
    c.open = close - 5;
    c.high = close + 20;
    c.low = close - 25;
    c.close = close;
    c.volume = 1000 + i;
    out.push_back(c);
  }
  return out;
}

// `count` one-minute candles of `date` ending at `newestTime` (HHMM00),
// newest first, each flat at `close` with its high and low 10 away.
inline std::vector<Candle> MinuteCandles(std::int32_t date, std::int32_t newestTime, int count,
                                         std::int32_t close = 10000, std::int32_t volume = 100) {
  std::vector<Candle> out;
  int minutes = newestTime / 10000 * 60 + newestTime / 100 % 100;
  for (int i = 0; i < count; ++i, --minutes) {
    const int m = (minutes % 1440 + 1440) % 1440;
    out.push_back({date, m / 60 * 10000 + m % 60 * 100, close, close + 10, close - 10, close, volume});
  }
  return out;
}

// The 26 fields of a quote line.
struct Quote {
  std::int32_t time = 93001;
  std::int32_t sign = 2;
  std::int32_t change = 500;
  std::int32_t price = 71200;
  std::int32_t open = 70800;
  std::int32_t high = 71500;
  std::int32_t low = 70700;
  std::int32_t tickVolume = 10;
  std::int32_t dayVolume = 1234567;
  std::u16string code = u"005930";  // the stock the line names (its last field)

  std::u16string Line() const {
    const std::u16string f[26] = {
        IntToText(time), IntToText(sign), IntToText(change), u"0.71", IntToText(price), u"",
        IntToText(open), u"", IntToText(high), u"", IntToText(low), u"+", IntToText(tickVolume),
        IntToText(dayVolume), u"0", u"3000", u"0", u"4500", u"0", u"0.0", u"0", u"71300",
        u"71200", u"", u"0", code};
    std::u16string out;
    for (int i = 0; i < 26; ++i) {
      if (i) out += u'|';
      out += f[i];
    }
    return out;
  }
};

}  // namespace yul::test
