/*
 * Adapts CHogaView to IQuoteSource. CopyQuote takes one HogaQuoteCopy, fills five fields only when
 * its code is non-empty, and leaves out untouched otherwise.
 */
#include "market/hoga_view_quote_source.h"

#include "market/hoga_view.h"

namespace yul {

WindowHandle HogaViewQuoteSource::QuoteHandle() const { return m_view.QuoteWindow(); }

bool HogaViewQuoteSource::CopyQuote(QuoteSnapshot& out) const {
  const HogaQuoteCopy copy = m_view.CopyQuote();
  if (copy.code.empty()) return false;
  out.sign = copy.quote.sign;
  out.change = copy.quote.change;
  out.rate = copy.quote.rate;
  out.price = copy.quote.price;
  out.dayVolume = copy.quote.dayVolume;
  return true;
}

void HogaViewQuoteSource::OpenPlayer() { m_view.OpenPlayer(); }

}  // namespace yul
