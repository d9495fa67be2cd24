#pragma once
// What the order-book view tells the chart pane with each price push
// (UM_QUOTE_CHANGED, wParam the view's handle, lParam 0): that push's quote
// as the view read it, owned by the message, so a pane that handles several
// notices at once still sees every push once with its own volume and price.

#include "session/cpkt.h"

namespace yul {

struct QuoteNotice {
  CPKT quote;
  // What CPKT::ParsePacket returned: the push's line was read. A short line
  // leaves the older fields in place, and an empty one with a master gives a
  // valid quote at the master's price; neither was read.
  bool lineRead = false;
};

}  // namespace yul
