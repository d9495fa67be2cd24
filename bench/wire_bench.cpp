// End to end over loopback: a sender streams price pushes (2002 CPRC) as
// fast as the socket takes them; the session receives, frames, routes and
// dispatches them (socket events on a headless loop, the data manager's
// worker dispatching). Packets applied per second, against Dispatch in a
// tight loop on the same packets. The sender is a thread of this program
// that writes prepared pushes, so it is not the limit; the test peer (Python)
// is the second sender, for comparison. Meanwhile the loop's thread takes the
// dispatch mutex every millisecond, as a window reading the data does: its
// waits are reported (p50, p99, p99.9, longest, and what the worker was doing
// during the longest), with the receive queue's peak (packets, as the probe
// saw it, and bytes, as the receive budget counted it).
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_ratio.h"
#include "platform/core/text.h"
#include "platform/core/text_number.h"
#include "platform/core/headless_loop.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/packet_dispatcher.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "session/wire_test_support.h"
#include "support/identity_decoder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPushes = 200000;
// The peer's fast mode sends one pool of distinct pushes over and over; the
// tight loop replays that pool, so both runs apply the same packets.
constexpr std::size_t kPool = 4096;

// The pushes carry no encoded payload; the login's memo and master are not
// part of what is measured.
double ThreadCpuMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// One dispatch on the worker, under the dispatch mutex.
struct Hold {
  Clock::time_point start, end;
  double cpuStart = 0, cpuEnd = 0;  // the worker's CPU clock, microseconds
  std::int32_t gbn = 0;
};

// Times the pushes on the worker and keeps their texts for the tight loop.
class TimingDispatcher final : public yul::IPacketDispatcher {
 public:
  explicit TimingDispatcher(std::unique_ptr<yul::IPacketDispatcher> inner) : inner_(std::move(inner)) {
    texts_.reserve(kPool);
    holds_.reserve(kPushes + kPool);  // no reallocation on the worker, under the mutex
  }
  void Dispatch(yul::Packet& packet) override {
    const bool push = packet.Gbn() == yul::gbn::kRealTime;
    const auto start = Clock::now();
    const double cpu = ThreadCpuMicros();
    inner_->Dispatch(packet);
    if (!recording_.load(std::memory_order_relaxed)) return;
    const auto now = Clock::now();
    std::lock_guard<std::mutex> lock(mu_);
    holds_.push_back({start, now, cpu, ThreadCpuMicros(), packet.Gbn()});
    if (!push) return;
    longestDispatch_ = std::max(longestDispatch_, now - start);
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
  std::vector<Hold> Holds() const {
    std::lock_guard<std::mutex> lock(mu_);
    return holds_;
  }

 private:
  std::unique_ptr<yul::IPacketDispatcher> inner_;
  mutable std::mutex mu_;
  std::vector<std::u16string> texts_;
  std::vector<Hold> holds_;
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
    waits.push_back(std::chrono::duration<double, std::micro>(waited).count());
    if (waited > longest) {
      longest = waited;
      longestAt = t;
    }
    over1ms += waited > std::chrono::milliseconds(1);
    over100us += waited > std::chrono::microseconds(100);
    ++probes;
    maxQueued = std::max(maxQueued, dm_.ReceiveQueueSize());
  }
  Clock::duration longest{};
  Clock::time_point longestAt;
  std::vector<double> waits;  // microseconds
  int probes = 0;
  int over1ms = 0;
  int over100us = 0;
  std::size_t maxQueued = 0;

 private:
  yul::CDataManager& dm_;
};

// A data server that keeps up: on a thread of its own it answers the login
// and the scan (the same 300 stocks the pushes are for), then writes its
// prepared pushes, a pool of distinct ones over and over, in large writes as
// fast as the socket takes them.
class PushSender {
 public:
  static constexpr int kStocks = 300;

  PushSender() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listen_, 1) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    for (std::size_t i = 0; i < kPool; ++i) pool_ += Push(i);
    thread_ = std::jthread([this](std::stop_token stop) { Serve(stop); });
  }
  ~PushSender() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) ::close(listen_);
  }
  bool ok() const { return port_ != 0; }
  int port() const { return port_; }

 private:
  static std::string Code(std::size_t i) { return yul::Utf16ToUtf8(yul::IntToText(100000 + static_cast<int>(i % kStocks))); }
  // A quote line: time, sign, change, rate, price, open, high, low, side,
  // trade volume, day volume, and the rest as the peer sends them.
  static std::string Quote(std::size_t i) {
    const int price = 10000 + 10 * static_cast<int>(i % 97);
    char line[200];
    std::snprintf(line, sizeof line, "%06d|2|%d|0.71|%d||9900||10500||9800|+|%d|%d|0|3000|0|4000|0|0.0|0|%d|%d||0|%s",
                  100000 + static_cast<int>(i % 3000), price - 9900, price, 1 + static_cast<int>(i % 50),
                  100000 + static_cast<int>(i), price + 10, price, Code(i).c_str());
    return line;
  }
  static std::string Push(std::size_t i) {
    return "<PKT><GBN>2002</GBN><RES>CPRC</RES><STKCD>" + Code(i) + "</STKCD><DATA>" + Quote(i) +
           "</DATA><BTOT>" + std::to_string(123456 + i) + "</BTOT><STOT>" + std::to_string(234567 + i) +
           "</STOT></PKT>" + std::string(1, '\0');
  }
  static std::string Scan() {
    std::string out;
    for (std::size_t i = 0; i < kStocks; ++i) {
      out += "<PKT><GBN>3007</GBN><SHCODE>" + Code(i) + "</SHCODE><HNAME>STOCK" + std::to_string(i) +
             "</HNAME><MARKET>1</MARKET><CPKT>" + Quote(i) + "</CPKT><DT>20240105100000</DT><PRC>10000</PRC>" +
             "<BTOT>1000</BTOT><STOT>2000</STOT></PKT>" + std::string(1, '\0');
    }
    return out + "<PKT><GBN>3014</GBN><END>1</END><DT>20240105100000</DT></PKT>" + std::string(1, '\0');
  }

  // Reads until `ends` packet ends (NUL bytes) have arrived in all.
  bool ReadUntil(int fd, int ends, std::stop_token& stop) {
    char buf[4096];
    while (seen_ < ends) {
      pollfd p{fd, POLLIN, 0};
      if (stop.stop_requested()) return false;
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      seen_ += static_cast<int>(std::count(buf, buf + n, '\0'));
    }
    return true;
  }
  static bool SendAll(int fd, const std::string& bytes, std::size_t count, std::stop_token& stop) {
    std::size_t at = 0;
    while (at < count && !stop.stop_requested()) {
      const ssize_t n = ::send(fd, bytes.data() + at, count - at, MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += static_cast<std::size_t>(n);
    }
    return at == count;
  }

  void Serve(std::stop_token stop) {
    int fd = -1;
    while (fd < 0 && !stop.stop_requested()) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    if (fd < 0) return;
    const std::string login =
        std::string("<PKT><GBN>1</GBN><RTN>OK</RTN><DT>20240105100000</DT><JIF>1|21\n2|0\n</JIF></PKT>") + '\0';
    // The opening packet, then the scan request.
    if (ReadUntil(fd, 1, stop) && SendAll(fd, login, login.size(), stop) && ReadUntil(fd, 2, stop)) {
      const std::string scan = Scan();
      bool sent = SendAll(fd, scan, scan.size(), stop);
      for (int left = kPushes; sent && left > 0; left -= static_cast<int>(kPool)) {
        const std::size_t n = std::min<std::size_t>(kPool, static_cast<std::size_t>(left));
        sent = SendAll(fd, pool_, n == kPool ? pool_.size() : PrefixOf(n), stop);
      }
      ReadUntil(fd, 1 << 30, stop);  // until the session closes or the bench ends
    }
    ::close(fd);
  }
  // The bytes of the first n pushes of the pool.
  std::size_t PrefixOf(std::size_t n) const {
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) at = pool_.find('\0', at) + 1;
    return at;
  }

  int listen_ = -1;
  int port_ = 0;
  int seen_ = 0;
  std::string pool_;
  std::jthread thread_;
};

enum Sender { kCppSender = 0, kPythonPeer = 1 };

struct Run {
  yul::test::ScratchFolder dir;
  yul::test::IdentityDecoder decoder;
  yul::HeadlessLoop loop;
  yul::test::MessageRecorder views;
  std::unique_ptr<yul::CDataManager> dm;
  TimingDispatcher* timing = nullptr;
  double endToEndSeconds = 0;  // for kPushes packets
  double longestDispatchMicros = 0;
  std::vector<double> waits;  // the probe's, microseconds
  std::string longestCause;
  std::size_t peakQueued = 0;
  std::size_t peakBytes = 0;
  bool ok = false;
};

Run& State(int sender) {
  static Run runs[2];
  return runs[sender];
}

// What kept the probe waiting longest. The mutex is handed over in turn: the
// last dispatch that ended before the wait did was the holder's; from its
// end to the wait's end the mutex was the probe's already and the UI thread
// was waiting to be run. Before that dispatch began, the worker held the
// mutex for the drain of the receive queue (or was off the processor).
std::string CauseOf(Clock::time_point from, Clock::duration wait, const std::vector<Hold>& holds) {
  const Clock::time_point to = from + wait;
  std::size_t last = holds.size();
  for (std::size_t i = 0; i < holds.size() && holds[i].end <= to + std::chrono::microseconds(20); ++i) last = i;
  const auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
  char text[400];
  if (last == holds.size() || holds[last].end < from) {
    std::snprintf(text, sizeof text, "no dispatch ended during the wait");
    return text;
  }
  const Hold& h = holds[last];
  std::size_t ended = 0;  // dispatches that ended during the wait
  for (std::size_t i = last + 1; i-- > 0 && holds[i].end > from;) ++ended;
  // From the previous dispatch's end to this one's start: the worker's
  // time between packets and, under the mutex, the drain.
  const double gapWall = last > 0 ? us(h.start - holds[last - 1].end) : 0;
  const double gapCpu = last > 0 ? h.cpuStart - holds[last - 1].cpuEnd : 0;
  std::snprintf(text, sizeof text,
                "%zu dispatches ended during it (the mutex goes round in turn: more than one means the UI thread "
                "had not yet asked, being off the processor); the last began %.0f us into the wait, %.0f us after "
                "the one before (%.0f us of them on the processor), took %.0f us (%.0f us on the processor), and the "
                "UI thread then took %.0f us to run; it was of GBN %d",
                ended, std::max(0.0, us(h.start - from)), gapWall, gapCpu, us(h.end - h.start),
                h.cpuEnd - h.cpuStart, std::max(0.0, us(to - h.end)), h.gbn);
  return text;
}

void EndToEnd(benchmark::State& state, int sender) {
  Run& s = State(sender);
  for (auto _ : state) {
    std::unique_ptr<PushSender> cpp;
    std::unique_ptr<yul::test::PeerProcess> peer;
    int port = 0;
    if (sender == kCppSender) {
      cpp = std::make_unique<PushSender>();
      if (!cpp->ok()) {
        state.SkipWithError("the sender could not listen");
        return;
      }
      port = cpp->port();
    } else {
      peer = std::make_unique<yul::test::PeerProcess>(std::vector<std::string>{
          "--seed", "11", "--stocks", "300", "--date", "20240105", "--push-rate", "max", "--push-count",
          std::to_string(kPushes), "--push-kinds", "cprc", "--push-after-scan"});
      if (!peer->ok()) {
        state.SkipWithError("the test peer did not start");
        return;
      }
      port = peer->dataPort();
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
    socket.ConnectServer(u"127.0.0.1", port);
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
    probe.waits.reserve(4096);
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
    s.longestDispatchMicros = std::chrono::duration<double, std::micro>(s.timing->LongestDispatch()).count();
    s.waits = probe.waits;
    s.longestCause = CauseOf(probe.longestAt, probe.longest, s.timing->Holds());
    s.peakQueued = probe.maxQueued;
    s.peakBytes = s.dm->Budget().Peak();
    state.counters["max_queued"] = static_cast<double>(probe.maxQueued);
    state.counters["waits_over_100us"] = probe.over100us;
    state.counters["waits_over_1ms"] = probe.over1ms;
    s.ok = true;
    state.SetIterationTime(s.endToEndSeconds);
  }
  state.counters["packets_per_s"] = kPushes / s.endToEndSeconds;
}

void TightLoop(benchmark::State& state, int sender) {
  Run& s = State(sender);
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

void BM_EndToEndCppSender(benchmark::State& state) { EndToEnd(state, kCppSender); }
void BM_TightLoopCppSender(benchmark::State& state) { TightLoop(state, kCppSender); }
void BM_EndToEndPythonPeer(benchmark::State& state) { EndToEnd(state, kPythonPeer); }
void BM_TightLoopPythonPeer(benchmark::State& state) { TightLoop(state, kPythonPeer); }

BENCHMARK(BM_EndToEndCppSender)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TightLoopCppSender)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndToEndPythonPeer)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TightLoopPythonPeer)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void PrintWaits(const char* sender, const Run& s) {
  if (!s.ok) return;
  const double longest = s.waits.empty() ? 0 : *std::max_element(s.waits.begin(), s.waits.end());
  std::printf("wire (%s): UI thread's wait for the dispatch mutex over %zu probes: p50 %.1f us, p99 %.1f us, "
              "p99.9 %.1f us, longest %.1f us (goal < 1000 us) %s\n",
              sender, s.waits.size(), Percentile(s.waits, 0.5), Percentile(s.waits, 0.99), Percentile(s.waits, 0.999),
              longest, longest < 1000 ? "met" : "NOT MET");
  std::printf("wire (%s): the longest wait: %s\n", sender, s.longestCause.c_str());
  std::printf("wire (%s): the worker's longest push dispatch (what it holds the mutex for) %.1f us\n", sender,
              s.longestDispatchMicros);
  std::printf("wire (%s): receive queue peak %zu packets, %.1f MiB\n", sender, s.peakQueued,
              static_cast<double>(s.peakBytes) / (1 << 20));
}

}  // namespace

int main(int argc, char** argv) {
  const int rc = yul::bench::RunWithRatios(
      argc, argv,
      {{"wire: pushes applied end to end vs Dispatch tight loop", "BM_EndToEndCppSender/iterations:1/manual_time",
        "BM_TightLoopCppSender/iterations:5/manual_time", 0.5},
       {"  the same with the Python peer sending", "BM_EndToEndPythonPeer/iterations:1/manual_time",
        "BM_TightLoopPythonPeer/iterations:5/manual_time", 0.5}});
  PrintWaits("C++ sender", State(kCppSender));
  PrintWaits("Python peer", State(kPythonPeer));
  return rc;
}
