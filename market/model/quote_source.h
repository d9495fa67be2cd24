#pragma once
// What the top bar needs of the order-book view: one consistent copy of its
// quote, and the replay window it opens.

#include "market/model/quote_strip.h"
#include "platform/core/window_message.h"

namespace yul {

class IQuoteSource {
 public:
  virtual ~IQuoteSource() = default;
  // The handle that UM_QUOTE_CHANGED names in its wParam.
  virtual WindowHandle QuoteHandle() const = 0;
  // The five numbers taken together; false while there is no quote.
  virtual bool CopyQuote(QuoteSnapshot& out) const = 0;
  virtual void OpenPlayer() = 0;
};

}  // namespace yul
