// The session against the local test peer on 127.0.0.1: socket, framing,
// routing, worker and dispatcher together, as the program runs them.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/exchange_time.h"
#include "platform/core/headless_loop.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/kj_socket.h"
#include "session/packet_dispatcher.h"
#include "session/payload_codec.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "session/wire_test_support.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
constexpr auto kLimit = 20s;  // a hang guard only
constexpr auto kFloodLimit = 120s;  // tens of megabytes in 4096-byte reads, under a sanitizer

class PeerSession {
 public:
  PeerSession() : dm(dir.path()) {
    dm.SetPoster(&loop);
    dm.SetMainWindow(loop.Register(&mainWindow));
    dm.SetTopBar(loop.Register(&topBar));
    dm.SetKJView(loop.Register(&kjView));
    dm.SetHogaView(loop.Register(&hogaWindow));
    auto tallyOwned = std::make_unique<test::TallyDispatcher>(
        std::make_unique<CPacketDispatcher>(dm, test::LibraryDecoderForTests()));
    tally = tallyOwned.get();
    dm.SetDispatcher(std::move(tallyOwned));
    dm.StartWorker();
  }
  ~PeerSession() {
    socket.reset();
    dm.StopWorker();
  }

  // A new socket for every attempt, as the main frame makes them.
  void Connect(int port) {
    socket = std::make_unique<CKJSocket>(loop, dm, u"tester");
    socket->SetHogaView(&view);
    dm.SetSocket(socket.get());
    ASSERT_EQ(socket->ConnectServer(u"127.0.0.1", port), 0);
  }

  bool WaitFor(const std::function<bool()>& done) { return loop.RunUntil(done, kLimit); }

  std::size_t MasterSize() {
    CMyLock lock(dm.DispatchMutex());
    return dm.StockMasterLocked().size();
  }
  std::size_t ResultCount() {
    CMyLock lock(dm.DispatchMutex());
    return dm.ScanResultsLocked().size();
  }

  // What the scan-result view sends for a scan.
  void RequestScan(std::int32_t kind) {
    Packet p(gbn::kScanRequest);
    p.AddValue(tag::P_SHCODES, dm.SetSearchKind(kind));
    p.AddIntValue(tag::IDX, kind);
    p.AddIntValue(tag::MARKET, 0);
    p.AddIntValue(tag::CHK, 1);
    ASSERT_GT(socket->SendPacket(p), 0);
  }

  bool ScanAnswered() { return kjView.Has(UM_PACKET_EVENT, gbn::kScanEnd, 1); }

  test::ScratchFolder dir;
  test::MessageRecorder mainWindow, topBar, kjView, hogaWindow;
  HeadlessLoop loop;
  CDataManager dm;
  test::TallyDispatcher* tally = nullptr;
  test::RecordingHogaView view;
  std::unique_ptr<CKJSocket> socket;
};

TEST(PeerSession, LoginScanSelectionChartAndPushes) {
  // An open market on the peer's clock, whatever the machine's time of day.
  test::PeerProcess peer({"--seed", "7", "--date", "20240105", "--clock", "103000", "--stocks", "300",
                          "--push-rate", "400", "--push-kinds", "cprc"});
  ASSERT_TRUE(peer.ok());
  PeerSession s;
  s.dm.SetViewMode(1);  // grid: every applied push of a record is announced
  s.Connect(peer.dataPort());

  // The login reply, the stock master and the business dates are applied.
  ASSERT_TRUE(s.WaitFor([&] { return s.kjView.Has(UM_PACKET_EVENT, gbn::kLogin, 1); }));
  EXPECT_TRUE(s.topBar.Has(UM_PACKET_EVENT, gbn::kLogin, 1));
  ASSERT_TRUE(s.WaitFor([&] { return s.MasterSize() == 300 && s.dm.GetBusinessDate() == 20240105; }));
  EXPECT_TRUE(s.dm.IsMarketPhaseOn());
  {
    CMyLock lock(s.dm.DispatchMutex());
    EXPECT_EQ(s.dm.StockGroupsLocked().size(), 3u);
    EXPECT_EQ(s.dm.AlarmPricesLocked().size(), 5u);
    auto& memos = s.dm.MemosLocked();
    EXPECT_EQ(memos.size(), 5u);
    bool whole = false;
    for (const auto& [code, memo] : memos) whole |= memo == u"목표가 $52,000 @ 3분기 실적";
    EXPECT_TRUE(whole);
  }
  const std::string log = peer.Get("/_data/log");
  EXPECT_NE(log.find(R"("opening": "<PKT><GBN>1</GBN><ID>tester</ID><VER>2</VER></PKT>")"), std::string::npos) << log;

  // A scan is answered and announced; every record is whole.
  s.RequestScan(search_kind::kDefault);
  ASSERT_TRUE(s.WaitFor([&] { return s.ScanAnswered(); }));
  std::u16string first;
  {
    CMyLock lock(s.dm.DispatchMutex());
    ASSERT_GT(s.dm.ScanResultsLocked().size(), 0u);
    for (const auto& [code, rec] : s.dm.ScanResultsLocked()) {
      EXPECT_EQ(rec->valid, 1);
      EXPECT_FALSE(rec->HNAME.empty());
      ASSERT_NE(rec->quote, nullptr);
      EXPECT_EQ(rec->quote->valid, 1);
      EXPECT_EQ(rec->series->Count(), 50);
      if (first.empty()) first = code;
    }
  }

  // Pushes reach the records (grid mode announces each).
  const std::size_t before = s.kjView.got.size();
  ASSERT_TRUE(s.WaitFor([&] { return s.kjView.got.size() >= before + 20; }));
  for (std::size_t i = before; i < s.kjView.got.size(); ++i) EXPECT_EQ(s.kjView.got[i].wParam, 2002u);

  // A selection and a chart request come back to the order-book view's queue.
  Packet select(gbn::kStockSnapshot);
  select.AddValue(tag::SHCODE, first);
  ASSERT_GT(s.socket->SendPacket(select), 0);
  Packet chart(gbn::kChartData);
  chart.AddValue(tag::STKCD, first);
  chart.AddValue(tag::TM, period::kDay);
  chart.AddIntValue(tag::CHART_ID, 1);
  chart.AddIntValue(tag::CNT, kLongChartCount);
  ASSERT_GT(s.socket->SendPacket(chart), 0);
  ASSERT_TRUE(s.WaitFor([&] {
    int seen = 0;
    for (const auto& t : s.view.Texts()) seen += Packet(std::u16string_view(t)).Gbn() == gbn::kChartData;
    return seen == 1;
  }));
  for (auto& p : s.view.Take()) {
    if (p->Gbn() == gbn::kStockSnapshot) {
      EXPECT_EQ(p->GetValue(tag::SHCODE), first);
    }
    if (p->Gbn() == gbn::kChartData) {
      const std::u16string lines = test::LibraryDecoderForTests().Decode(p->GetValue(tag::DATA));
      EXPECT_EQ(SplitLines(lines).size(), static_cast<std::size_t>(kLongChartCount));
    }
  }
  EXPECT_EQ(s.tally->Malformed(), 0);
}

TEST(PeerSession, ADropMidPacketAndTheNextConnectionStartsClean) {
  test::PeerProcess peer({"--seed", "3", "--stocks", "120", "--misbehave", "close-mid-packet"});
  ASSERT_TRUE(peer.ok());
  PeerSession s;
  s.Connect(peer.dataPort());
  ASSERT_TRUE(s.WaitFor([&] { return s.kjView.Has(UM_PACKET_EVENT, gbn::kLogin, 1); }));
  ASSERT_TRUE(s.WaitFor([&] { return !s.socket->IsConnected(); }));
  EXPECT_EQ(s.socket->SendPacket(Packet(gbn::kScanRequest)), -1);

  s.Connect(peer.dataPort());  // the watchdog's new socket
  ASSERT_TRUE(s.WaitFor([&] { return s.kjView.Has(UM_PACKET_EVENT, gbn::kLogin, 0); }));
  s.RequestScan(search_kind::kRising);
  ASSERT_TRUE(s.WaitFor([&] { return s.ScanAnswered(); }));
  EXPECT_GT(s.ResultCount(), 0u);
  EXPECT_EQ(s.tally->Malformed(), 0);  // no packet began with the tail of another
  EXPECT_EQ(s.MasterSize(), 120u);
}

class PeerMisbehaves : public ::testing::TestWithParam<const char*> {};

TEST_P(PeerMisbehaves, TheSessionGoesOnWithWholePackets) {
  test::PeerProcess peer({"--seed", "5", "--stocks", "100", "--misbehave", GetParam()});
  ASSERT_TRUE(peer.ok());
  PeerSession s;
  s.Connect(peer.dataPort());
  ASSERT_TRUE(s.WaitFor([&] { return s.kjView.Has(UM_PACKET_EVENT, gbn::kLogin, 1); }));
  s.RequestScan(search_kind::kNews);
  ASSERT_TRUE(s.WaitFor([&] { return s.ScanAnswered(); }));
  EXPECT_TRUE(s.socket->IsConnected());
  EXPECT_GT(s.ResultCount(), 0u);
  EXPECT_EQ(s.MasterSize(), 100u);
  EXPECT_LT(s.tally->Biggest(), static_cast<std::size_t>(CMyQueue::kCapacity));
  EXPECT_EQ(s.tally->Count(gbn::kScanNews), static_cast<int>(s.ResultCount()));
}

INSTANTIATE_TEST_SUITE_P(Modes, PeerMisbehaves, ::testing::Values("huge", "garbage"),
                         [](const auto& info) { return std::string(info.param); });

// Records the SEQ of every flooded master packet it is handed, in order,
// and lets a test hold the worker inside one of them. Other packets are only
// counted.
class FloodDispatcher final : public IPacketDispatcher {
 public:
  explicit FloodDispatcher(std::function<void(int seq)> hook) : hook_(std::move(hook)) {}
  void Dispatch(Packet& packet) override {
    const int seq = packet.GetIntValue(u"SEQ", -1);
    if (packet.Gbn() == gbn::kStockMaster && seq >= 0) {
      {
        std::lock_guard lock(mu_);
        seqs_.push_back(seq);
      }
      hook_(seq);
      return;
    }
    if (packet.Gbn() == gbn::kLogin) ++logins_;
  }
  std::vector<int> Seqs() const {
    std::lock_guard lock(mu_);
    return seqs_;
  }
  int Logins() const { return logins_.load(); }

 private:
  std::function<void(int)> hook_;
  mutable std::mutex mu_;
  std::vector<int> seqs_;
  std::atomic<int> logins_{0};
};

int LogNumber(const std::string& log, const std::string& key) {
  const auto at = log.find("\"" + key + "\": ");
  return at == std::string::npos ? -1 : std::atoi(log.c_str() + at + key.size() + 4);
}

// A server that floods the session with large master packets faster than
// they are handled: the socket stops reading while the queues hold more than
// the high-water mark, so the server's sends block, the bytes held stay
// bounded, and every packet sent is still applied, once and in order.
TEST(PeerSession, AFloodIsHeldBackInTcpAndEveryPacketIsStillApplied) {
  constexpr int kFlood = 450;  // about 73 MiB in the queue at once without back-pressure
  test::PeerProcess peer({"--seed", "4", "--stocks", "50", "--misbehave", "flood", "--flood-count",
                          std::to_string(kFlood)});
  ASSERT_TRUE(peer.ok());
  PeerSession s;
  std::atomic<bool> timedOut{false};
  auto flood = std::make_unique<FloodDispatcher>([&](int seq) {
    // The first packet waits until the socket has held back, however fast
    // the machine reads, so the queue surely fills.
    if (seq != 0) return;
    const auto until = std::chrono::steady_clock::now() + kFloodLimit;
    while (s.dm.Budget().HoldBacks() == 0) {
      if (std::chrono::steady_clock::now() > until) {
        timedOut = true;
        return;
      }
      std::this_thread::sleep_for(1ms);
    }
  });
  FloodDispatcher* seen = flood.get();
  s.dm.SetDispatcher(std::move(flood));
  s.Connect(peer.dataPort());
  ASSERT_TRUE(s.loop.RunUntil([&] { return seen->Seqs().size() == kFlood; }, kFloodLimit));
  EXPECT_FALSE(timedOut.load()) << "the socket never held back";
  const auto seqs = seen->Seqs();
  for (int i = 0; i < kFlood; ++i) ASSERT_EQ(seqs[static_cast<std::size_t>(i)], i);
  const ReceiveBudget& budget = s.dm.Budget();
  // One read completes at most one large packet beyond the mark.
  EXPECT_GT(budget.Peak(), budget.HighWater());
  EXPECT_LT(budget.Peak(), budget.HighWater() + (1u << 20));
  EXPECT_LE(s.dm.DoneQueueBytes(), CDataManager::kDoneQueueByteBudget);
  EXPECT_TRUE(s.WaitFor([&] { return budget.Bytes() == 0; }));
  const std::string log = peer.Get("/_data/log");
  EXPECT_EQ(LogNumber(log, "flooded"), kFlood) << log.substr(0, 300);
  EXPECT_GT(LogNumber(log, "blocked"), 0) << "the server's sends blocked";
}

// A reconnection while the worker is inside a packet of a flood: the new
// socket's connect (which empties the receive queue) does not wait for that
// dispatch, and no packet of the old connection is dispatched after it.
TEST(PeerSession, AReconnectionDuringAFloodReturnsAtOnceAndNoOldPacketFollows) {
  test::PeerProcess peer({"--seed", "4", "--stocks", "50", "--misbehave", "flood", "--flood-count", "400"});
  ASSERT_TRUE(peer.ok());
  PeerSession s;
  std::atomic<bool> inside{false}, release{false};
  auto flood = std::make_unique<FloodDispatcher>([&](int seq) {
    if (seq != 20) return;
    inside = true;
    while (!release) std::this_thread::sleep_for(1ms);
  });
  FloodDispatcher* seen = flood.get();
  s.dm.SetDispatcher(std::move(flood));
  s.Connect(peer.dataPort());
  ASSERT_TRUE(s.WaitFor([&] { return inside.load() && s.dm.ReceiveQueueSize() > 20; }));
  // The watchdog's new socket (the old one goes with it).
  s.Connect(peer.dataPort());
  const bool connected = s.WaitFor([&] { return s.socket->IsConnected(); });
  EXPECT_TRUE(connected) << "the connect waited for the dispatch in hand";
  EXPECT_TRUE(inside.load());
  release = true;
  ASSERT_TRUE(s.WaitFor([&] { return seen->Logins() == 2 && s.dm.ReceiveQueueSize() == 0; }));
  const auto seqs = seen->Seqs();
  EXPECT_EQ(seqs.back(), 20) << "a packet of the old connection came after the reconnection";
  EXPECT_EQ(seqs.size(), 21u);
}

TEST(PeerSession, ARefusedLoginIsReportedToTheMainWindow) {
  test::PeerProcess peer({"--misbehave", "refuse"});
  ASSERT_TRUE(peer.ok());
  PeerSession s;
  s.Connect(peer.dataPort());
  ASSERT_TRUE(s.WaitFor([&] { return s.mainWindow.Has(UM_PACKET_EVENT, gbn::kLogin, 0); }));
  EXPECT_TRUE(s.kjView.got.empty());
  EXPECT_TRUE(s.dm.IsFirstLogin());
}

// A peer that has gone without a word (its machine restarted) sends nothing
// and answers nothing: only the keepalive finds out. The test shortens it;
// the program's own is 10 s idle, then 3 probes 5 s apart.
TEST(PeerSession, KeepaliveEndsASessionWhosePeerVanishedAndTheNextOneOpens) {
  const TcpSocket::KeepAlive saved = TcpSocket::GetKeepAlive();
  TcpSocket::SetKeepAlive({1, 1, 2});
  struct Restore {
    TcpSocket::KeepAlive k;
    ~Restore() { TcpSocket::SetKeepAlive(k); }
  } restore{saved};
  test::PeerProcess peer({"--stocks", "30", "--misbehave", "vanish", "--misbehave-on", "1"});
  ASSERT_TRUE(peer.ok());
  PeerSession s;
  s.Connect(peer.dataPort());
  ASSERT_TRUE(s.WaitFor([&] { return peer.Get("/_data/log").find("\"vanished\"") != std::string::npos; }));
  if (peer.Get("/_data/log").find("\"vanished\": true") == std::string::npos)
    GTEST_SKIP() << "the peer cannot drop a connection silently here (needs CAP_NET_ADMIN)";
  ASSERT_TRUE(s.WaitFor([&] { return !s.socket->IsConnected(); })) << "the vanished peer was never noticed";
  EXPECT_FALSE(s.kjView.Has(UM_PACKET_EVENT, gbn::kLogin, 1)) << "no answer ever came";

  s.Connect(peer.dataPort());  // the watchdog's new socket
  ASSERT_TRUE(s.WaitFor([&] { return s.kjView.Has(UM_PACKET_EVENT, gbn::kLogin, 1); }));
  EXPECT_TRUE(s.WaitFor([&] { return s.MasterSize() == 30; }));
  EXPECT_TRUE(s.socket->IsConnected());
}

// The peer's large scans: 1000 results (of any size asked for) from a market
// grown past its 444 names to hold them in each market, some with a memo and
// some with no selling volume, all whole.
TEST(PeerSession, ALargeScanWithMemosAndNoSelling) {
  test::PeerProcess peer({"--seed", "2", "--date", "20240105", "--scan-size", "1000"});
  ASSERT_TRUE(peer.ok());
  PeerSession s;
  s.Connect(peer.dataPort());
  ASSERT_TRUE(s.WaitFor([&] { return s.kjView.Has(UM_PACKET_EVENT, gbn::kLogin, 1); }));
  ASSERT_TRUE(s.WaitFor([&] { return s.MasterSize() == 2000; }));
  s.RequestScan(search_kind::kCurrent);
  // A thousand records with their daily candles: slow under ThreadSanitizer.
  ASSERT_TRUE(s.loop.RunUntil([&] { return s.ScanAnswered(); }, 60s));
  CMyLock lock(s.dm.DispatchMutex());
  const auto& results = s.dm.ScanResultsLocked();
  EXPECT_EQ(results.size(), 1000u);
  std::size_t memos = 0, noSelling = 0;
  std::set<std::u16string> names;
  for (const auto& [code, rec] : results) {
    ASSERT_NE(rec->quote, nullptr);
    EXPECT_EQ(rec->quote->valid, 1);
    memos += rec->memo.empty() ? 0 : 1;
    noSelling += rec->quote->sellVolume == 0 ? 1 : 0;
    names.insert(rec->HNAME);
  }
  EXPECT_GE(memos, 1u);
  EXPECT_GE(noSelling, 10u);
  EXPECT_EQ(names.size(), 1000u) << "every stock has a name of its own";
  EXPECT_EQ(s.tally->Malformed(), 0);
}

// A holiday: the login's day is no trading day, so the newest business date
// (3012) lies before the server's own date.
TEST(PeerSession, OnAHolidayTheBusinessDatesEndBeforeTheServersDate) {
  test::PeerProcess peer({"--stocks", "20", "--date", "20240105", "--holiday"});
  ASSERT_TRUE(peer.ok());
  PeerSession s;
  s.Connect(peer.dataPort());
  ASSERT_TRUE(s.WaitFor([&] { return s.dm.GetBusinessDate() == 20240104; }));
  EXPECT_EQ(LocalYmd(s.dm.GetServerTime()), 20240105);
  const std::vector<std::u16string> dates = s.dm.CopyBusinessDates();
  ASSERT_EQ(dates.size(), 60u);
  EXPECT_EQ(dates.front(), u"20240104");
}

}  // namespace
}  // namespace yul
