#pragma once
// The scan request GBN 3014, as every sender builds it (the scan-result
// view, its past-time picker and the top bar).

#include <cstdint>
#include <string_view>

#include "session/packet.h"

namespace yul {

// P_SHCODES (the codes of the results just discarded, each followed by "|"),
// IDX (the search kind), MARKET and CHK, in this order; HTIME last when given
// (the past-time scan).
Packet MakeScanRequest(std::u16string_view codes, std::int32_t kind, std::int32_t marketFilter,
                       std::int32_t strengthOption, std::u16string_view htime = {});

}  // namespace yul
