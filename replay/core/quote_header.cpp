/*
 * Builds the quote header's texts and colour from a quote: the sign picks the glyph and the
 * colour, the numbers get comma grouping, the rate gets a leading "+" when positive, and a ratio
 * to the previous day's volume is added only when that volume is positive.
 */
#include "replay/core/quote_header.h"

#include "session/number_format.h"

namespace yul {

QuoteHeaderTexts QuoteHeaderOf(const CPKT& quote, std::int32_t previousVolume) {
  QuoteHeaderTexts t;
  std::u16string glyph;
  switch (quote.sign) {
    case 1: glyph = u"↑"; break;
    case 2: glyph = u"▲"; break;
    case 4: glyph = u"↓"; break;
    case 5: glyph = u"▼"; break;
    default: glyph = u" "; break;
  }
  // Below 3 is up, 3 is flat, above 3 is down. A sign of 0 therefore gets a blank glyph but kUp.
  t.color = quote.sign < 3 ? QuoteHeaderTexts::kUp : quote.sign == 3 ? QuoteHeaderTexts::kFlat : QuoteHeaderTexts::kDown;
  t.price = FormatComma(quote.price, true);
  t.change = glyph + FormatComma(quote.change, true);
  // A zero rate gets no prefix.
  t.rate = (quote.rate > 0 ? u"+" : u"") + FormatRate(quote.rate) + u"%";
  t.volume = FormatComma(quote.dayVolume, true);
  // A non-positive previous volume leaves ratio empty and avoids a division by zero.
  if (previousVolume > 0) {
    // Computed in double: 1,500,000 against 1,000,000 gives 150 before formatting.
    t.ratio = FormatRate(static_cast<double>(quote.dayVolume) * 100.0 / previousVolume, true) + u"％";
  }
  return t;
}

}  // namespace yul
