#pragma once
// The chart request (code 3011) that the chart window, the main window's
// chart pane and the replay player send: STKCD, TM, CHART_ID and, for the
// long periods "D" and "m1", CNT 1200. For the other periods the caller
// chooses no CNT (the chart window's period buttons) or CNT 400 (the chart
// pane's second request and every re-request).

#include <cstdint>
#include <string_view>

#include "session/packet.h"

namespace yul {

enum class OtherPeriodCount { kNone, k400 };

bool IsLongChartPeriod(std::u16string_view period);

// Tags in the order STKCD, TM, CHART_ID, CNT.
Packet MakeChartRequest(std::u16string_view code, std::u16string_view period, std::int32_t chartId,
                        OtherPeriodCount other = OtherPeriodCount::kNone);

}  // namespace yul
