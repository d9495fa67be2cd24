/*
 * Builds the scan request packet, adding its fields in the order the header gives them.
 */
#include "market/model/scan_request.h"

#include "session/protocol.h"

namespace yul {

Packet MakeScanRequest(std::u16string_view codes, std::int32_t kind, std::int32_t marketFilter,
                       std::int32_t strengthOption, std::u16string_view htime) {
  Packet request(gbn::kScanRequest);
  request.AddValue(tag::P_SHCODES, codes);
  request.AddIntValue(tag::IDX, kind);
  request.AddIntValue(tag::MARKET, marketFilter);
  request.AddIntValue(tag::CHK, strengthOption);
  // An empty htime, the default, leaves HTIME out entirely, so only the past-time request carries
  // it.
  if (!htime.empty()) request.AddValue(tag::HTIME, htime);
  return request;
}

}  // namespace yul
