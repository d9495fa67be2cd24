/*
 * Routes the chart pane's window messages to two charts held in fixed slots. A new stock sets both
 * charts' codes and sends a request pair. A chart reply is matched to its slot by CHART_ID and
 * decoded within a size bound. Each read quote is folded into both charts, with a new request when
 * a chart reports stale candles. Every request goes out through Send, which tells the chart of it
 * with the connection number so the chart's reply wait can count it.
 */
#include "chart/model/chart_pane_model.h"

#include <memory>
#include <optional>
#include <string>

#include "chart/model/chart_request.h"
#include "market/model/quote_notice.h"
#include "session/cpkt.h"
#include "session/input_bounds.h"
#include "session/kj_socket.h"
#include "session/payload_decoder.h"
#include "session/protocol.h"
#include "session/window_messages.h"

namespace yul {

ChartPaneModel::ChartPaneModel(IPaneChart& first, IPaneChart& second) : slots_{{&first}, {&second}} {}

std::pair<Packet, Packet> ChartPaneModel::MakeRequestPair(std::u16string_view code, const IPaneChart& first,
                                                         const IPaneChart& second) {
  Packet a = MakeChartRequest(code, first.GetPeriod(), first.ChartId());
  // The second is the first changed: SetValue moves a tag to the end, so
  // the tags end up as STKCD, TM, CHART_ID, CNT again.
  Packet b = a;
  // For a short period the second request gains a CNT that the first lacked; a long period
  // overwrites 1200 with the second chart's own count.
  b.SetValue(tag::TM, second.GetPeriod());
  b.SetIntValue(tag::CHART_ID, second.ChartId());
  b.SetIntValue(tag::CNT, IsLongChartPeriod(second.GetPeriod()) ? kLongChartCount : kShortChartCount);
  return {std::move(a), std::move(b)};
}

// A linear search over the two slots; the first chart with a matching id wins.
ChartPaneModel::Slot* ChartPaneModel::SlotOf(std::int32_t chartId) {
  for (Slot& s : slots_) {
    if (s.chart->ChartId() == chartId) return &s;
  }
  return nullptr;
}

IPaneChart* ChartPaneModel::ChartFor(std::int32_t chartId) {
  Slot* s = SlotOf(chartId);
  return s != nullptr ? s->chart : nullptr;
}

bool ChartPaneModel::Send(CKJSocket* socket, const Packet& request, Slot& slot, bool pausing) {
  // A failed send is not reported to the chart, so no open request is recorded for it.
  if (socket == nullptr || socket->SendPacket(request) < 0) return false;
  slot.chart->OnRequestSent(request, socket->ConnectionNumber(), pausing);
  return true;
}

bool ChartPaneModel::OnMessage(WindowMessage& message, CKJSocket* socket, const IPayloadDecoder& decoder) {
  if (message.code == UM_QUOTE_CHANGED) {
    if (const QuoteNotice* notice = message.Peek<QuoteNotice>()) OnQuote(notice->quote, notice->lineRead, socket);
    // The message belongs to the pane even when it carries no notice.
    return true;
  }
  if (message.code != UM_PACKET_EVENT) return false;
  if (message.wParam == static_cast<std::uintptr_t>(gbn::kChartData)) {
    // Take moves ownership into the unique_ptr, which frees the packet when this block ends.
    if (const std::unique_ptr<Packet> reply = message.Take<Packet>()) OnChartReply(*reply, decoder);
    return true;
  }
  if (message.wParam == static_cast<std::uintptr_t>(gbn::kStockSnapshot)) {
    if (const std::unique_ptr<std::u16string> code = message.Take<std::u16string>()) OnNewStock(*code, socket);
    return true;
  }
  return false;
}

void ChartPaneModel::OnNewStock(std::u16string_view code, CKJSocket* socket) {
  // Codes change before the socket check, so both charts follow the stock even offline.
  for (Slot& s : slots_) s.chart->SetCode(code);
  if (socket == nullptr) return;
  const auto [first, second] = MakeRequestPair(code, *slots_[0].chart, *slots_[1].chart);
  // Both requests pause, so each chart holds its old candles until its own reply comes.
  Send(socket, first, slots_[0], true);
  Send(socket, second, slots_[1], true);
}

bool ChartPaneModel::OnChartReply(const Packet& reply, const IPayloadDecoder& decoder) {
  // An unknown CHART_ID returns false and leaves both charts untouched.
  Slot* s = SlotOf(reply.GetIntValue(tag::CHART_ID));
  if (s == nullptr) return false;
  // A reply past the bound is not shown, but it is the chart's answer all
  // the same.
  const std::optional<std::u16string> data = decoder.DecodeWithin(reply.ViewValue(tag::DATA), bounds::kMaxChartChars);
  if (!data) {
    bounds::NoteBeyond(bounds::Kind::kChart);
    // The CPKT line still reaches the chart, so its reply wait can match this reply to a request.
    s->chart->RefuseChartData(reply.ViewValue(tag::CPKT));
    return true;
  }
  s->chart->SetChartData(*data, reply.GetValue(tag::CPKT));
  return true;
}

void ChartPaneModel::OnQuote(const CPKT& quote, bool lineRead, CKJSocket* socket) {
  if (!lineRead) return;
  for (Slot& s : slots_) {
    IPaneChart& c = *s.chart;
    // The second argument, true, is passed unconditionally for every slot.
    c.UpdateQuote(quote, true);
    // A result of 0 means stale candles. The re-request does not pause, so one goes out on each
    // such quote until fresh data arrives.
    if (c.UpdateTick(1) == 0) {
      Send(socket, MakeChartRequest(c.GetCode(), c.GetPeriod(), c.ChartId(), OtherPeriodCount::k400), s, false);
    }
  }
}

}  // namespace yul
