#pragma once
// How the top bar and the ratio pane read the order-book view's quote when
// the view tells them it changed (UM_QUOTE_CHANGED with the view's handle):
// one copy taken under the view's lock, so the quote, the book time and the
// totals always belong to the same packet.

#include <string>

#include "platform/core/window_message.h"
#include "session/cpkt.h"

namespace yul {

struct HogaQuoteCopy {
  CPKT quote;           // its totalBid and totalAsk are the book's totals
  std::u16string code;  // the book's stock, empty before the first snapshot
  std::u16string time;  // HHMMSS of the latest book line
};

class IHogaQuoteSource {
 public:
  // Any thread.
  virtual HogaQuoteCopy CopyQuote() const = 0;
  // The wParam of the source's UM_QUOTE_CHANGED; kNoWindow once it is gone.
  virtual WindowHandle QuoteWindow() const = 0;

 protected:
  IHogaQuoteSource() = default;
  IHogaQuoteSource(const IHogaQuoteSource&) = default;
  IHogaQuoteSource& operator=(const IHogaQuoteSource&) = default;
  ~IHogaQuoteSource() = default;
};

}  // namespace yul
