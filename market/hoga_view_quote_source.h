#pragma once
// The order-book view as the top bar reads it: the five quote numbers of one
// consistent copy, the handle its UM_QUOTE_CHANGED names, and PLAY.

#include "market/model/quote_source.h"

namespace yul {

class CHogaView;

class HogaViewQuoteSource final : public IQuoteSource {
 public:
  explicit HogaViewQuoteSource(CHogaView& view) : m_view(view) {}

  WindowHandle QuoteHandle() const override;
  // False before the view has shown a stock.
  bool CopyQuote(QuoteSnapshot& out) const override;
  void OpenPlayer() override;

 private:
  CHogaView& m_view;
};

}  // namespace yul
