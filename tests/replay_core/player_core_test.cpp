// The player's rules over a headless loop: choosing a stock or a day, the
// requests on the session's socket, the replies, and the day's download.

#include "replay/core/player_core.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "chart/model/chart_request.h"
#include "chart/model/chart_window_model.h"
#include "market/model/hoga_paint_state.h"
#include "platform/core/headless_loop.h"
#include "platform/core/text.h"
#include "replay_core/replay_fixture.h"
#include "session/cpkt_lines.h"
#include "session/data_manager.h"
#include "session/input_bounds.h"
#include "session/kj_socket.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "session/wire_test_support.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
constexpr auto kLimit = 10s;

// What the player did to its windows, in order; the charts' calls also go
// to two chart models as the player's charts take them.
class SurfaceRecorder final : public IPlayerSurface {
 public:
  SurfaceRecorder() { lowerChart.SetPeriod(u"m1"); }
  void ShowStock(std::u16string_view code, std::u16string_view name) override {
    Log("stock " + Utf16ToUtf8(code) + " " + Utf16ToUtf8(name));
  }
  void ResetDay() override { Log("reset day"); }
  std::u16string GetYmd() const override { return ymd; }
  void SummaryChanged() override { Log("summary"); }
  void SetMemoText(std::u16string_view text) override { Log("memo " + Utf16ToUtf8(text)); }
  void SetChartCode(std::u16string_view code) override {
    chartCode.assign(code);
    Log("chart code " + Utf16ToUtf8(code));
  }
  std::u16string ChartPeriod(std::int32_t chartId) const override { return chartId == 3 ? upper : lower; }
  void ChartRequestSent(std::int32_t chartId, const Packet& request, std::uint64_t connection) override {
    Chart(chartId).OnRequestSent(request, connection, true, {});
  }
  void SetChartData(std::int32_t chartId, std::u16string_view data, std::u16string_view line) override {
    Log("chart " + std::to_string(chartId) + " " + Utf16ToUtf8(data) + " " + Utf16ToUtf8(line));
    Chart(chartId).SetChartData(data, line, chartCode, {});
  }
  void RefuseChartData(std::int32_t chartId, std::u16string_view line) override {
    Log("refused " + std::to_string(chartId) + " " + Utf16ToUtf8(line));
    Chart(chartId).RefuseChartData(line, chartCode, {});
  }
  void ShowLoadPanel(bool show) override {
    panelShown = show;
    Log(show ? "panel shown" : "panel hidden");
  }
  bool IsLoadPanelShown() const override { return panelShown; }
  void ShowProgress(std::int32_t total, std::int32_t done) override {
    Log("progress " + std::to_string(total) + " " + std::to_string(done));
  }
  void EnablePlayer(bool enable) override {
    enabled = enable;
    Log(enable ? "enabled" : "disabled");
  }
  void RepaintHeader() override { Log("header"); }

  bool Has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
  void Log(std::string s) { log.push_back(std::move(s)); }

  ChartWindowModel& Chart(std::int32_t chartId) { return chartId == 3 ? upperChart : lowerChart; }

  std::vector<std::string> log;
  std::u16string chartCode = u"000000";
  ChartWindowModel upperChart;
  ChartWindowModel lowerChart;
  std::u16string ymd = u"20240104";
  std::u16string upper = u"D";
  std::u16string lower = u"m1";
  bool panelShown = false;
  bool enabled = true;
};

// An HTTP client whose replies the test lets go one at a time; it sees the
// caller's cancel as a transfer that waits does.
class HeldHttp final : public IHttpClient {
 public:
  HttpResult Request(const HttpRequest& request) override {
    std::unique_lock lock(mu_);
    requests.push_back(request);
    const std::size_t mine = requests.size();
    for (;;) {
      if (released_ >= mine) break;
      lock.unlock();
      const bool go_on = !request.progress || request.progress(0, -1);
      lock.lock();
      if (!go_on) {
        HttpResult r;
        r.error = HttpError::kCancelled;
        return r;
      }
      cv_.wait_for(lock, 5ms);
    }
    return reply;
  }
  HttpResult Download(const HttpRequest&, int) override { return {}; }
  void Release() {
    std::lock_guard lock(mu_);
    ++released_;
    cv_.notify_all();
  }
  std::size_t Count() {
    std::lock_guard lock(mu_);
    return requests.size();
  }
  HttpRequest At(std::size_t i) {
    std::lock_guard lock(mu_);
    return requests.at(i);
  }

  HttpResult reply;  // set before releasing

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  std::vector<HttpRequest> requests;
  std::size_t released_ = 0;
};

std::u16string ChunkText(int records, int ix = 0) {
  std::u16string data;
  for (int i = 0; i < records; ++i) {
    data += u"0^" + IntToText(80000 + i * 5) + u"^0^c^10050^0^10000^0^080000|10050|5|0\r\n";
  }
  test::QuoteFields q;
  q.time = 90000;
  return u"<PKT><GBN>3001</GBN><TYPE>HOGA</TYPE><IX>" + IntToText(ix) + u"</IX><ZIP>NO</ZIP><DATA>" + data +
         u"</DATA><CDATA>" +
         q.Line(u'^') + u"\r\n" + q.Line(u'^') + u"</CDATA></PKT>";
}

// A chunk with records and ticks at the given HHMMSS times.
std::u16string Chunk(const std::vector<int>& records, const std::vector<int>& ticks, int ix) {
  std::u16string data, cdata;
  for (int t : records) data += u"0^" + IntToText(t) + u"^0^c^10050^0^10000^0^" + IntToText(t) + u"|10050|5|0\r\n";
  for (int t : ticks) {
    test::QuoteFields q;
    q.time = t;
    q.price = 10000 + t % 100;
    cdata += q.Line(u'^') + u"\r\n";
  }
  return u"<PKT><GBN>3001</GBN><TYPE>HOGA</TYPE><IX>" + IntToText(ix) + u"</IX><ZIP>NO</ZIP><DATA>" + data +
         u"</DATA><CDATA>" + cdata + u"</CDATA></PKT>";
}

std::vector<int> Every(int from, int count, int step) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) {
    const int secs = from / 10000 * 3600 + from / 100 % 100 * 60 + from % 100 + i * step;
    out.push_back(secs / 3600 * 10000 + secs / 60 % 60 * 100 + secs % 60);
  }
  return out;
}

class PlayerCoreTest : public ::testing::Test {
 protected:
  PlayerCoreTest() : dm_(dir_.path()) {
    dm_.SetBusinessDate(20240105);
    master_ = test::FixtureMaster();
    code_ = master_.GetValue(tag::SHCODE);
    core_ = std::make_unique<PlayerCore>(loop_, dm_, decoder_, http_, "http://127.0.0.1:1/web", surface_);
    core_->Attach();
  }
  ~PlayerCoreTest() override {
    core_.reset();
    dm_.SetSocket(nullptr);
    socket_.reset();
    if (server_ >= 0) ::close(server_);
  }

  void Connect() {
    socket_ = std::make_unique<CKJSocket>(loop_, dm_, u"tester");
    ASSERT_EQ(socket_->ConnectServer(u"127.0.0.1", listener_.port()), 0);
    server_ = listener_.Accept();
    ASSERT_GE(server_, 0);
    ASSERT_TRUE(loop_.RunUntil([&] { return socket_->IsConnected(); }, kLimit));
    test::ReadUntilNul(server_);  // the opening packet
    dm_.SetSocket(socket_.get());
  }
  // The next request the server receives, as text.
  std::u16string Sent() {
    loop_.RunOnce(0ms);
    std::string raw = test::ReadUntilNul(server_);
    if (!raw.empty() && raw.back() == '\0') raw.pop_back();
    return Utf8ToUtf16(raw);
  }
  // A chunk is read off the loop's thread: the loop runs until it is stored
  // and what waited for it was handled.
  void Settle() { ASSERT_TRUE(loop_.RunUntil([&] { return !core_->ReadingChunk(); }, kLimit)); }
  void Deliver(std::int32_t code, const std::u16string& text) {
    WindowMessage m = WindowMessage(UM_PACKET_EVENT, static_cast<std::uintptr_t>(code))
                          .With(std::make_unique<Packet>(text));
    core_->OnMessage(m);
    Settle();
  }
  void ChunkReply(const std::u16string& text, ChunkSource source) {
    core_->OnChunkReply(std::make_unique<Packet>(text), source);
    Settle();
  }
  void Seek(std::intptr_t hhmmss) {
    WindowMessage m(UM_PLAY_SEEK, static_cast<std::uintptr_t>(hhmmss));
    core_->OnMessage(m);
  }
  // The day's first chunk as the download hands it over (the panel shown),
  // and the player's own seek it posts.
  void Download(const std::u16string& chunk) {
    surface_.panelShown = true;
    ChunkReply(chunk, ChunkSource::kDownload);
    loop_.RunUntil([] { return false; }, 20ms);
  }
  CPlayEngine& Engine() { return core_->Playback().Engine(); }
  void Select(const Packet* master) {
    WindowMessage m(UM_SELECT_STOCK);
    if (master != nullptr) m.Attach(std::make_unique<Packet>(*master));
    core_->OnMessage(m);
  }
  void AddMasterEntry(const Packet& entry) {
    CMyLock lock(dm_.DispatchMutex());
    dm_.StockMasterLocked()[std::u16string(entry.ViewValue(tag::SHCODE))] = std::make_unique<Packet>(entry);
  }
  std::u16string SummaryReply(std::u16string_view ymd = u"20240104") const {
    return u"<PKT><GBN>3001</GBN><SHCODE>" + code_ + u"</SHCODE><MARKET>1</MARKET><YMD>" + std::u16string(ymd) +
           u"</YMD><TYPE>TOT</TYPE><SOC>복기 메모</SOC><ZIP>NO</ZIP><DATA>20240104083000^300^100\r\n"
           u"20240104083100^100^300</DATA></PKT>";
  }
  std::size_t Records() const {
    CCritSecLock lock(core_->m_cs);
    return core_->m_records.size();
  }
  std::size_t Ticks() const {
    CCritSecLock lock(core_->m_cs);
    return core_->m_ticks.size();
  }
  bool WaitFor(const std::string& entry) {
    return loop_.RunUntil([&] { return surface_.Has(entry); }, kLimit);
  }

  test::ScratchFolder dir_;
  CDataManager dm_;
  HeadlessLoop loop_;
  test::IdentityDecoder decoder_;
  HeldHttp http_;
  SurfaceRecorder surface_;
  test::Listener listener_;
  std::unique_ptr<CKJSocket> socket_;
  int server_ = -1;
  Packet master_{0};
  std::u16string code_;
  std::unique_ptr<PlayerCore> core_;
};

TEST_F(PlayerCoreTest, ChoosingAStockResetsAndSendsTheThreeRequests) {
  Connect();
  {
    CCritSecLock lock(core_->m_cs);
    core_->m_records.emplace_back();
    core_->m_nBookIndex = 5;
    core_->m_play.m_nClock.store(36000000);
  }
  Select(&master_);
  EXPECT_EQ(core_->m_bLoaded.load(), 0);
  EXPECT_EQ(Records(), 0u);
  EXPECT_EQ(core_->m_nBookIndex, 0);
  EXPECT_EQ(core_->m_play.m_nClock.load(), 0);
  EXPECT_TRUE(surface_.Has("stock 496677 셀트에너지"));
  EXPECT_TRUE(surface_.Has("reset day"));
  EXPECT_TRUE(surface_.Has("chart code 496677"));
  EXPECT_EQ(core_->m_strCode, code_);
  EXPECT_EQ(core_->m_strMarket, u"1");
  EXPECT_EQ(core_->m_book.Code(), code_);
  EXPECT_EQ(Sent(), u"<PKT><GBN>3001</GBN><SHCODE>496677</SHCODE><MARKET>1</MARKET><YMD>20240104</YMD><HTIME>0</HTIME>"
                    u"<TYPE>TOT</TYPE><SOC>1</SOC><ZIP>NO</ZIP></PKT>");
  EXPECT_EQ(Sent(), u"<PKT><GBN>3011</GBN><STKCD>496677</STKCD><TM>D</TM><CHART_ID>3</CHART_ID><CNT>1200</CNT></PKT>");
  EXPECT_EQ(Sent(), u"<PKT><GBN>3011</GBN><STKCD>496677</STKCD><TM>m1</TM><CHART_ID>4</CHART_ID><CNT>1200</CNT></PKT>");

  // Other periods: the upper chart asks without a count, the lower for 400.
  surface_.upper = u"J";
  surface_.lower = u"m5";
  Select(&master_);
  Sent();
  EXPECT_EQ(Sent(), u"<PKT><GBN>3011</GBN><STKCD>496677</STKCD><TM>J</TM><CHART_ID>3</CHART_ID></PKT>");
  EXPECT_EQ(Sent(), u"<PKT><GBN>3011</GBN><STKCD>496677</STKCD><TM>m5</TM><CHART_ID>4</CHART_ID><CNT>400</CNT></PKT>");
}

TEST_F(PlayerCoreTest, WithoutASocketOnlyTheResetAndTheBoxes) {
  Select(&master_);
  EXPECT_TRUE(surface_.Has("stock 496677 셀트에너지"));
  EXPECT_TRUE(surface_.Has("reset day"));
  EXPECT_FALSE(surface_.Has("chart code 496677"));
  EXPECT_EQ(core_->m_strCode, u"000000");  // the previous code and market stay
  EXPECT_EQ(core_->m_strMarket, u"1");
  EXPECT_EQ(core_->m_bLoaded.load(), 0);
  Select(nullptr);  // nor a day reload
  EXPECT_EQ(http_.Count(), 0u);
}

TEST_F(PlayerCoreTest, ADayReloadKeepsStockSliderClockAndCharts) {
  Connect();
  Select(&master_);
  for (int i = 0; i < 3; ++i) Sent();
  surface_.log.clear();
  core_->m_play.m_nClock.store(32400000);
  surface_.ymd = u"20240103";
  Select(nullptr);
  EXPECT_EQ(core_->m_bLoaded.load(), 0);
  EXPECT_EQ(core_->m_play.m_nClock.load(), 32400000);
  EXPECT_FALSE(surface_.Has("reset day"));
  EXPECT_EQ(Sent(), u"<PKT><GBN>3001</GBN><SHCODE>496677</SHCODE><MARKET>1</MARKET><YMD>20240103</YMD><HTIME>0</HTIME>"
                    u"<TYPE>TOT</TYPE><SOC>1</SOC><ZIP>NO</ZIP></PKT>");
  // No chart request follows: the next thing the server sees is ours.
  socket_->SendPacket(Packet(7));
  EXPECT_EQ(Sent(), u"<PKT><GBN>7</GBN></PKT>");
}

TEST_F(PlayerCoreTest, TheSummaryReplyAndTheDaysDownload) {
  Connect();
  Select(&master_);
  AddMasterEntry(master_);
  Deliver(gbn::kReplayData, SummaryReply());
  // The memo, the strip, and no master for a day other than the business date.
  EXPECT_TRUE(surface_.Has("memo 복기 메모"));
  EXPECT_TRUE(surface_.Has("summary"));
  ASSERT_EQ(core_->m_summary.size(), 2u);
  EXPECT_EQ(core_->m_summary[1].time, 83100);
  EXPECT_EQ(core_->m_book.Date(), u"20240104");
  {
    CCritSecLock lock(core_->m_cs);
    EXPECT_EQ(core_->m_pMaster.GetText(), u"<PKT><GBN>0</GBN></PKT>");
  }
  // The download started behind the panel, the player disabled.
  EXPECT_TRUE(surface_.panelShown);
  EXPECT_FALSE(surface_.enabled);
  EXPECT_TRUE(surface_.Has("progress 0 0"));
  ASSERT_TRUE(loop_.RunUntil([&] { return http_.Count() == 1; }, kLimit));
  const HttpRequest r = http_.At(0);
  EXPECT_EQ(r.url, "http://127.0.0.1:1/web/kj2_hoga_data.aspx");
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.body, "shcode=496677&market=1&ymd=20240104&htime=080000");
  EXPECT_EQ(r.headers, std::vector<std::string>{"Content-Type: application/x-www-form-urlencoded"});
  EXPECT_EQ(r.maxReplySize, std::size_t{64} << 20);
  EXPECT_GT(r.lowSpeedLimit, 0);

  http_.reply.status = 200;
  http_.reply.body = Utf16ToUtf8(ChunkText(12));
  http_.Release();
  ASSERT_TRUE(WaitFor("panel hidden"));
  EXPECT_TRUE(surface_.Has("progress -1 0"));
  EXPECT_EQ(Records(), 12u);
  EXPECT_EQ(Ticks(), 2u);
  EXPECT_EQ(core_->m_bLoaded.load(), 1);
  EXPECT_TRUE(surface_.enabled);
}

TEST_F(PlayerCoreTest, TheMasterOnlyForTheBusinessDateAndAKnownCode) {
  Connect();
  Select(&master_);
  // The business date, but the code is not in the master.
  Deliver(gbn::kReplayData, SummaryReply(u"20240105"));
  surface_.ymd = u"20240105";
  Deliver(gbn::kReplayData, SummaryReply(u"20240105"));
  {
    CCritSecLock lock(core_->m_cs);
    EXPECT_EQ(core_->m_pMaster.Gbn(), 0);
  }
  AddMasterEntry(master_);
  Deliver(gbn::kReplayData, SummaryReply(u"20240105"));
  {
    CCritSecLock lock(core_->m_cs);
    EXPECT_EQ(core_->m_pMaster.GetText(), master_.GetText());
  }
  HogaPaintState s;
  core_->m_book.CopyTo(s);
  EXPECT_EQ(s.masterCode, code_);
  EXPECT_EQ(s.m_basePrice, master_.GetIntValue(tag::KPRC));
  EXPECT_EQ(core_->CopyHeaderQuote().previousVolume, master_.GetIntValue(tag::JNILVOL));
}

TEST_F(PlayerCoreTest, AMasterReplyOfTheCurrentStockOnly) {
  Connect();
  Select(&master_);
  std::u16string other = master_.GetText();
  other.replace(other.find(code_), code_.size(), u"000660");
  other.replace(other.find(u"<GBN>3002"), 9, u"<GBN>3018");
  Deliver(gbn::kReplayMaster, other);
  {
    CCritSecLock lock(core_->m_cs);
    EXPECT_EQ(core_->m_pMaster.Gbn(), 0);
  }
  HogaPaintState s;
  core_->m_book.CopyTo(s);
  EXPECT_FALSE(s.hasMaster);

  std::u16string mine = master_.GetText();
  mine.replace(mine.find(u"<GBN>3002"), 9, u"<GBN>3018");
  mine.replace(mine.find(u"</PKT>"), 6, u"<NOTE>100%</NOTE></PKT>");
  Deliver(gbn::kReplayMaster, mine);
  {
    CCritSecLock lock(core_->m_cs);
    EXPECT_EQ(core_->m_pMaster.Gbn(), 3018);
    EXPECT_EQ(core_->m_pMaster.GetValue(u"NOTE"), u"100％");
  }
  core_->m_book.CopyTo(s);
  EXPECT_EQ(s.masterCode, code_);
}

// Stock B's master entry, made from A's: another code, name and previous
// day's volume.
Packet OtherMaster(const Packet& a, std::u16string_view code, std::int32_t previousVolume) {
  Packet b(a.GetText());
  b.SetValue(tag::SHCODE, code);
  b.SetValue(tag::HNAME, u"다른종목");
  b.SetIntValue(tag::JNILVOL, previousVolume);
  return b;
}

TEST_F(PlayerCoreTest, ALateSummaryOfTheStockJustLeftIsDropped) {
  Connect();
  const Packet b = OtherMaster(master_, u"000660", 1000);
  Select(&master_);
  Select(&b);  // A then B quickly; A's summary comes after B's choice
  surface_.log.clear();
  Deliver(gbn::kReplayData, SummaryReply());
  // B's code on another day, as a day reload's left behind would be.
  std::u16string otherDay = SummaryReply();
  otherDay.replace(otherDay.find(code_), code_.size(), u"000660");
  otherDay.replace(otherDay.find(u"<YMD>20240104"), 13, u"<YMD>20240103");
  Deliver(gbn::kReplayData, otherDay);
  loop_.RunUntil([] { return false; }, 50ms);
  EXPECT_EQ(http_.Count(), 0u);
  EXPECT_TRUE(surface_.log.empty());
  EXPECT_TRUE(core_->m_summary.empty());
  EXPECT_EQ(core_->m_strCode, u"000660");

  // B's own summary asks for B's day.
  std::u16string mine = SummaryReply();
  mine.replace(mine.find(code_), code_.size(), u"000660");
  Deliver(gbn::kReplayData, mine);
  ASSERT_TRUE(loop_.RunUntil([&] { return http_.Count() == 1; }, kLimit));
  EXPECT_EQ(http_.At(0).body, "shcode=000660&market=1&ymd=20240104&htime=080000");
  EXPECT_EQ(core_->m_summary.size(), 2u);
  http_.reply.status = 200;
  http_.reply.body = Utf16ToUtf8(ChunkText(12));
  http_.Release();
  ASSERT_TRUE(loop_.RunUntil([&] { return Records() == 12u; }, kLimit));
}

TEST_F(PlayerCoreTest, OnAPastDayTheVolumeRatioWaitsForTheNewStocksMaster) {
  Connect();
  const Packet b = OtherMaster(master_, u"000660", 1000);
  const auto masterReply = [](const Packet& entry) {
    std::u16string text = entry.GetText();
    text.replace(text.find(u"<GBN>3002"), 9, u"<GBN>3018");
    return text;
  };
  Select(&master_);
  Deliver(gbn::kReplayMaster, masterReply(master_));
  ASSERT_EQ(core_->CopyHeaderQuote().previousVolume, 4941074);
  // B on a day that is not the business date: A's kept master gives B no
  // ratio, neither before nor after B's summary.
  Select(&b);
  EXPECT_EQ(core_->CopyHeaderQuote().previousVolume, 0);
  std::u16string summary = SummaryReply();
  summary.replace(summary.find(code_), code_.size(), u"000660");
  Deliver(gbn::kReplayData, summary);
  EXPECT_EQ(core_->CopyHeaderQuote().previousVolume, 0);
  Deliver(gbn::kReplayMaster, masterReply(b));
  EXPECT_EQ(core_->CopyHeaderQuote().previousVolume, 1000);
}

TEST_F(PlayerCoreTest, AFailedDownloadLeavesNothingToPlay) {
  Connect();
  Select(&master_);
  Deliver(gbn::kReplayData, SummaryReply());
  ASSERT_TRUE(loop_.RunUntil([&] { return http_.Count() == 1; }, kLimit));
  std::size_t requests = 1;
  for (const HttpResult& failure : {HttpResult{HttpError::kNone, 404, "gone"}, HttpResult{HttpError::kTransport, 200, "part"}}) {
    surface_.log.clear();
    http_.reply = failure;
    http_.Release();
    ASSERT_TRUE(WaitFor("panel hidden"));
    EXPECT_TRUE(surface_.enabled);
    EXPECT_EQ(core_->m_bLoaded.load(), 0);
    EXPECT_EQ(Records(), 0u);
    // The next summary asks for the day again.
    Deliver(gbn::kReplayData, SummaryReply());
    ++requests;
    ASSERT_TRUE(loop_.RunUntil([&] { return http_.Count() == requests; }, kLimit));
  }
}

TEST_F(PlayerCoreTest, ANewStockDuringADownloadDropsItsResult) {
  Connect();
  Select(&master_);
  Deliver(gbn::kReplayData, SummaryReply());
  ASSERT_TRUE(loop_.RunUntil([&] { return http_.Count() == 1; }, kLimit));
  http_.reply.status = 200;
  http_.reply.body = Utf16ToUtf8(ChunkText(30));
  surface_.log.clear();
  Select(&master_);  // the order-book view sends a stock while the player waits
  EXPECT_TRUE(surface_.Has("panel hidden"));
  EXPECT_TRUE(surface_.enabled);
  // The old transfer ends by its cancel; whatever it posts is dropped.
  ASSERT_TRUE(loop_.RunUntil([&] { return !core_->Download().IsRunning(); }, kLimit));
  loop_.RunUntil([] { return false; }, 50ms);
  EXPECT_EQ(Records(), 0u);
  EXPECT_EQ(core_->m_bLoaded.load(), 0);
  // The new load goes ahead.
  Deliver(gbn::kReplayData, SummaryReply());
  ASSERT_TRUE(loop_.RunUntil([&] { return http_.Count() == 2; }, kLimit));
  http_.Release();  // the first request's turn (it has gone)
  http_.Release();
  ASSERT_TRUE(loop_.RunUntil([&] { return Records() == 30u; }, kLimit));
  EXPECT_EQ(core_->m_bLoaded.load(), 1);
}

TEST_F(PlayerCoreTest, ChunksOverTheSessionChartsAndOtherReplies) {
  Connect();
  Select(&master_);
  Deliver(gbn::kReplayData, SummaryReply());
  // The IX 0 below answers a seek: not the day's first chunk, which would
  // have the player seek itself (with the load panel up).
  surface_.panelShown = false;
  Deliver(gbn::kReplayData, ChunkText(3));
  EXPECT_EQ(Records(), 3u);
  EXPECT_EQ(core_->m_bLoaded.load(), 1);
  Deliver(gbn::kReplayData, ChunkText(2, 1));
  EXPECT_EQ(Records(), 5u);  // a follow-up: appended
  // A TYPE of neither kind changes nothing.
  surface_.log.clear();
  Deliver(gbn::kReplayData, u"<PKT><GBN>3001</GBN><TYPE>XYZ</TYPE><DATA>0^80000</DATA></PKT>");
  EXPECT_TRUE(surface_.log.empty());
  EXPECT_EQ(Records(), 5u);
  // Charts by id; DATA always decoded (the identity here), CPKT as it is.
  for (int id : {3, 4, 5}) {
    Deliver(gbn::kChartData, u"<PKT><GBN>3011</GBN><CHART_ID>" + IntToText(id) +
                                 u"</CHART_ID><DATA>lines</DATA><CPKT>quote</CPKT></PKT>");
  }
  EXPECT_TRUE(surface_.Has("chart 3 lines quote"));
  EXPECT_TRUE(surface_.Has("chart 4 lines quote"));
  EXPECT_FALSE(surface_.Has("chart 5 lines quote"));
  // A message without a packet is ignored.
  WindowMessage bare(UM_PACKET_EVENT, gbn::kReplayData);
  core_->OnMessage(bare);
  EXPECT_EQ(Records(), 5u);
}

// A decoder that holds each decode until the test lets it go (5 s at most,
// so that a read on the loop's own thread fails the test instead of hanging
// it), and tells on which thread it ran.
class GateDecoder final : public IPayloadDecoder {
 public:
  std::u16string Decode(std::u16string_view encoded) const override {
    std::unique_lock lock(mu_);
    thread_ = std::this_thread::get_id();
    entered_ = true;
    cv_.notify_all();
    cv_.wait_for(lock, 5s, [&] { return open_; });
    return std::u16string(encoded);
  }
  void Open() {
    std::lock_guard lock(mu_);
    open_ = true;
    cv_.notify_all();
  }
  // The thread of the first decode, once it has begun.
  std::thread::id Entered() const {
    std::unique_lock lock(mu_);
    cv_.wait_for(lock, kLimit, [&] { return entered_; });
    return thread_;
  }

 private:
  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  mutable std::thread::id thread_;
  mutable bool entered_ = false;
  bool open_ = false;
};

// A chunk is read off the loop's thread: the loop goes on while its DATA is
// decoded. What the player is given meanwhile waits for it and then acts as
// it would once the chunk is stored: a seek inside the chunk's span
// positions in it (it would ask for a chunk of its own over empty stores),
// a day reload empties the stores again, and a close drops the chunk.
TEST_F(PlayerCoreTest, AChunkIsReadOffTheLoopAndWhatComesMeanwhileWaitsForIt) {
  enum class Meanwhile { kSeek, kDayReload, kClose };
  struct Case {
    const char* name;
    Meanwhile what;
  };
  const Case cases[] = {{"seek", Meanwhile::kSeek}, {"day reload", Meanwhile::kDayReload}, {"close", Meanwhile::kClose}};
  std::u16string zipped = Chunk(Every(90000, 20, 5), Every(90000, 20, 5), 0);
  zipped.replace(zipped.find(u"<ZIP>NO"), 7, u"<ZIP>YES");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GateDecoder gate;
    core_ = std::make_unique<PlayerCore>(loop_, dm_, gate, http_, "http://127.0.0.1:1/web", surface_);
    core_->Attach();
    surface_.log.clear();
    WindowMessage reply = WindowMessage(UM_PACKET_EVENT, static_cast<std::uintptr_t>(gbn::kReplayData))
                              .With(std::make_unique<Packet>(zipped));
    core_->OnMessage(reply);
    EXPECT_NE(gate.Entered(), std::this_thread::get_id()) << "the chunk was read on the loop's thread";
    EXPECT_TRUE(core_->ReadingChunk());
    switch (c.what) {
      case Meanwhile::kSeek:
        Seek(90030);
        EXPECT_EQ(core_->m_bSeekGate.load(), 1) << "the seek did not wait for the chunk";
        gate.Open();
        Settle();
        EXPECT_EQ(Records(), 20u);
        EXPECT_EQ(core_->m_nBookIndex, 6);
        EXPECT_EQ(core_->m_play.m_nClock.load(), HhmmssToMs(90030));
        EXPECT_EQ(core_->m_bLoaded.load(), 1);
        break;
      case Meanwhile::kDayReload:
        Select(nullptr);
        EXPECT_TRUE(surface_.log.empty());
        gate.Open();
        Settle();
        EXPECT_EQ(surface_.log, (std::vector<std::string>{"enabled", "panel hidden"}));  // the chunk, stored
        EXPECT_EQ(Records(), 0u);
        EXPECT_EQ(core_->m_bLoaded.load(), 0);
        break;
      case Meanwhile::kClose: {
        std::thread opener([&] {
          std::this_thread::sleep_for(50ms);
          gate.Open();
        });
        core_->Close();  // waits for the read
        opener.join();
        EXPECT_FALSE(core_->ReadingChunk());
        loop_.RunUntil([] { return false; }, 20ms);
        EXPECT_EQ(Records(), 0u);
        EXPECT_TRUE(surface_.log.empty());
        break;
      }
    }
    core_.reset();  // before its decoder goes
  }
}

// Nothing reaches the server within `wait` (the loop runs meanwhile).
bool NothingSent(HeadlessLoop& loop, int fd, std::chrono::milliseconds wait) {
  loop.RunUntil([] { return false; }, wait);
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
}

// A follow-up that brings no record later than the stores' last ends the
// chain (a server answering the same time again is not asked once a second
// for ever); one that does goes on asking.
TEST_F(PlayerCoreTest, AFollowUpWithNothingNewerEndsTheChain) {
  Connect();
  Select(&master_);
  Deliver(gbn::kReplayData, SummaryReply());
  for (int i = 0; i < 3; ++i) Sent();
  Download(Chunk(Every(80000, 1081, 5), {}, 0));  // to 09:30:00; the own seek lands inside
  ASSERT_EQ(Records(), 1081u);
  loop_.RunUntil([] { return false; }, 1200ms);
  EXPECT_NE(Sent().find(u"<HTIME>093000</HTIME><TYPE>HOGA</TYPE><IX>1</IX>"), std::u16string::npos);
  // The same second again, and earlier ones: appended, but asked no more.
  std::vector<int> stale(20, 93000);
  stale[0] = 92000;
  Deliver(gbn::kReplayData, Chunk(stale, {}, 1));
  EXPECT_EQ(Records(), 1101u);
  EXPECT_TRUE(NothingSent(loop_, server_, 1300ms));
  // A later chunk arms it again.
  Deliver(gbn::kReplayData, Chunk(Every(93005, 20, 5), {}, 1));
  loop_.RunUntil([] { return false; }, 1200ms);
  EXPECT_NE(Sent().find(u"<HTIME>093140</HTIME><TYPE>HOGA</TYPE><IX>1</IX>"), std::u16string::npos);
}

// A chunk past its own bound, or one the day's stores have no room for, is
// not stored and asks for nothing more; a refused first chunk ends the load
// panel as a failed download does.
TEST_F(PlayerCoreTest, ChunksPastTheirBoundsOrTheDaysAreNotStored) {
  Connect();
  Select(&master_);
  Deliver(gbn::kReplayData, SummaryReply());
  for (int i = 0; i < 3; ++i) Sent();
  std::uint64_t before = bounds::BeyondCount(bounds::Kind::kChunk);
  Download(Chunk(Every(80000, static_cast<int>(bounds::kMaxChunkRecords) + 1, 1), {}, 0));
  EXPECT_EQ(Records(), 0u);
  EXPECT_EQ(bounds::BeyondCount(bounds::Kind::kChunk), before + 1);
  EXPECT_FALSE(surface_.panelShown);
  EXPECT_TRUE(surface_.enabled);

  Download(Chunk(Every(80000, 1081, 5), {}, 0));
  ASSERT_EQ(Records(), 1081u);
  loop_.RunUntil([] { return false; }, 1200ms);
  Sent();  // the follow-up
  {
    CCritSecLock lock(core_->m_cs);
    EXPECT_GT(core_->m_storedBytes, 1081 * sizeof(HOGAPLAY));
    core_->m_storedBytes = bounds::kMaxDayBytes - 100;  // as if the day were all but full
  }
  before = bounds::BeyondCount(bounds::Kind::kDay);
  Deliver(gbn::kReplayData, Chunk(Every(93005, 20, 5), {}, 1));
  EXPECT_EQ(Records(), 1081u);
  EXPECT_EQ(bounds::BeyondCount(bounds::Kind::kDay), before + 1);
  EXPECT_TRUE(NothingSent(loop_, server_, 1300ms));
}

// The chart reply's id is read first: one for neither chart is neither
// decoded nor waited for; one whose text decodes past its bound is not
// shown, but its chart is told.
TEST_F(PlayerCoreTest, ChartRepliesAreCheckedBeforeTheyAreDecoded) {
  struct CountingDecoder final : IPayloadDecoder {
    std::u16string Decode(std::u16string_view encoded) const override {
      ++calls;
      return std::u16string(encoded);
    }
    mutable int calls = 0;
  } decoder;
  PlayerCore core(loop_, dm_, decoder, http_, "http://127.0.0.1:1/web", surface_);
  core.Attach();
  auto chart = [&](int id, std::u16string data) {
    WindowMessage m = WindowMessage(UM_PACKET_EVENT, static_cast<std::uintptr_t>(gbn::kChartData))
                          .With(std::make_unique<Packet>(u"<PKT><GBN>3011</GBN><CHART_ID>" + IntToText(id) +
                                                         u"</CHART_ID><DATA>" + data + u"</DATA></PKT>"));
    core.OnMessage(m);
  };
  for (int id : {0, 1, 2, 5}) chart(id, u"lines");
  EXPECT_EQ(decoder.calls, 0);
  EXPECT_FALSE(surface_.Has("chart 5 lines "));
  const std::uint64_t before = bounds::BeyondCount(bounds::Kind::kChart);
  chart(3, std::u16string(bounds::kMaxChartChars + 1, u'1'));
  EXPECT_EQ(decoder.calls, 1);
  EXPECT_EQ(bounds::BeyondCount(bounds::Kind::kChart), before + 1);
  EXPECT_TRUE(surface_.Has("refused 3 "));
  chart(4, u"lines");
  EXPECT_TRUE(surface_.Has("chart 4 lines "));
  EXPECT_EQ(std::count_if(surface_.log.begin(), surface_.log.end(),
                          [](const std::string& e) { return e.rfind("chart 3", 0) == 0 || e.rfind("chart 4", 0) == 0; }),
            1);
}

// A chart reply refused past its bound is its chart's answer: after a stock
// pick the charts show none of the stock before under the new code, and a
// period click's wait is counted off.
TEST_F(PlayerCoreTest, ARefusedChartReplyIsItsChartsAnswer) {
  std::u16string candles;
  for (int i = 0; i < 30; ++i) candles += IntToText(20240104 - i) + u"|0|10000|10020|9980|10010|1000\n";
  auto reply = [&](int id, const std::u16string& data, std::u16string_view code) {
    test::QuoteFields q;
    q.code = std::u16string(code);
    Deliver(gbn::kChartData, u"<PKT><GBN>3011</GBN><CHART_ID>" + IntToText(id) + u"</CHART_ID><DATA>" + data +
                                 u"</DATA><CPKT>" + q.Line() + u"</CPKT></PKT>");
  };
  const std::u16string pastBound(bounds::kMaxChartChars + 1, u'9');
  ChartWindowModel* charts[] = {&surface_.upperChart, &surface_.lowerChart};
  Connect();
  Select(&master_);
  for (int i = 0; i < 3; ++i) Sent();
  for (ChartWindowModel* c : charts) EXPECT_EQ(c->ReplyWait().Waiting(), 1u);
  reply(3, candles, code_);
  reply(4, candles, code_);
  for (ChartWindowModel* c : charts) {
    ASSERT_EQ(c->Series()->Count(), 30);
    EXPECT_FALSE(c->ReplyWait().IsWaiting());
  }

  // Another stock, both its replies refused.
  Packet other = master_;
  other.SetValue(tag::SHCODE, u"000660");
  Select(&other);
  for (int i = 0; i < 3; ++i) Sent();
  const std::uint64_t before = bounds::BeyondCount(bounds::Kind::kChart);
  reply(3, pastBound, u"000660");
  reply(4, pastBound, u"000660");
  EXPECT_EQ(bounds::BeyondCount(bounds::Kind::kChart), before + 2);
  for (ChartWindowModel* c : charts) {
    EXPECT_EQ(c->Series()->Count(), 0);
    EXPECT_FALSE(c->ReplyWait().IsWaiting());
  }

  // The upper chart's period button, its reply refused: the wait ends.
  ChartEnv env;
  env.socket = socket_.get();
  surface_.upperChart.ChoosePeriod(u"J");
  ASSERT_TRUE(surface_.upperChart.SendRequest(MakeChartRequest(u"000660", u"J", 3), true, env));
  Sent();
  ASSERT_TRUE(surface_.upperChart.ReplyWait().IsWaiting());
  reply(3, pastBound, u"000660");
  EXPECT_FALSE(surface_.upperChart.ReplyWait().IsWaiting());
  // The next reply is the chart's own again.
  reply(3, candles, u"000660");
  EXPECT_EQ(surface_.upperChart.Series()->Count(), 30);
}

// The replay's two charts take each reply for the request it answers, as
// the main window's do: the reply of a stock left (its line cut short so
// that it names none, or naming it) shows nothing and ends no wait; the
// present stock's own reply is shown and ends it.
TEST_F(PlayerCoreTest, AChartReplyOfAStockLeftIsNotTakenForTheNextStocks) {
  auto candles = [](int count, int price) {
    std::u16string out;
    for (int i = 0; i < count; ++i) {
      out += IntToText(20240104 - i) + u"|0|" + IntToText(price) + u"|" + IntToText(price + 20) + u"|" +
             IntToText(price - 20) + u"|" + IntToText(price) + u"|1000\n";
    }
    return out;
  };
  // A quote line naming `code`, or cut short after ten fields.
  auto line = [](std::u16string_view code, bool cut) {
    test::QuoteFields q;
    q.code = std::u16string(code);
    const std::u16string full = q.Line();
    if (!cut) return full;
    std::size_t end = 0;
    for (int i = 0; i < 10; ++i) end = full.find(u'|', end) + 1;
    return full.substr(0, end - 1);
  };
  auto reply = [&](int id, const std::u16string& data, const std::u16string& quoteLine) {
    Deliver(gbn::kChartData, u"<PKT><GBN>3011</GBN><CHART_ID>" + IntToText(id) + u"</CHART_ID><DATA>" + data +
                                 u"</DATA><CPKT>" + quoteLine + u"</CPKT></PKT>");
  };
  auto select = [&](std::u16string_view code) {
    Packet m = master_;
    m.SetValue(tag::SHCODE, code);
    Select(&m);
    for (int i = 0; i < 3; ++i) Sent();
  };
  ChartWindowModel* charts[] = {&surface_.upperChart, &surface_.lowerChart};
  Connect();

  // B's replies slow, C chosen; B's come with their lines cut short.
  select(u"000660");
  select(u"035720");
  for (int id : {3, 4}) reply(id, candles(20, 50000), line(u"000660", true));
  for (ChartWindowModel* c : charts) {
    EXPECT_EQ(c->Series()->Count(), 0);
    EXPECT_TRUE(c->ReplyWait().IsWaiting());
  }
  for (int id : {3, 4}) reply(id, candles(30, 90000), line(u"035720", true));
  for (ChartWindowModel* c : charts) {
    EXPECT_EQ(c->Series()->Count(), 30);
    EXPECT_FALSE(c->ReplyWait().IsWaiting());
  }

  // B chosen twice (the first's replies lost), then C: the replies to B's
  // second requests, then C's own.
  select(u"000660");
  select(u"000660");
  select(u"035720");
  for (int id : {3, 4}) reply(id, candles(20, 50000), line(u"000660", false));
  for (ChartWindowModel* c : charts) {
    EXPECT_EQ(c->Series()->Count(), 30);
    EXPECT_TRUE(c->ReplyWait().IsWaiting());
  }
  for (int id : {3, 4}) reply(id, candles(40, 90000), line(u"035720", false));
  for (ChartWindowModel* c : charts) {
    EXPECT_EQ(c->Series()->Count(), 40);
    EXPECT_FALSE(c->ReplyWait().IsWaiting());
  }
}

TEST_F(PlayerCoreTest, TheHeaderRepaintIsCoalescedAndAnsweredOnTheLoop) {
  for (int i = 0; i < 5; ++i) core_->RequestHeaderRepaint();
  loop_.RunUntil([] { return false; }, 50ms);
  EXPECT_EQ(std::count(surface_.log.begin(), surface_.log.end(), "header"), 1);
  core_->RequestHeaderRepaint();
  ASSERT_TRUE(loop_.RunUntil([&] { return std::count(surface_.log.begin(), surface_.log.end(), "header") == 2; }, kLimit));
}

// ---- Playback over the player's own stores, book, loop and socket ----

TEST_F(PlayerCoreTest, TheFirstChunkSeeksToTheStartOfTheDayAndTheTickFeedsBookAndHeader) {
  Connect();
  Select(&master_);
  Deliver(gbn::kReplayData, SummaryReply());
  for (int i = 0; i < 3; ++i) Sent();
  // 08:00:00 to 09:30:00: the player seeks itself to 08:50:00, inside.
  Download(Chunk(Every(80000, 1081, 5), Every(84000, 200, 10), 0));
  ASSERT_EQ(Records(), 1081u);
  {
    CCritSecLock lock(core_->m_cs);
    EXPECT_EQ(core_->m_nBookIndex, 600);      // 08:50:00
    EXPECT_EQ(core_->m_nTickIndex, 60);       // the first tick at or after it
    EXPECT_EQ(core_->m_quote.time, 85000);    // m_quote := that tick
    EXPECT_EQ(core_->m_play.m_nClock.load(), 31800000);
  }
  EXPECT_EQ(core_->m_bLoaded.load(), 1);
  EXPECT_EQ(core_->m_book.CopyLevels().time.Kept(), u"085000");
  EXPECT_EQ(core_->m_book.QueuedTicks(), 10u);  // ten ticks lead in

  // One tick at 1x: nothing new is due before 08:50:00.010 but the found
  // record again; the header asks for its repaint once.
  surface_.log.clear();
  core_->m_play.m_nSpeed.store(128);
  Engine().OnPlayTick();
  {
    CCritSecLock lock(core_->m_cs);
    EXPECT_EQ(core_->m_nBookIndex, 601);
    EXPECT_EQ(core_->m_nTickIndex, 61);
    EXPECT_EQ(core_->m_quote.time, 85000);
    EXPECT_EQ(core_->m_play.m_nClock.load(), 31800000 + 1280);
  }
  ASSERT_TRUE(WaitFor("header"));
  // The follow-up asks from the last record's time, IX 1, a second later.
  loop_.RunUntil([] { return false; }, 1200ms);
  const std::u16string followUp = Sent();
  EXPECT_EQ(followUp, u"<PKT><GBN>3001</GBN><SHCODE>496677</SHCODE><MARKET>1</MARKET><YMD>20240104</YMD>"
                      u"<HTIME>093000</HTIME><TYPE>HOGA</TYPE><IX>1</IX><ZIP>NO</ZIP></PKT>");
}

TEST_F(PlayerCoreTest, ASeekOutsideTheSpanAsksFromItsMinuteAndItsReplySetsTheClock) {
  Connect();
  Select(&master_);
  Deliver(gbn::kReplayData, SummaryReply());
  for (int i = 0; i < 3; ++i) Sent();
  Download(Chunk(Every(80000, 100, 5), {}, 0));  // ends 08:08:15: own seek 08:10:00, outside
  EXPECT_EQ(Sent(), u"<PKT><GBN>3001</GBN><SHCODE>496677</SHCODE><MARKET>1</MARKET><YMD>20240104</YMD>"
                    u"<HTIME>081000</HTIME><TYPE>HOGA</TYPE><IX>0</IX><ZIP>NO</ZIP></PKT>");
  EXPECT_EQ(Records(), 0u);
  EXPECT_EQ(core_->m_bLoaded.load(), 0);
  // Its IX 0 replaces the stores and the clock is its own first record's.
  Deliver(gbn::kReplayData, Chunk(Every(81005, 20, 5), {}, 0));
  EXPECT_EQ(Records(), 20u);
  EXPECT_EQ(core_->m_play.m_nClock.load(), HhmmssToMs(81005));
  EXPECT_EQ(core_->m_bLoaded.load(), 1);

  // The control bar's seek within the gate's second is dropped; after it,
  // a time from the wire that is negative or too long indexes nothing
  // beyond the stores.
  Seek(93045);
  EXPECT_EQ(Records(), 20u);
  ASSERT_TRUE(loop_.RunUntil([&] { return core_->m_bSeekGate.load() == 1; }, kLimit));
  Seek(93045);
  EXPECT_EQ(Sent(), u"<PKT><GBN>3001</GBN><SHCODE>496677</SHCODE><MARKET>1</MARKET><YMD>20240104</YMD>"
                    u"<HTIME>093000</HTIME><TYPE>HOGA</TYPE><IX>0</IX><ZIP>NO</ZIP></PKT>");
  EXPECT_EQ(core_->m_play.m_nClock.load(), HhmmssToMs(93045));
  for (std::intptr_t wild : {std::intptr_t{-5}, std::intptr_t{9999999999LL}}) {
    ASSERT_TRUE(loop_.RunUntil([&] { return core_->m_bSeekGate.load() == 1; }, kLimit));
    Seek(wild);
    Sent();
    CCritSecLock lock(core_->m_cs);
    EXPECT_EQ(core_->m_records.size(), 0u);
    EXPECT_EQ(core_->m_nBookIndex, 0);
    EXPECT_LE(core_->m_play.m_nClock.load(), CPlayEngine::kDayEndMs);
  }
}

TEST_F(PlayerCoreTest, StaleChunksAndAStaleOwnSeekAreDropped) {
  Connect();
  Select(&master_);
  Deliver(gbn::kReplayData, SummaryReply());
  for (int i = 0; i < 3; ++i) Sent();
  Download(Chunk(Every(80000, 1081, 5), {}, 0));
  ASSERT_EQ(Records(), 1081u);

  // A day change: a follow-up still in flight is not the new day's.
  surface_.ymd = u"20240103";
  Select(nullptr);
  Sent();  // the summary request
  Deliver(gbn::kReplayData, Chunk(Every(93005, 50, 5), {}, 1));
  Deliver(gbn::kReplayData, Chunk(Every(93005, 50, 5), {}, 0));
  EXPECT_EQ(Records(), 0u);
  EXPECT_EQ(core_->m_bLoaded.load(), 0);
  // A summary of another stock does not end the wait; this one's does.
  std::u16string other = SummaryReply(u"20240103");
  other.replace(other.find(code_), code_.size(), u"000660");
  Deliver(gbn::kReplayData, other);
  Deliver(gbn::kReplayData, Chunk(Every(93005, 50, 5), {}, 1));
  EXPECT_EQ(Records(), 0u);
  Deliver(gbn::kReplayData, SummaryReply(u"20240103"));
  Deliver(gbn::kReplayData, Chunk(Every(93005, 50, 5), {}, 1));
  EXPECT_EQ(Records(), 50u);

  // The player's own seek posted for a load since left goes nowhere.
  surface_.panelShown = true;
  ChunkReply(Chunk(Every(80000, 1081, 5), {}, 0), ChunkSource::kDownload);
  Select(nullptr);  // before the posted seek is handled
  Sent();
  loop_.RunUntil([] { return false; }, 30ms);
  socket_->SendPacket(Packet(7));
  EXPECT_EQ(Sent(), u"<PKT><GBN>7</GBN></PKT>");  // and nothing was asked
}

TEST_F(PlayerCoreTest, WithoutASocketTheSeekClearsAndNothingPlays) {
  ChunkReply(Chunk(Every(90000, 20, 5), Every(90000, 20, 5), 0), ChunkSource::kSession);
  ASSERT_EQ(Records(), 20u);
  Seek(100000);
  EXPECT_EQ(Records(), 0u);
  EXPECT_EQ(Ticks(), 0u);
  EXPECT_EQ(core_->m_bLoaded.load(), 0);
  const std::int32_t clock = core_->m_play.m_nClock.load();
  Engine().OnPlayTick();
  EXPECT_EQ(core_->m_play.m_nClock.load(), clock);
}

// The real tick thread at 1 ms against the UI side changing everything the
// tick reads: stores appended and cleared, seeks, speed, playing and the
// master; the UI side also copies what the paints read.
TEST_F(PlayerCoreTest, TheTickThreadAgainstTheUiSide) {
  core_->StartPlayback(1ms);
  const auto end = std::chrono::steady_clock::now() + 3s;
  std::u16string master = master_.GetText();
  master.replace(master.find(u"<GBN>3002"), 9, u"<GBN>3018");
  core_->m_strCode = code_;
  HogaPaintState paint;
  for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
    core_->OnChunkReply(std::make_unique<Packet>(Chunk(Every(90000 + round % 50 * 100, 12, 1),
                                                       Every(90000 + round % 50 * 100, 12, 1), round % 4 == 0 ? 0 : 1)),
                        ChunkSource::kSession);
    core_->m_play.m_nSpeed.store(1 << (round % 8));
    core_->m_play.m_bPlaying.store(round % 7 != 0);
    if (round % 5 == 0) {
      core_->m_bSeekGate.store(1);
      Seek(90000 + round % 40 * 100);
    }
    if (round % 9 == 0) Deliver(gbn::kReplayMaster, master);
    if (round % 13 == 0) Select(nullptr);
    if (round % 13 == 1) Deliver(gbn::kReplayData, SummaryReply());
    core_->m_book.CopyTo(paint);
    (void)core_->CopyHeaderQuote();
    loop_.RunOnce(0ms);
    {
      CCritSecLock lock(core_->m_cs);
      ASSERT_LE(core_->m_nBookIndex, static_cast<std::int32_t>(core_->m_records.size()));
      ASSERT_LE(core_->m_nTickIndex, static_cast<std::int32_t>(core_->m_ticks.size()));
    }
  }
  core_->Close();
  EXPECT_FALSE(core_->Playback().Running());
}

TEST(PlayerCoreLifetime, CreatedAndDestroyedAThousandTimesWhileTicking) {
  test::ScratchFolder dir;
  CDataManager dm(dir.path());
  HeadlessLoop loop;
  test::IdentityDecoder decoder;
  HeldHttp http;
  SurfaceRecorder surface;
  const Packet chunk(Chunk(Every(90000, 30, 1), Every(90000, 30, 1), 0));
  for (int i = 0; i < 1000; ++i) {
    PlayerCore core(loop, dm, decoder, http, "http://127.0.0.1:1/web", surface);
    core.Attach();
    core.m_play.m_nSpeed.store(128);
    core.OnChunkReply(std::make_unique<Packet>(chunk), ChunkSource::kSession);
    core.StartPlayback(std::chrono::microseconds(20));
    if (i % 100 == 0) loop.RunOnce(0ms);
  }
  loop.RunOnce(0ms);  // wake-ups of the players that went are dropped
}

}  // namespace
}  // namespace yul
