/*
 * Formats candle dates, times, prices and volume into tip text. Integers are printed into ASCII
 * and then cut up and given separators by character position. Numbers shorter than their expected
 * layout simply get fewer separators.
 */
#include "chart/model/chart_tips.h"

#include <cstdio>

#include "platform/core/text_slice.h"
#include "session/number_format.h"
#include "session/protocol.h"

namespace yul {
namespace {

std::u16string Printf(const char* format, int value) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, format, value);
  // A negative snprintf result, an encoding error, yields an empty string.
  return std::u16string(buf, buf + (n > 0 ? n : 0));
}

// `what` after the first `count` characters, when the text has more.
void InsertAfter(std::u16string& text, std::size_t count, std::u16string_view what) {
  // Text no longer than `count` is left unchanged, which is why short dates give shorter text.
  if (text.size() > count) Insert(text, static_cast<long>(count), what);
}

std::u16string SlashedDate(std::int32_t date) {
  std::u16string d = Printf("%d", date);
  // The later slash goes in first, so inserting the earlier one does not shift its position.
  InsertAfter(d, 6, u"/");
  InsertAfter(d, 4, u"/");
  return d;
}

std::u16string ClockOf(std::int32_t time) {
  // For example, time 93015 prints as "093015", is cut to "0930" and becomes "09:30"; seconds are
  // dropped.
  std::u16string t(Left(Printf("%06d", time), 4));
  InsertAfter(t, 2, u":");
  return t;
}

// Minute periods are the ones whose name starts with 'm'.
bool IsMinutes(std::u16string_view period) { return !period.empty() && period.front() == u'm'; }

void PriceLine(std::u16string& out, const char16_t* name, std::int32_t value, std::int32_t prevClose) {
  out += name;
  out += u" : ";
  out += FormatComma(value, true);
  if (prevClose != 0) {
    // The subtraction is done in 64 bits so it cannot overflow; 10500 against 10000 gives 5.0.
    const double rate = static_cast<double>(static_cast<std::int64_t>(value) - prevClose) * 100.0 / prevClose;
    out += u" (";
    out += FormatRate(rate);
    out += u"%)";
  }
  out += u"\n";
}

}  // namespace

std::u16string DateTipText(const TICK& tick, std::u16string_view period) {
  if (period == period::kDay) return SlashedDate(tick.date);
  // The day form cut to its first 7 characters: year, slash, month.
  if (period == period::kMonth) return std::u16string(Left(SlashedDate(tick.date), 7));
  if (period == period::kWeek) {
    // Week candles show their time field, not their date.
    std::u16string t = Printf("%d", tick.time);
    InsertAfter(t, 4, u"/");
    return t;
  }
  // Characters 4 to 7 of the printed date, the month and day, followed by the clock time.
  std::u16string md(Mid(Printf("%d", tick.date), 4, 4));
  InsertAfter(md, 2, u"/");
  md += u' ';
  md += ClockOf(tick.time);
  return md;
}

std::u16string CandleTipText(const TICK& tick, std::u16string_view period) {
  std::u16string out = u"날짜 : ";
  out += SlashedDate(tick.date);
  if (IsMinutes(period)) {
    std::u16string t = Printf("%06d", tick.time);
    InsertAfter(t, 2, u":");
    out += u' ';
    // "HH:MMSS" cut to "HH:MM".
    out += Left(t, 5);
  }
  out += u"\n";
  PriceLine(out, u"시가", tick.open, tick.prevClose);
  PriceLine(out, u"고가", tick.high, tick.prevClose);
  PriceLine(out, u"저가", tick.low, tick.prevClose);
  PriceLine(out, u"종가", tick.close, tick.prevClose);
  out += u"거래량 : ";
  out += FormatComma(tick.volume, true);
  out += u'\n';
  return out;
}

}  // namespace yul
