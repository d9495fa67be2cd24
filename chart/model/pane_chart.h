#pragma once
// One chart as the chart pane's rules see it: the chart window on the
// screen, or the bare chart model in the tests. The pane names its two charts
// by their chart ids, hands each its replies and every live quote of its
// stock, and asks for a chart again when it says so. UI thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace yul {

class ChartReplyWait;
class CPKT;
class Packet;

class IPaneChart {
 public:
  virtual ~IPaneChart() = default;
  // The CHART_ID its requests carry and its replies name.
  virtual std::int32_t ChartId() const = 0;
  virtual const std::u16string& GetPeriod() const = 0;
  virtual const std::u16string& GetCode() const = 0;
  virtual void SetCode(std::u16string_view code) = 0;
  // A request for this chart went out over `connection`; a pausing one (a
  // new stock's) holds the chart's live quotes until its reply.
  virtual void OnRequestSent(const Packet& request, std::uint64_t connection, bool pausing) = 0;
  // What the chart still waits for.
  virtual const ChartReplyWait& ReplyWait() const = 0;
  // A chart reply: the decoded DATA and the CPKT line.
  virtual void SetChartData(std::u16string_view data, std::u16string_view quoteLine) = 0;
  // A chart reply refused past its bound: an answer without data, and its
  // CPKT line (which names the stock it answers for).
  virtual void RefuseChartData(std::u16string_view quoteLine) = 0;
  // A live quote, and whether its line was read in full; the chart folds
  // none while it waits for a reply.
  virtual void UpdateQuote(const CPKT& quote, bool lineRead) = 0;
  // 0: the chart's candles are stale; it wants to be asked for again.
  virtual std::int32_t UpdateTick(std::int32_t flag) = 0;
};

}  // namespace yul
