#include "market/model/hoga_worker.h"

#include <cstdio>

#include "market/model/hoga_paint_state.h"
#include "market/model/hoga_window_work.h"
#include "market/model/quote_notice.h"
#include "session/ascii_case.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/protocol.h"
#include "session/receive_budget.h"
#include "session/select_stock_message.h"
#include "session/window_messages.h"

namespace yul {
namespace {

constexpr std::int32_t kFirstReplayChart = 3;

std::u16string DecimalText(std::int32_t value) {
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, "%d", value);
  return std::u16string(buf, buf + n);
}

}  // namespace

CHogaWorker::CHogaWorker(CDataManager& dataManager, IMessagePoster& poster, const HogaTargets& targets,
                         WindowHandle view)
    : m_dm(dataManager),
      m_poster(poster),
      m_targets(targets),
      m_view(view),
      m_returner(dataManager.Recycler()),
      m_thread([this](std::stop_token stop) { Run(stop); }) {}

CHogaWorker::~CHogaWorker() {
  Stop();
  Drain();
}

// ---- The socket's side ----

void CHogaWorker::PushPacket(std::unique_ptr<Packet> packet) {
  if (!packet) return;
  if (m_stopped.load()) return;  // nobody would take it: freed here
  m_dm.Budget().Charge(ReceiveBudget::BytesOf(*packet));
  m_queue.Push(std::move(packet));
}

std::u16string CHogaWorker::GetCurrentCode() const {
  std::lock_guard lock(m_codeMutex);
  return m_publishedCode;
}

// ---- Stopping ----

void CHogaWorker::Stop() {
  m_stopped.store(true);
  if (m_thread.joinable()) {
    m_thread.request_stop();
    m_thread.join();
  }
}

void CHogaWorker::Drain() {
  if (m_thread.joinable()) return;  // still running: Stop first
  for (auto& packet : m_batch) {
    Unqueued(*packet);
    m_returner.Return(std::move(packet));
  }
  m_batch.clear();
  for (auto& packet : m_queue.Drain()) {
    Unqueued(*packet);
    m_returner.Return(std::move(packet));
  }
  m_returner.Flush();
}

void CHogaWorker::Unqueued(const Packet& packet) { m_dm.Budget().Release(ReceiveBudget::BytesOf(packet)); }

// ---- The thread ----

void CHogaWorker::Run(std::stop_token stop) {
  while (!stop.stop_requested()) {
    if (m_batch.empty()) {
      // Idle: what was spent goes back now rather than with a full batch.
      m_returner.Flush();
      if (!m_queue.WaitForItem(stop)) break;
      m_queue.DrainInto(m_batch);
      continue;
    }
    std::unique_ptr<Packet> packet = std::move(m_batch.front());
    m_batch.pop_front();
    // Released only once the packet's messages carry charges of their own,
    // so its bytes stay counted all the way to the windows.
    const std::size_t bytes = ReceiveBudget::BytesOf(*packet);
    ProcessPacket(std::move(packet));
    m_dm.Budget().Release(bytes);
    m_processed.fetch_add(1, std::memory_order_release);
  }
}

void CHogaWorker::ProcessPacket(std::unique_ptr<Packet> packet) {
  switch (packet->Gbn()) {
    case gbn::kStockSnapshot:
      OnSnapshot(*packet);
      break;
    case gbn::kRealTime: {
      // Only the worker writes m_code: a push of another stock is dropped
      // without the lock.
      if (packet->ViewValue(tag::STKCD) != m_code) break;
      const std::u16string_view kind = packet->ViewValue(tag::RES);
      if (kind == res::HOGA) {
        OnBookPush(*packet);
      } else if (kind == res::CPRC) {
        OnPricePush(*packet);
      }
      break;
    }
    case gbn::kMemo:
      OnMemo(*packet);
      break;
    case gbn::kMinuteHistory:
      HandOn(m_targets.m_pRatioView.load(), gbn::kMinuteHistory, std::move(packet));
      return;
    case gbn::kChartData: {
      const WindowHandle target = packet->GetIntValue(tag::CHART_ID) < kFirstReplayChart
                                      ? m_targets.m_pChartView.load()
                                      : m_replayWindow.load();
      HandOn(target, gbn::kChartData, std::move(packet));
      return;
    }
    default:
      break;
  }
  Spend(std::move(packet));
}

void CHogaWorker::OnSnapshot(const Packet& snapshot) {
  const std::u16string code = snapshot.GetValue(tag::SHCODE);
  // The dispatch mutex comes before m_lock: the master is copied first.
  std::optional<Packet> master = m_dm.CopyMasterEntry(code);
  const std::int32_t businessDate = m_dm.GetBusinessDate();
  const std::int64_t serverTime = m_dm.GetServerTime();
  {
    CCritSecLock lock(m_lock);
    m_code = code;
    {
      std::lock_guard published(m_codeMutex);
      m_publishedCode = code;
    }
    Queue(m_targets.m_pChartView.load(),
          WindowMessage(UM_PACKET_EVENT, static_cast<std::uintptr_t>(gbn::kStockSnapshot), static_cast<std::intptr_t>(m_view))
              .With(std::make_unique<std::u16string>(code)),
          hoga_work::TextBytes(code));
    m_today = DecimalText(businessDate);
    // A code the master lacks keeps the previous master and base price.
    const bool found = master.has_value();
    if (found) {
      m_masterCode = master->GetValue(tag::SHCODE);
      m_basePrice = master->GetIntValue(tag::KPRC);
      m_master = MasterEntryCopy(m_masterCode, std::move(master));
    }
    const RecordContext context{&m_master, businessDate, serverTime};

    m_quote.code = m_code;
    m_quote.ParseLine(snapshot.ViewValue(tag::CPKT), u'|', &m_master);
    m_book.SetMaster(KeptMaster());
    m_book.ApplySnapshot(snapshot, m_quote);

    // The recent trades below the current quote: only the lines the list
    // keeps (with the quote on top, the first kMaxTickRows - 1), however
    // many the snapshot brings.
    auto ticks = std::make_unique<hoga_work::HogaTickRows>();
    ticks->clearFirst = true;
    const std::u16string_view trades = snapshot.ViewValue(tag::CMAP);
    int row = 0;
    for (std::size_t pos = 0; pos < trades.size() && row < hoga_work::kMaxTickRows - 1;) {
      std::size_t end = trades.find(u'\n', pos);
      if (end == std::u16string_view::npos) end = trades.size();
      if (end > pos) {
        CPKT trade;
        trade.ParseLine(trades.substr(pos, end - pos), u'|', nullptr);
        ticks->rows.emplace_back(row++, std::move(trade));
      }
      pos = end + 1;
    }
    ticks->rows.emplace_back(0, m_quote);
    const std::size_t tickBytes = hoga_work::RowsBytes(*ticks);
    Queue(m_view, WindowMessage(hoga_work::kTickRows).With(std::move(ticks)), tickBytes);

    if (!m_pRecord) {
      m_pRecord = std::make_unique<CKJData>(snapshot, context);
    } else {
      m_pRecord->SHCODE = m_code;
      // Only this stock's own master names it: a kept master of the previous
      // stock would give the tile another stock's name.
      const Packet* kept = KeptMaster();
      m_pRecord->HNAME = kept != nullptr && m_masterCode == m_code ? kept->GetValue(tag::HNAME)
                                                                   : snapshot.GetValue(tag::HNAME);
      m_pRecord->Update(snapshot, context);
    }
    if (CTickSeries* series = m_pRecord->series.get()) series->CalcRange(series->WindowEnd(), series->WindowStart());
    Queue(m_view, WindowMessage(hoga_work::kBindTile));

    Packet quote(gbn::kRealTime);
    quote.AddValue(tag::DATA, snapshot.ViewValue(tag::CPKT));
    quote.AddIntValue(tag::BTOT, m_quote.totalBid);
    quote.AddIntValue(tag::STOT, m_quote.totalAsk);
    m_pRecord->UpdateQuote(quote, context);

    Queue(m_targets.m_pTopBar.load(), WindowMessage(UM_QUOTE_CHANGED, m_view, 0));
    Queue(m_tileWindow.load(), WindowMessage(UM_PACKET_EVENT, static_cast<std::uintptr_t>(gbn::kRealTime), 0));
    m_changes.AddEverything();
  }
  PostQueued();
  RequestRepaint();
}

void CHogaWorker::OnBookPush(const Packet& push) {
  {
    CCritSecLock lock(m_lock);
    m_changes |= m_book.ApplyPush(push, m_quote);
  }
  RequestRepaint();
  // The pane reads the view's book time and totals when it handles the
  // notice: one that still waits tells as much as every later one.
  const WindowHandle ratio = m_targets.m_pRatioView.load();
  if (ratio != kNoWindow) m_poster.Post(ratio, WindowMessage(UM_QUOTE_CHANGED, m_view, 0).Coalesced());
}

void CHogaWorker::OnPricePush(const Packet& push) {
  {
    CCritSecLock lock(m_lock);
    const std::int32_t high = m_quote.high;
    const std::int32_t low = m_quote.low;
    const std::int32_t totalBid = m_quote.totalBid;
    const std::int32_t totalAsk = m_quote.totalAsk;
    const bool lineRead = m_quote.ParsePacket(push, &m_master);
    m_changes.AddDayPrices();
    // The push replaces the totals, and the rows mark the day's high and
    // low: what shows them is repainted too.
    if (m_quote.totalBid != totalBid || m_quote.totalAsk != totalAsk) m_changes.AddFooter();
    if (m_quote.high != high || m_quote.low != low) m_changes.AddAllRows();

    auto tick = std::make_unique<hoga_work::HogaTickRows>();
    tick->rows.emplace_back(0, m_quote);
    const std::size_t tickBytes = hoga_work::RowsBytes(*tick);
    Queue(m_view, WindowMessage(hoga_work::kTickRows).With(std::move(tick)), tickBytes);
    // Every push's own quote, never merged: the charts count each one.
    auto notice = std::make_unique<QuoteNotice>();
    notice->quote = m_quote;
    notice->lineRead = lineRead;
    const std::size_t noticeBytes = hoga_work::QuoteBytes(notice->quote) + sizeof(QuoteNotice) - sizeof(CPKT);
    Queue(m_targets.m_pChartView.load(), WindowMessage(UM_QUOTE_CHANGED, m_view, 0).With(std::move(notice)),
          noticeBytes);
    Queue(m_targets.m_pTopBar.load(), WindowMessage(UM_QUOTE_CHANGED, m_view, 0));
    // Before the first snapshot there is no record to update.
    if (m_pRecord) {
      const RecordContext context{&m_master, m_dm.GetBusinessDate(), m_dm.GetServerTime()};
      m_pRecord->UpdateQuote(push, context);
    }
    Queue(m_tileWindow.load(), WindowMessage(UM_PACKET_EVENT, static_cast<std::uintptr_t>(gbn::kRealTime), 0));
  }
  PostQueued();
  RequestRepaint();
}

void CHogaWorker::OnMemo(const Packet& memo) {
  if (!EqualsIgnoringAsciiCase(memo.ViewValue(tag::SHCODE), m_code)) return;
  auto text = std::make_unique<std::u16string>(memo.GetValue(tag::DATA));
  const std::size_t bytes = hoga_work::TextBytes(*text);
  PostCharged(m_view, WindowMessage(hoga_work::kMemoText).With(std::move(text)), bytes);
}

void CHogaWorker::HandOn(WindowHandle target, std::int32_t code, std::unique_ptr<Packet> packet) {
  if (target == kNoWindow) {
    Spend(std::move(packet));
    return;
  }
  // A target that is gone refuses the post, and the packet goes with the
  // message.
  const std::size_t bytes = ReceiveBudget::BytesOf(*packet);
  PostCharged(target, WindowMessage(UM_PACKET_EVENT, static_cast<std::uintptr_t>(code), 0).With(std::move(packet)), bytes);
}

void CHogaWorker::PostCharged(WindowHandle target, WindowMessage message, std::size_t payloadBytes) {
  m_dm.Budget().ChargeMessage(message, payloadBytes);
  m_poster.Post(target, std::move(message));
}

void CHogaWorker::Spend(std::unique_ptr<Packet> packet) { m_returner.Return(std::move(packet)); }

void CHogaWorker::Queue(WindowHandle target, WindowMessage message, std::size_t payloadBytes) {
  if (target == kNoWindow) return;
  m_dm.Budget().ChargeMessage(message, payloadBytes);
  m_outbox.emplace_back(target, std::move(message));
}

void CHogaWorker::PostQueued() {
  for (auto& [target, message] : m_outbox) m_poster.Post(target, std::move(message));
  m_outbox.clear();
}

void CHogaWorker::RequestRepaint() { m_repaint.Request(m_poster, m_view); }

// ---- Readers ----

void CHogaWorker::CopyPaintState(HogaPaintState& state) const {
  CCritSecLock lock(m_lock);
  m_book.CopyTo(state);
  state.SetQuote(m_quote);
  state.SetMaster(KeptMaster());
  state.m_code = m_code;
  state.m_basePrice = m_basePrice;
  state.m_today = m_today;
}

HogaChanges CHogaWorker::TakeChanges() {
  CCritSecLock lock(m_lock);
  return m_changes.Take();
}

HogaQuoteCopy CHogaWorker::CopyQuote() const {
  HogaQuoteCopy copy;
  CCritSecLock lock(m_lock);
  copy.quote = m_quote;
  copy.code = m_code;
  copy.time.assign(m_book.m_time.Kept());
  return copy;
}

std::u16string CHogaWorker::CopyCode() const {
  CCritSecLock lock(m_lock);
  return m_code;
}

std::optional<WindowMessage> CHogaWorker::MakePlayerSelection() const {
  const std::u16string code = CopyCode();
  return MakeSelectStockMessage(m_dm, code);
}

CKJData* CHogaWorker::Record() const {
  CCritSecLock lock(m_lock);
  return m_pRecord.get();
}

void CHogaWorker::Read(const std::function<void()>& step) const {
  CCritSecLock lock(m_lock);
  step();
}

}  // namespace yul
