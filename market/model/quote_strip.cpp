/*
 * Turns one QuoteSnapshot into the strip's texts: the price and volume with commas, the sign mark
 * before the change, and a rate signed by its own formatted text. It adds the day volume as a
 * percentage of the previous volume when that is known.
 */
#include "market/model/quote_strip.h"

#include <cstdlib>

#include "session/number_format.h"

namespace yul {

namespace {

const char16_t* SignMark(std::int32_t sign) {
  switch (sign) {
    case 1: return u"\u2191";
    case 2: return u"\u25B2";
    case 4: return u"\u2193";
    case 5: return u"\u25BC";
    default: return u" ";
  }
}

}  // namespace

QuoteStripTexts MakeQuoteStripTexts(const QuoteSnapshot& quote, std::int32_t previousVolume) {
  QuoteStripTexts t;
  t.price = FormatComma(quote.price, true);
  t.change = std::u16string(SignMark(quote.sign)) + FormatComma(quote.change, true);
  const std::u16string rate = FormatRate(quote.rate);
  // The formatted text decides, so a rate that rounds to 0.00 gets no "+".
  std::string narrow(rate.begin(), rate.end());
  const bool positive = std::strtod(narrow.c_str(), nullptr) > 0.0;
  t.rate = (positive ? u"+" : u"") + rate + u"%";
  t.volume = FormatComma(quote.dayVolume, true);
  if (previousVolume > 0) {
    // A day volume of 500 against a previous 2000 gives "25.00％".
    t.ratio = FormatRate(quote.dayVolume * 100.0 / previousVolume, true) + u"\uFF05";
  }
  // Signs above 3 are blue and signs below 3 red; 3 stays uncoloured.
  if (quote.sign > 3) {
    t.signColoured = true;
    t.signColour = StripColour{30, 40, 235};
  } else if (quote.sign < 3) {
    t.signColoured = true;
    t.signColour = StripColour{231, 17, 14};
  }
  return t;
}

}  // namespace yul
