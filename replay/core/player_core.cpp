#include "replay/core/player_core.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>

#include "platform/core/page_url.h"
#include "platform/core/text_number.h"
#include "replay/core/replay_chunk.h"
#include "replay/core/summary_lines.h"
#include "session/data_manager.h"
#include "session/input_bounds.h"
#include "session/kj_socket.h"
#include "session/payload_decoder.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "chart/model/chart_request.h"

namespace yul {

PlayerCore::PlayerCore(IEventLoop& loop, CDataManager& dataManager, const IPayloadDecoder& decoder, IHttpClient& http,
                       std::string webBase, IPlayerSurface& surface, DownloadSettings download)
    : m_pMaster(gbn::kLocal),
      m_loop(loop),
      m_dataManager(dataManager),
      m_decoder(decoder),
      m_surface(surface),
      m_webBase(std::move(webBase)),
      m_playback(*this, loop, dataManager, surface),
      m_reader(loop, decoder),
      m_download(http, loop, download) {}

PlayerCore::~PlayerCore() { Close(); }

WindowHandle PlayerCore::Attach() {
  const WindowHandle h = m_registration.Attach(m_loop, *this);
  m_hSelf.store(h);
  return h;
}

void PlayerCore::Close() {
  // The tick first: it reads the stores and feeds the book, and may post to
  // the handle given up below.
  m_playback.Stop();
  m_download.Stop();
  // A chunk being read is dropped with what waited for it.
  m_reader.Stop();
  m_reading = false;
  m_waiting.clear();
  m_book.Unbind();
  m_hSelf.store(kNoWindow);
  m_registration.Detach();
}

void PlayerCore::StartPlayback(std::chrono::nanoseconds period, ITickClock* clock) {
  m_playback.Start(period, clock);
}

std::string PlayerCore::DataPageUrl() const { return PageUrl(m_webBase, kReplayDataPage); }

// ---- Messages ----

void PlayerCore::OnMessage(WindowMessage& message) {
  if (m_headerRepaint.Take(message)) {
    m_surface.RepaintHeader();
    return;
  }
  if (message.code == ChunkReader::kReadMessage) {
    OnChunkRead(message);
    return;
  }
  if (m_reading) {
    m_waiting.push_back(Waiting{std::move(message)});
    return;
  }
  HandleMessage(message);
}

void PlayerCore::HandleMessage(WindowMessage& message) {
  switch (message.code) {
    case UM_SELECT_STOCK:
      SelectStock(message.Peek<Packet>());
      return;
    case UM_PLAY_SEEK:
      m_playback.OnSeekMessage(message);
      return;
    case UM_PACKET_EVENT: {
      std::unique_ptr<Packet> reply = message.Take<Packet>();
      if (!reply) return;
      switch (message.wParam) {
        case gbn::kReplayData: {
          const std::u16string_view type = reply->ViewValue(tag::TYPE);
          if (type == kReplayTypeDay) {
            OnSummaryReply(*reply);
          } else if (type == kReplayTypeBook) {
            OnChunkReply(std::move(reply), ChunkSource::kSession);
          }
          return;  // any other TYPE is only freed
        }
        case gbn::kChartData:
          OnChartReply(*reply);
          return;
        case gbn::kReplayMaster:
          OnMasterReply(*reply);
          return;
        default:
          return;
      }
    }
    case ReplayDownload::kProgressMessage:
      OnDownloadProgress(message);
      return;
    case ReplayDownload::kResultMessage:
      OnDownloadResult(message);
      return;
    default:
      return;
  }
}

void PlayerCore::OnTimer(std::uint32_t timerId) {
  if (m_reading) {
    Waiting w;
    w.timer = timerId;
    m_waiting.push_back(std::move(w));
    return;
  }
  HandleTimer(timerId);
}

void PlayerCore::HandleTimer(std::uint32_t timerId) { m_playback.Engine().OnTimer(static_cast<int>(timerId)); }

void PlayerCore::ForgetWaitingTick(std::uint32_t timerId) {
  std::erase_if(m_waiting, [timerId](const Waiting& w) { return w.timer == timerId; });
}

// ---- Requests ----

bool PlayerCore::Send(const Packet& request) {
  CKJSocket* socket = m_dataManager.GetSocket();
  if (socket == nullptr) return false;
  return socket->SendPacket(request) >= 0;
}

Packet PlayerCore::MakeSummaryRequest(std::u16string_view code, std::u16string_view market, std::u16string_view ymd) {
  Packet p(gbn::kReplayData);
  p.AddValue(tag::SHCODE, code);
  p.AddValue(tag::MARKET, market);
  p.AddValue(tag::YMD, ymd);
  p.AddValue(tag::HTIME, kReplaySummaryTime);
  p.AddValue(tag::TYPE, kReplayTypeDay);
  p.AddValue(tag::SOC, kReplaySummarySource);
  p.AddValue(tag::ZIP, kReplayUnzipped);
  return p;
}

Packet PlayerCore::MakeFirstChunkRequest(std::u16string_view code, std::u16string_view market,
                                         std::u16string_view ymd) {
  Packet p(gbn::kReplayData);
  p.AddValue(tag::SHCODE, code);
  p.AddValue(tag::MARKET, market);
  p.AddValue(tag::YMD, ymd);
  p.AddValue(tag::HTIME, kReplayFirstChunkTime);
  p.AddValue(tag::TYPE, kReplayTypeBook);
  p.AddValue(tag::ZIP, kReplayUnzipped);
  return p;
}

// ---- Choosing a stock or a day ----

void PlayerCore::ResetLoad() {
  // A download of the load being left would fill the stores cleared here:
  // it is dropped, and the next load starts its own.
  if (m_download.IsActive()) {
    m_download.Cancel();
    m_surface.ShowLoadPanel(false);
    m_surface.EnablePlayer(true);
  }
  CCritSecLock lock(m_cs);
  // Nothing plays, no follow-up is asked for, and chunks over the session
  // wait for this load's summary.
  m_playback.Engine().BeginLoad();
  m_book.ClearBook();
  m_book.ClearTicks();
}

void PlayerCore::SelectStock(const Packet* master) {
  ResetLoad();
  if (master == nullptr) {
    // The day chosen in the control bar: stock, slider, clock and charts stay.
    if (m_dataManager.GetSocket() == nullptr) return;
    Send(MakeSummaryRequest(m_strCode, m_strMarket, m_surface.GetYmd()));
    return;
  }
  const std::u16string code(master->ViewValue(tag::SHCODE));
  const std::u16string market(master->ViewValue(tag::MARKET));
  m_surface.ShowStock(code, master->ViewValue(tag::HNAME));
  m_surface.ResetDay();
  {
    CCritSecLock lock(m_cs);
    m_play.m_nClock.store(0);
  }
  if (m_dataManager.GetSocket() == nullptr) return;  // the previous code and market stay
  Send(MakeSummaryRequest(code, market, m_surface.GetYmd()));
  m_strCode = code;
  m_strMarket = market;
  m_book.SetCode(m_strCode);
  m_surface.SetChartCode(m_strCode);
  SendChartRequest(kUpperChartId, OtherPeriodCount::kNone);
  SendChartRequest(kLowerChartId, OtherPeriodCount::k400);
}

void PlayerCore::SendChartRequest(std::int32_t chartId, OtherPeriodCount other) {
  const Packet request = MakeChartRequest(m_strCode, m_surface.ChartPeriod(chartId), chartId, other);
  CKJSocket* socket = m_dataManager.GetSocket();
  if (socket == nullptr || socket->SendPacket(request) < 0) return;
  // The chart waits for this reply as for its own period's: the replies
  // of the stock before are not taken for this one's.
  m_surface.ChartRequestSent(chartId, request, socket->ConnectionNumber());
}

// ---- Replies ----

void PlayerCore::OnSummaryReply(const Packet& reply) {
  // A late summary of a stock or day since left would clear this load's
  // stores and download its own day into them: only the current load's
  // counts. A reply without a day is judged by its code.
  const std::u16string ymd = m_surface.GetYmd();
  const std::u16string_view replyYmd = reply.ViewValue(tag::YMD);
  if (reply.ViewValue(tag::SHCODE) != m_strCode || (!replyYmd.empty() && replyYmd != ymd)) return;
  {
    CCritSecLock lock(m_cs);
    m_playback.Engine().ClearStores();
    m_summary.clear();
  }
  // Chunks over the session count again once this load's summary is in.
  m_playback.Engine().SummaryHandled();
  m_surface.SetMemoText(reply.ViewValue(tag::SOC));
  m_book.ClearBook();

  std::vector<YUL> points;
  ReadSummaryLines(ReplayValue(reply, tag::DATA, m_decoder), points);
  {
    CCritSecLock lock(m_cs);
    m_summary.assign(std::make_move_iterator(points.begin()), std::make_move_iterator(points.end()));
  }
  m_surface.SummaryChanged();

  m_book.SetDate(ymd);
  // The master of the stock list is today's: it stands for the day only
  // when the day is the business date.
  if (ToInt32(ymd) == m_dataManager.GetBusinessDate()) {
    if (std::optional<Packet> entry = m_dataManager.CopyMasterEntry(m_strCode)) {
      CCritSecLock lock(m_cs);
      m_pMaster.SetText(entry->GetText());
      m_book.SetMaster(&m_pMaster);
    }
  }
  StartDownload(MakeFirstChunkRequest(reply.ViewValue(tag::SHCODE), reply.ViewValue(tag::MARKET), ymd));
}

void PlayerCore::StartDownload(const Packet& request) {
  m_surface.ShowProgress(0, 0);
  m_surface.ShowLoadPanel(true);
  m_surface.EnablePlayer(false);
  m_download.Start(request, DataPageUrl(), Handle());
}

void PlayerCore::OnDownloadProgress(const WindowMessage& message) {
  if (!m_download.IsCurrent(message.wParam)) return;
  m_download.TakeProgress();
  const DownloadProgress p = m_download.LatestProgress();
  m_surface.ShowProgress(p.total, p.done);
}

void PlayerCore::OnDownloadResult(WindowMessage& message) {
  std::unique_ptr<DownloadResult> result = message.Take<DownloadResult>();
  if (!result || !m_download.IsCurrent(result->number)) return;  // an abandoned load's
  m_download.Cancel();  // it is over: nothing of it counts any more
  m_surface.ShowProgress(-1, 0);
  if (!result->packet) {
    m_surface.ShowLoadPanel(false);
    m_surface.EnablePlayer(true);
    return;
  }
  OnChunkReply(std::move(result->packet), ChunkSource::kDownload);
}

bool PlayerCore::StoreChunk(ReplayChunk&& chunk) {
  CCritSecLock lock(m_cs);
  if (m_records.size() + chunk.records.size() > bounds::kMaxDayRecords ||
      m_ticks.size() + chunk.ticks.size() > bounds::kMaxDayTicks ||
      m_storedBytes + chunk.bytes > bounds::kMaxDayBytes) {
    bounds::NoteBeyond(bounds::Kind::kDay);
    return false;
  }
  m_storedBytes += chunk.bytes;
  m_records.insert(m_records.end(), std::make_move_iterator(chunk.records.begin()),
                   std::make_move_iterator(chunk.records.end()));
  m_ticks.insert(m_ticks.end(), std::make_move_iterator(chunk.ticks.begin()),
                 std::make_move_iterator(chunk.ticks.end()));
  return true;
}

void PlayerCore::OnChunkReply(std::unique_ptr<Packet> reply, ChunkSource source) {
  if (!reply || !m_registration.IsAttached()) return;  // no read could come back
  if (m_reading) {
    Waiting w;
    w.chunk = std::move(reply);
    w.source = source;
    m_waiting.push_back(std::move(w));
    return;
  }
  m_reading = true;
  m_readNumber = m_reader.Start(std::move(reply), source, Handle());
}

void PlayerCore::OnChunkRead(WindowMessage& message) {
  std::unique_ptr<ChunkRead> read = message.Take<ChunkRead>();
  if (!read || !m_reading || read->number != m_readNumber) return;
  m_reading = false;
  StoreReadChunk(std::move(read->chunk), read->source);
  HandleWaiting();
}

void PlayerCore::HandleWaiting() {
  while (!m_reading && !m_waiting.empty()) {
    Waiting w = std::move(m_waiting.front());
    m_waiting.pop_front();
    if (w.chunk) {
      OnChunkReply(std::move(w.chunk), w.source);
    } else if (w.timer) {
      HandleTimer(*w.timer);
    } else {
      HandleMessage(w.message);
    }
  }
}

void PlayerCore::StoreReadChunk(ReplayChunk&& chunk, ChunkSource source) {
  const std::int32_t lines = chunk.lines;
  const std::int32_t ix = chunk.ix;
  CPlayEngine& engine = m_playback.Engine();
  // Past its bounds a chunk is not stored: the stores stay as they are and
  // no follow-up is asked for; a refused first chunk ends its load panel as
  // a failed download does.
  auto refused = [&] {
    if (source == ChunkSource::kDownload) {
      m_surface.ShowLoadPanel(false);
      m_surface.EnablePlayer(true);
    }
  };
  if (chunk.refused) return refused();
  // A chunk asked for before a stock or day choice, or an IX 1 before a
  // clearing seek's own IX 0, belongs to stores that are gone.
  if (engine.PrepareChunk(ix, source == ChunkSource::kDownload) == CPlayEngine::ChunkAction::kDrop) return;
  // A follow-up continues the stores: it must bring a record later than
  // the last one held, or the chain ends with it.
  bool advanced = true;
  if (ix != 0) {
    CCritSecLock lock(m_cs);
    if (!m_records.empty()) {
      const std::int32_t last = m_records.back().time;
      advanced = std::any_of(chunk.records.begin(), chunk.records.end(),
                             [last](const HOGAPLAY& r) { return r.time > last; });
    }
  }
  if (!StoreChunk(std::move(chunk))) return refused();
  // Follow-up timer, the start-of-day seek or the clock; then playable.
  engine.ChunkStored(ix, lines, m_surface.IsLoadPanelShown(), advanced);
  m_surface.EnablePlayer(true);
  m_surface.ShowLoadPanel(false);
}

void PlayerCore::OnChartReply(const Packet& reply) {
  // A reply for neither chart is only freed: no decode, no pause.
  const std::int32_t id = reply.GetIntValue(tag::CHART_ID);
  if (id != kUpperChartId && id != kLowerChartId) return;
  const std::optional<std::u16string> data = m_decoder.DecodeWithin(reply.ViewValue(tag::DATA), bounds::kMaxChartChars);
  const std::u16string_view quoteLine = reply.ViewValue(tag::CPKT);
  if (!data) {
    // Not shown, but the chart's answer all the same: it counts it, and
    // keeps no candles of a stock or period it no longer shows.
    bounds::NoteBeyond(bounds::Kind::kChart);
    m_surface.RefuseChartData(id, quoteLine);
    return;
  }
  std::this_thread::sleep_for(kChartPause);
  m_surface.SetChartData(id, *data, quoteLine);
}

void PlayerCore::OnMasterReply(const Packet& reply) {
  // A master of another stock (an abandoned load's) would give this one its
  // base price, units and previous volume.
  if (reply.ViewValue(tag::SHCODE) != m_strCode) return;
  CCritSecLock lock(m_cs);
  m_pMaster.SetText(reply.GetText());
  m_book.SetMaster(&m_pMaster);
}

// ---- The quote header ----

PlayerCore::HeaderQuote PlayerCore::CopyHeaderQuote() const {
  CCritSecLock lock(m_cs);
  HeaderQuote h;
  h.quote = m_quote;
  // The master kept from the stock before gives this one no previous-day
  // volume: the ratio stays blank until this stock's master is in.
  if (m_pMaster.ViewValue(tag::SHCODE) == m_strCode) h.previousVolume = m_pMaster.GetIntValue(tag::JNILVOL);
  return h;
}

void PlayerCore::RequestHeaderRepaint() {
  const WindowHandle self = m_hSelf.load();
  if (self != kNoWindow) m_headerRepaint.Request(m_loop, self);
}

}  // namespace yul
