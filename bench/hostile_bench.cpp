// The whole program (in this process, on the toolkit's real loop) taking in
// what a faulty server or a real exchange day can send, from the test peer's
// hostile modes: the UI thread's longest turn, probed by a 10 ms timer on the
// loop (its longest gap between two ticks; each tick takes the dispatch
// mutex as a paint does), and the growth of the peak RSS
// over the moment the session starts. A calm session (a stock selected, its
// charts and book) is measured the same way beside them.
//
// Each input runs in a child process of its own (this program with
// --input=N), so one input's memory does not count in the next, and an input
// that takes longer than kChildTimeout or grows past kChildRss is stopped and
// reported "over" with what was seen until then. Needs a display (xvfb-run)
// and python3.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/evtloop.h>
#include <wx/timer.h>

#include <benchmark/benchmark.h>

#include "bench/program_session.h"
#include "bench/window_bench.h"
#include "market/hoga_view.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/locks.h"
#include "session/protocol.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using yul::bench::ProcStatusKb;

constexpr auto kChildTimeout = 240s;
constexpr long kChildRssMb = 2500;
// The goals.
constexpr double kTurnGoalMs = 100;
constexpr double kRssGoalMb = 200;
// After the input has left the peer, the loop is measured until it has been
// calm (no gap over kCalmGap) for kCalmFor, and at least for kAfterSent.
constexpr auto kAfterSent = 3s;
constexpr auto kCalmFor = 1s;
constexpr auto kCalmGap = 40ms;
// The flood is measured for this long from its first push.
constexpr auto kFloodFor = 10s;

enum class Apply { kNothing, kSelect, kReplay };

struct Input {
  const char* label;
  const char* mode;  // the peer's --misbehave, "" for a calm session
  long size;
  Apply apply;
  long sent;  // what the peer must have sent of it ("misbehaved")
  std::vector<std::string> peerArgs;
};

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = {
      {"calm session, a stock selected", "", 0, Apply::kSelect, 0, {}},
      {"calm session, a replay opened", "", 0, Apply::kReplay, 0, {}},
      // The most lines under the decoder's own cap of 64 MiB of text.
      {"chart bomb: 2 x 3.0 M candle lines", "chart-bomb", 3'000'000, Apply::kSelect, 2, {}},
      {"replay chunk bomb: 33.5 M records", "replay-bomb", 33'500'000, Apply::kReplay, 1, {}},
      {"master of 250,000 entries, names descending", "big-master", 250'000, Apply::kNothing, 1, {}},
      {"scan of 100,000 records, 50 daily lines", "big-scan", 100'000, Apply::kNothing, 1, {}},
      {"scan of 3,000 records in tile mode", "market-scan", 3'000, Apply::kNothing, 1, {}},
      {"post flood of the selected stock, 10 s", "post-flood", 0, Apply::kSelect, 1, {}},
  };
  return inputs;
}

long JsonNumber(const std::string& json, const std::string& key) {
  const auto at = json.find("\"" + key + "\": ");
  return at == std::string::npos ? -1 : std::atol(json.c_str() + at + key.size() + 4);
}

// ---- The child: one input through the whole program ----

// Each tick takes the dispatch mutex for a moment, as every paint of a tile
// or a grid row and every search does: a worker that holds it long shows as
// a long turn of the UI thread.
class Probe : public wxTimer {
 public:
  explicit Probe(yul::CDataManager& dm) : dm_(dm) {}
  void Notify() override {
    { yul::CMyLock lock(dm_.DispatchMutex()); }
    const auto now = Clock::now();
    if (last_ != Clock::time_point{}) {
      const auto gap = now - last_;
      if (gap > longest_) longest_ = gap;
      if (gap > kCalmGap) lastBusy_ = now;
    }
    last_ = now;
  }
  double LongestMs() const { return std::chrono::duration<double, std::milli>(longest_).count(); }
  Clock::time_point LastBusy() const { return lastBusy_; }

 private:
  Clock::time_point last_{};
  Clock::time_point lastBusy_ = Clock::now();
  Clock::duration longest_{};
  yul::CDataManager& dm_;
};

int RunInput(const Input& in) {
  std::vector<std::string> args = {"--stocks", "60", "--seed", "4"};
  if (*in.mode) {
    args.insert(args.end(), {"--misbehave", in.mode, "--misbehave-size", std::to_string(in.size)});
  }
  args.insert(args.end(), in.peerArgs.begin(), in.peerArgs.end());
  yul::bench::ProgramSession session(args);
  if (!session.ok()) return 2;
  yul::CYULApp app(session.folder());
  if (!session.Start(app, "trader7", "demo")) return 3;

  // From here on: the session opens, the input comes.
  const long baseKb = ProcStatusKb("/proc/self/status", "VmRSS:");
  { std::ofstream("/proc/self/clear_refs") << "5"; }  // the peak from now on
  std::printf("BASE %ld\n", baseKb);
  std::fflush(stdout);

  std::atomic<long> sent{-1}, blocked{0};
  std::jthread poller([&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      const std::string log = session.peer().Get("/_data/log");
      if (!log.empty()) {
        sent.store(JsonNumber(log, "misbehaved"));
        blocked.store(JsonNumber(log, "blocked"));
      }
      std::this_thread::sleep_for(100ms);
    }
  });

  yul::CDataManager& dm = *app.m_pDataManager;
  Probe probe(dm);
  probe.Start(10);
  wxGUIEventLoop loop;
  enum class Phase { kSession, kQuote, kInput, kAfter } phase = Phase::kSession;
  Clock::time_point sentAt{};
  const Clock::time_point started = Clock::now();
  bool selected = false;
  std::u16string code;
  class Driver : public wxTimer {
   public:
    std::function<void()> step;
    void Notify() override { step(); }
  } driver;
  driver.step = [&] {
    yul::CHogaView* hoga = app.MainFrame() ? app.MainFrame()->GetHogaView() : nullptr;
    switch (phase) {
      case Phase::kSession: {
        yul::CMyLock lock(dm.DispatchMutex());
        if (dm.GetSocket() == nullptr || !dm.GetSocket()->IsConnected()) return;
        if (in.apply == Apply::kNothing) {
          phase = Phase::kInput;
          return;
        }
        if (dm.StockMasterLocked().empty()) return;
        for (const auto& [c, entry] : dm.StockMasterLocked()) {
          if (entry->GetIntValue(yul::tag::MARKET) == 1 && entry->GetIntValue(yul::tag::ETFGUBUN) == 0 &&
              (code.empty() || c < code))
            code = c;
        }
        phase = Phase::kQuote;
        return;
      }
      case Phase::kQuote:
        if (!selected) {
          yul::Packet select(yul::gbn::kStockSnapshot);
          select.AddValue(yul::tag::SHCODE, code);
          dm.GetSocket()->SendPacket(select);
          selected = true;
        }
        if (in.apply == Apply::kReplay) {
          if (hoga == nullptr || hoga->CopyQuote().quote.price == 0) return;
          hoga->OpenPlayer();
        }
        phase = Phase::kInput;
        return;
      case Phase::kInput:
        if (sent.load() < in.sent && *in.mode) return;
        if (!*in.mode && (hoga == nullptr || hoga->CopyQuote().quote.price == 0)) return;
        sentAt = Clock::now();
        phase = Phase::kAfter;
        return;
      case Phase::kAfter: {
        const auto now = Clock::now();
        const bool flood = std::strcmp(in.mode, "post-flood") == 0;
        if (flood ? now - sentAt >= kFloodFor
                  : now - sentAt >= kAfterSent && now - probe.LastBusy() >= kCalmFor)
          loop.Exit();
        return;
      }
    }
  };
  driver.Start(50);
  loop.Run();
  probe.Stop();
  driver.Stop();
  const long peakKb = ProcStatusKb("/proc/self/status", "VmHWM:");
  std::printf("RESULT longest_gap_ms=%.1f rss_growth_mb=%.1f peak_mb=%.1f blocked=%ld seconds=%.1f\n",
              probe.LongestMs(), (peakKb - baseKb) / 1024.0, peakKb / 1024.0, blocked.load(),
              std::chrono::duration<double>(Clock::now() - started).count());
  std::fflush(stdout);
  poller.request_stop();
  poller.join();
  // The figures are out; the program's own shut-down is not measured.
  std::_Exit(0);
}

// ---- The parent: one child per input, watched ----

struct Outcome {
  bool over = false;
  std::string why;
  double gapMs = -1;
  double rssMb = -1;
  long blocked = -1;
  double seconds = 0;
};

std::vector<Outcome>& Outcomes() {
  static std::vector<Outcome> outcomes(Inputs().size());
  return outcomes;
}

double Field(const std::string& line, const std::string& key) {
  const auto at = line.find(key + "=");
  return at == std::string::npos ? -1 : std::atof(line.c_str() + at + key.size() + 1);
}

Outcome RunChild(std::size_t index) {
  Outcome out;
  int pipeFd[2];
  if (::pipe2(pipeFd, O_CLOEXEC) != 0) return out;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, pipeFd[1], 1);
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string arg = "--input=" + std::to_string(index);
  char* argv[] = {exe.data(), arg.data(), nullptr};
  pid_t pid = -1;
  const auto start = Clock::now();
  if (::posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  ::close(pipeFd[1]);
  if (pid <= 0) {
    ::close(pipeFd[0]);
    out.over = true;
    out.why = "did not start";
    return out;
  }
  std::string text;
  long baseKb = -1, maxKb = 0;
  const std::string status = "/proc/" + std::to_string(pid) + "/status";
  bool ended = false;
  while (!ended) {
    pollfd p{pipeFd[0], POLLIN, 0};
    if (::poll(&p, 1, 100) == 1) {
      char buf[4096];
      const ssize_t n = ::read(pipeFd[0], buf, sizeof buf);
      if (n <= 0) ended = true;
      else text.append(buf, static_cast<std::size_t>(n));
    }
    if (baseKb < 0 && text.find("BASE ") != std::string::npos) baseKb = std::atol(text.c_str() + text.find("BASE ") + 5);
    const long rss = ProcStatusKb(status, "VmRSS:");
    if (rss > maxKb) maxKb = rss;
    const bool tooLong = Clock::now() - start > kChildTimeout;
    const bool tooBig = rss / 1024 > kChildRssMb;
    if (!ended && (tooLong || tooBig)) {
      ::kill(pid, SIGKILL);
      out.over = true;
      out.why = tooLong ? "over: still busy after " + std::to_string(kChildTimeout.count()) + " s"
                        : "over: RSS past " + std::to_string(kChildRssMb) + " MB";
      break;
    }
  }
  ::close(pipeFd[0]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const auto result = text.find("RESULT ");
  if (!out.over && result != std::string::npos) {
    const std::string line = text.substr(result);
    out.gapMs = Field(line, "longest_gap_ms");
    out.rssMb = Field(line, "rss_growth_mb");
    out.blocked = static_cast<long>(Field(line, "blocked"));
  } else {
    if (!out.over) {
      out.over = true;
      out.why = "ended without figures (status " + std::to_string(st) + ")";
    }
    // What was seen: the turn is at least the time it was stopped after.
    if (baseKb >= 0) out.rssMb = (maxKb - baseKb) / 1024.0;
  }
  return out;
}

void BM_Hostile(benchmark::State& state) {
  const auto index = static_cast<std::size_t>(state.range(0));
  Outcome o;
  for (auto _ : state) {
    o = RunChild(index);
    state.SetIterationTime(o.seconds);
  }
  Outcomes()[index] = o;
  state.SetLabel(Inputs()[index].label);
  if (o.gapMs >= 0) state.counters["longest_turn_ms"] = o.gapMs;
  if (o.rssMb >= 0) state.counters["rss_growth_MB"] = o.rssMb;
  if (o.blocked >= 0) state.counters["peer_blocked"] = static_cast<double>(o.blocked);
}

}  // namespace

int main(int argc, char** argv) {
  if (!yul::bench::HasDisplay("hostile_bench")) return 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--input=", 8) == 0) {
      const auto index = static_cast<std::size_t>(std::atoi(argv[i] + 8));
      if (index >= Inputs().size()) return 2;
      int one = 1;
      char* none[] = {argv[0], nullptr};
      if (!yul::bench::StartToolkit(one, none)) return 1;
      return RunInput(Inputs()[index]);
    }
  }
  for (std::size_t i = 0; i < Inputs().size(); ++i) {
    benchmark::RegisterBenchmark("BM_Hostile", BM_Hostile)
        ->Arg(static_cast<int64_t>(i))
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (std::size_t i = 0; i < Inputs().size(); ++i) {
    const Outcome& o = Outcomes()[i];
    if (o.seconds == 0) continue;  // filtered out
    const bool calm = *Inputs()[i].mode == '\0';
    const bool met = !o.over && o.gapMs <= kTurnGoalMs && o.rssMb <= kRssGoalMb;
    char turn[32], rss[32];
    if (o.over) std::snprintf(turn, sizeof turn, "over");
    else std::snprintf(turn, sizeof turn, "%.0f ms", o.gapMs);
    if (o.rssMb >= 0) std::snprintf(rss, sizeof rss, "%s%.0f MB", o.over ? ">= " : "", o.rssMb);
    else std::snprintf(rss, sizeof rss, "?");
    std::printf("hostile %-46s longest turn %-9s (goal <= %.0f)  RSS growth %-10s (goal <= %.0f)  %s%s%s\n",
                Inputs()[i].label, turn, kTurnGoalMs, rss, kRssGoalMb, calm ? "baseline" : met ? "met" : "NOT MET",
                o.over ? "  " : "", o.over ? o.why.c_str() : "");
    if (std::strcmp(Inputs()[i].mode, "post-flood") == 0 && o.blocked >= 0)
      std::printf("hostile   the flood found the program's socket full (paused) %ld times\n", o.blocked);
  }
  return 0;
}
