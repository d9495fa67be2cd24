/*
 * Copies the owner's current quote and kept master into the paint state; the owner calls both
 * while holding its lock as it fills the copy.
 */
#include "market/model/hoga_paint_state.h"

#include "session/cpkt.h"
#include "session/packet.h"
#include "session/protocol.h"

namespace yul {

void HogaPaintState::SetQuote(const CPKT& quote) {
  open = quote.open;
  high = quote.high;
  low = quote.low;
  totalAsk = quote.totalAsk;
  totalBid = quote.totalBid;
}

void HogaPaintState::SetMaster(const Packet* master) {
  hasMaster = master != nullptr;
  // Without a master, every master field is cleared so no values of an earlier stock remain.
  // hasMaster false also keeps MasterShows false.
  if (master == nullptr) {
    masterCode.clear();
    kprc = upperLimit = lowerLimit = 0;
    per.clear();
    pbr.clear();
    roe.clear();
    return;
  }
  // MasterShows compares this code with m_code, exactly.
  masterCode.assign(master->ViewValue(tag::SHCODE));
  kprc = master->GetIntValue(tag::KPRC);
  upperLimit = master->GetIntValue(tag::UPLMTPRICE);
  lowerLimit = master->GetIntValue(tag::DNLMTPRICE);
  per.assign(master->ViewValue(tag::PER));
  pbr.assign(master->ViewValue(tag::PBR));
  roe.assign(master->ViewValue(tag::ROE));
}

}  // namespace yul
