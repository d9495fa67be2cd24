/*
 * Gives the price step at a price: a fixed 5 when the stored ETF value is 1 or more, otherwise
 * GetHogaUnit of the price and the stored market.
 */
#include "market/model/book_unit_rule.h"

#include "session/number_format.h"
#include "session/packet.h"
#include "session/protocol.h"

namespace yul {

void BookUnitRule::SetMaster(const Packet* master) {
  if (master == nullptr) return;
  market_ = master->GetIntValue(tag::MARKET);
  etf_ = master->GetIntValue(tag::ETFGUBUN);
}

std::int32_t BookUnitRule::UnitAt(std::int32_t price) const {
  return etf_ >= 1 ? 5 : GetHogaUnit(price, market_);
}

}  // namespace yul
