/*
 * Builds the chart-data packet for a stock, period and chart id. CNT is added for the long
 * periods, or with 400 when the caller asks for it.
 */
#include "chart/model/chart_request.h"

#include "session/protocol.h"

namespace yul {

bool IsLongChartPeriod(std::u16string_view period) { return period == period::kDay || period == period::kMin1; }

Packet MakeChartRequest(std::u16string_view code, std::u16string_view period, std::int32_t chartId,
                        OtherPeriodCount other) {
  Packet p(gbn::kChartData);
  p.AddValue(tag::STKCD, code);
  p.AddValue(tag::TM, period);
  p.AddIntValue(tag::CHART_ID, chartId);
  if (IsLongChartPeriod(period)) {
    p.AddIntValue(tag::CNT, kLongChartCount);
  } else if (other == OtherPeriodCount::k400) {
    p.AddIntValue(tag::CNT, kShortChartCount);
  }
  return p;
}

}  // namespace yul
