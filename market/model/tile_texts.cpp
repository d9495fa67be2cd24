/*
 * Composes the tile's texts by appending formatted numbers to fixed labels and marks; no function
 * keeps state, and the popup builds its four price rows with one helper.
 */
#include "market/model/tile_texts.h"

#include "platform/core/text_number.h"
#include "platform/core/text_slice.h"
#include "session/number_format.h"

namespace yul {
namespace {

// "LABEL : price (rate%)\n"; the rate is left blank without a previous close.
void AddPriceLine(std::u16string& out, std::u16string_view label, std::int32_t price, std::int32_t prevClose) {
  out += label;
  out += u" : ";
  out += FormatComma(price, true);
  out += u" (";
  if (prevClose != 0) {
    // Percent from the previous close: price 10,150 on a close of 10,000 gives 1.5; the zero check
    // keeps the division from running with no close.
    out += FormatRate((static_cast<double>(price) - prevClose) * 100.0 / prevClose);
    out += u"%";
  }
  out += u")\n";
}

}  // namespace

std::u16string_view SignMark(std::int32_t sign) {
  switch (sign) {
    case 1: return u"↑";
    case 2: return u"▲";
    case 4: return u"↓";
    case 5: return u"▼";
    default: return {};
  }
}

QuoteTone QuoteToneOf(std::int32_t sign) {
  // 3 is the only flat sign; every sign above it is down and every sign below it, 0 included, is
  // up.
  if (sign > 3) return QuoteTone::kDown;
  if (sign < 3) return QuoteTone::kUp;
  return QuoteTone::kFlat;
}

std::u16string TileNameLine(std::u16string_view name, std::u16string_view code) {
  std::u16string out(name);
  out += u'(';
  out += code;
  out += u')';
  return out;
}

std::u16string TileQuoteLine(std::int32_t price, std::int32_t sign, std::int32_t change, double rate) {
  std::u16string out = FormatComma(price, true);
  out += u' ';
  out += SignMark(sign);
  out += u' ';
  out += FormatComma(change, true);
  out += u' ';
  out += FormatRate(rate);
  // The full-width ％ here differs from the popup's %.
  out += u"％";
  return out;
}

std::u16string CandleDateText(std::int32_t date) {
  std::u16string text = IntToText(date);
  // The second slash goes in after the first has shifted the text: 12345678 becomes 1234/5678,
  // then 1234/56/78.
  Insert(text, 4, u"/");
  Insert(text, 7, u"/");
  return text;
}

std::u16string CandlePopupText(const TICK& c) {
  std::u16string out = u"날짜 : ";
  out += CandleDateText(c.date);
  out += u"\n";
  AddPriceLine(out, u"시가", c.open, c.prevClose);
  AddPriceLine(out, u"고가", c.high, c.prevClose);
  AddPriceLine(out, u"저가", c.low, c.prevClose);
  AddPriceLine(out, u"종가", c.close, c.prevClose);
  out += u"거래량 : ";
  out += FormatComma(c.volume, true);
  out += u"\n";
  return out;
}

std::u16string TileHeaderDate(std::u16string_view regdt) {
  // Characters 0 to 3, the year, are left out.
  std::u16string out(Mid(regdt, 4, 2));
  out += u'/';
  out += Mid(regdt, 6, 2);
  return out;
}

bool TileHeaderDateInMonth(std::u16string_view regdt, std::int32_t businessDate) {
  // Dividing by 100 drops the day, so year and month are compared as one number.
  return ToInt32(regdt) / 100 == businessDate / 100;
}

}  // namespace yul
