#pragma once
// The rules of the main window's chart pane without its windows: two charts
// that follow the order book's stock. A new stock sets both charts' code and
// asks for both (the first chart's request with CNT only for "D" and "m1",
// the second made from it with CNT 1200 or 400); each chart reply goes to the
// chart its CHART_ID names; every live quote of the stock, one notice per
// price push and each with its own copy of the push, is folded into both
// charts, and a chart whose candles turn out stale is asked for again.
//
// While a chart waits for the reply of a new stock or of its own period
// click it keeps its old candles and folds no live quote into them (the
// chart's own ChartReplyWait, told of every request sent for it here); the
// reply's own quote line is folded as it is loaded. UI thread only.

#include <cstdint>
#include <string_view>
#include <utility>

#include "chart/model/chart_reply_wait.h"
#include "chart/model/pane_chart.h"
#include "platform/core/window_message.h"
#include "session/packet.h"

namespace yul {

class CKJSocket;
class CPKT;
class IPayloadDecoder;

class ChartPaneModel {
 public:
  // Both charts outlive the model; their chart ids differ.
  ChartPaneModel(IPaneChart& first, IPaneChart& second);

  // The two requests of a new stock, first chart first; tags in the order
  // STKCD, TM, CHART_ID and CNT where there is one.
  static std::pair<Packet, Packet> MakeRequestPair(std::u16string_view code, const IPaneChart& first,
                                                   const IPaneChart& second);

  // What the order-book view posts to the pane: UM_PACKET_EVENT 3003 with
  // the new code (an owned std::u16string), UM_PACKET_EVENT 3011 with a
  // chart reply (an owned Packet, freed here whichever chart takes it) and
  // UM_QUOTE_CHANGED with one price push (an owned QuoteNotice). False for
  // any other message.
  bool OnMessage(WindowMessage& message, CKJSocket* socket, const IPayloadDecoder& decoder);

  // The order book shows a new stock: both codes, then both requests through
  // `socket` (none without one; the codes are set all the same).
  void OnNewStock(std::u16string_view code, CKJSocket* socket);
  // A chart reply (code 3011): DATA decoded with `decoder` and handed with
  // the CPKT line to the chart of its CHART_ID. False when it names neither.
  bool OnChartReply(const Packet& reply, const IPayloadDecoder& decoder);
  // One price push of the stock: the quote as the push carried it, and
  // whether its line was read. A quote whose line was not read holds stale
  // fields and changes no chart.
  void OnQuote(const CPKT& quote, bool lineRead, CKJSocket* socket);
  // The chart with this chart id, or null.
  IPaneChart* ChartFor(std::int32_t chartId);
  // What chart 0 (first) or 1 (second) waits for.
  const ChartReplyWait& Wait(int index) const { return slots_[index == 0 ? 0 : 1].chart->ReplyWait(); }

 private:
  struct Slot {
    IPaneChart* chart;
  };
  Slot* SlotOf(std::int32_t chartId);
  // Sends through `socket`; true when the packet went out.
  static bool Send(CKJSocket* socket, const Packet& request, Slot& slot, bool pausing);

  Slot slots_[2];
};

}  // namespace yul
