// End to end over loopback: the test peer streams price pushes (2002 CPRC)
// as fast as it can; the session receives, frames, routes and dispatches
// them (socket events on a headless loop, the data manager's worker
// dispatching). Packets applied per second, against Dispatch in a tight loop
// on the same packets. Meanwhile the loop's thread takes the dispatch mutex
// every millisecond, as a window reading the data does, and the longest wait
// for it is reported, with the receive queue's peak (packets, as the probe
// saw it, and bytes, as the receive budget counted it).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "platform/core/headless_loop.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/packet_dispatcher.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "session/wire_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPushes = 200000;
// The peer's fast mode sends one pool of distinct pushes over and over; the
// tight loop replays that pool, so both runs apply the same packets.
constexpr std::size_t kPool = 4096;

// The pushes carry no encoded payload; the login's memo and master are not
// part of what is measured.
class NoDecoder final : public yul::IPayloadDecoder {
 public:
  std::u16string Decode(std::u16string_view) const override { return {}; }
};

// Times the pushes on the worker and keeps their texts for the tight loop.
class TimingDispatcher final : public yul::IPacketDispatcher {
 public:
  explicit TimingDispatcher(std::unique_ptr<yul::IPacketDispatcher> inner) : inner_(std::move(inner)) {
    texts_.reserve(kPool);
  }
  void Dispatch(yul::Packet& packet) override {
    const bool push = packet.Gbn() == yul::gbn::kRealTime;
    const auto start = Clock::now();
    inner_->Dispatch(packet);
    if (!push || !recording_.load(std::memory_order_relaxed)) return;
    const auto now = Clock::now();
    longestDispatch_ = std::max(longestDispatch_, now - start);
    std::lock_guard<std::mutex> lock(mu_);
    if (count_.load(std::memory_order_relaxed) == 0) first_ = now;
    last_ = now;
    if (texts_.size() < kPool) texts_.push_back(packet.GetText());
    count_.fetch_add(1);
  }
  int Count() const { return count_.load(); }
  // The longest one push took in the dispatcher, under the dispatch mutex.
  Clock::duration LongestDispatch() const {
    std::lock_guard<std::mutex> lock(mu_);
    return longestDispatch_;
  }
  void StopRecording() { recording_.store(false); }
  double Seconds() const {
    std::lock_guard<std::mutex> lock(mu_);
    return std::chrono::duration<double>(last_ - first_).count();
  }
  std::vector<std::u16string> Texts() const {
    std::lock_guard<std::mutex> lock(mu_);
    return texts_;
  }

 private:
  std::unique_ptr<yul::IPacketDispatcher> inner_;
  mutable std::mutex mu_;
  std::vector<std::u16string> texts_;
  Clock::time_point first_, last_;
  Clock::duration longestDispatch_{};
  std::atomic<int> count_{0};
  std::atomic<bool> recording_{true};
};

// A window of the loop that reads under the dispatch mutex every millisecond.
class MutexProbe final : public yul::IMessageTarget {
 public:
  explicit MutexProbe(yul::CDataManager& dm) : dm_(dm) {}
  void OnMessage(yul::WindowMessage&) override {}
  void OnTimer(std::uint32_t) override {
    const auto t = Clock::now();
    yul::CMyLock lock(dm_.DispatchMutex());
    const auto waited = Clock::now() - t;
    longest = std::max(longest, waited);
    over1ms += waited > std::chrono::milliseconds(1);
    over100us += waited > std::chrono::microseconds(100);
    ++probes;
    maxQueued = std::max(maxQueued, dm_.ReceiveQueueSize());
  }
  Clock::duration longest{};
  int probes = 0;
  int over1ms = 0;
  int over100us = 0;
  std::size_t maxQueued = 0;

 private:
  yul::CDataManager& dm_;
};

struct Shared {
  yul::test::ScratchFolder dir;
  NoDecoder decoder;
  yul::HeadlessLoop loop;
  yul::test::MessageRecorder views;
  std::unique_ptr<yul::CDataManager> dm;
  TimingDispatcher* timing = nullptr;
  double endToEndSeconds = 0;  // for kPushes packets
  double longestWaitMicros = 0;
  double longestDispatchMicros = 0;
  int probes = 0;
  std::size_t peakQueued = 0;
  std::size_t peakBytes = 0;
  bool ok = false;
};

Shared& State() {
  static Shared s;
  return s;
}

void BM_EndToEndLoopback(benchmark::State& state) {
  Shared& s = State();
  for (auto _ : state) {
    yul::test::PeerProcess peer({"--seed", "11", "--stocks", "300", "--date", "20240105", "--push-rate", "max",
                                 "--push-count", std::to_string(kPushes), "--push-kinds", "cprc",
                                 "--push-after-scan"});
    if (!peer.ok()) {
      state.SkipWithError("the test peer did not start");
      return;
    }
    s.dm = std::make_unique<yul::CDataManager>(s.dir.path());
    s.dm->SetPoster(&s.loop);
    const yul::WindowHandle view = s.loop.Register(&s.views);
    s.dm->SetKJView(view);
    s.dm->SetTopBar(view);
    auto timing = std::make_unique<TimingDispatcher>(std::make_unique<yul::CPacketDispatcher>(*s.dm, s.decoder));
    s.timing = timing.get();
    s.dm->SetDispatcher(std::move(timing));
    s.dm->StartWorker();

    yul::CKJSocket socket(s.loop, *s.dm, u"bench");
    s.dm->SetSocket(&socket);
    socket.ConnectServer(u"127.0.0.1", peer.dataPort());
    auto limit = std::chrono::seconds(60);
    if (!s.loop.RunUntil([&] { return s.views.Has(yul::UM_PACKET_EVENT, yul::gbn::kLogin, 1); }, limit)) {
      state.SkipWithError("no login reply");
      return;
    }
    yul::Packet scan(yul::gbn::kScanRequest);
    scan.AddValue(yul::tag::P_SHCODES, s.dm->SetSearchKind(yul::search_kind::kDefault));
    scan.AddIntValue(yul::tag::IDX, yul::search_kind::kDefault);
    scan.AddIntValue(yul::tag::MARKET, 0);
    scan.AddIntValue(yul::tag::CHK, 1);
    socket.SendPacket(scan);

    MutexProbe probe(*s.dm);
    const yul::WindowHandle probeHandle = s.loop.Register(&probe);
    s.loop.SetTimer(probeHandle, 1, std::chrono::milliseconds(1));
    const bool done = s.loop.RunUntil([&] { return s.timing->Count() >= kPushes; }, limit);
    s.loop.Unregister(probeHandle);
    s.dm->StopWorker();
    if (!done) {
      state.SkipWithError("the pushes did not all arrive");
      return;
    }
    s.endToEndSeconds = s.timing->Seconds() * kPushes / (kPushes - 1);
    s.longestWaitMicros = std::chrono::duration<double, std::micro>(probe.longest).count();
    s.longestDispatchMicros = std::chrono::duration<double, std::micro>(s.timing->LongestDispatch()).count();
    s.probes = probe.probes;
    s.peakQueued = probe.maxQueued;
    s.peakBytes = s.dm->Budget().Peak();
    state.counters["max_queued"] = static_cast<double>(probe.maxQueued);
    state.counters["waits_over_100us"] = probe.over100us;
    state.counters["waits_over_1ms"] = probe.over1ms;
    s.ok = true;
    state.SetIterationTime(s.endToEndSeconds);
  }
  state.counters["packets_per_s"] = kPushes / s.endToEndSeconds;
  state.counters["ui_longest_wait_us"] = s.longestWaitMicros;
}

void BM_DispatchTightLoop(benchmark::State& state) {
  Shared& s = State();
  if (!s.ok) {
    state.SkipWithError("needs the end-to-end run first");
    return;
  }
  std::vector<yul::Packet> packets;
  for (const auto& t : s.timing->Texts()) packets.emplace_back(std::u16string_view(t));
  s.timing->StopRecording();  // from here the wrapper only passes packets on
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kPushes; ++i) s.dm->Dispatch(packets[static_cast<std::size_t>(i) % packets.size()]);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
  state.counters["packets_per_s"] =
      benchmark::Counter(static_cast<double>(kPushes) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_EndToEndLoopback)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatchTightLoop)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int rc = yul::bench::RunWithRatios(
      argc, argv,
      {{"wire: pushes applied end to end vs Dispatch tight loop", "BM_EndToEndLoopback/iterations:1/manual_time",
        "BM_DispatchTightLoop/iterations:5/manual_time", 0.5}});
  const Shared& s = State();
  if (s.ok) {
    std::printf("wire: UI thread's longest wait for the dispatch mutex %.1f us over %d probes (goal < 1000 us) %s\n",
                s.longestWaitMicros, s.probes, s.longestWaitMicros < 1000 ? "met" : "NOT MET");
    std::printf("wire: the worker's longest push dispatch (what it holds the mutex for) %.1f us\n",
                s.longestDispatchMicros);
    std::printf("wire: receive queue peak %zu packets, %.1f MiB\n", s.peakQueued,
                static_cast<double>(s.peakBytes) / (1 << 20));
  }
  return rc;
}
