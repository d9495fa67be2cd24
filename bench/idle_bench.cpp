// What the whole program costs the UI thread when there is little to do: the
// program logged in against the test peer, the market open, a stock selected
// and the pointer resting outside the main window. Three runs, each on a peer
// of its own: the peer sending nothing, the peer pushing 20 quotes and books
// a second, and the replay of the stock playing at 64 times real speed. Each
// figure is the UI thread's CPU time over 10 s of the program's own event
// loop as a share of one core, with the times the thread was woken in those
// 10 s (its voluntary context switches) per second beside it.
//
// Absolute figures, not ratios: the goals are shares of one core. Needs a
// display (xvfb-run) and python3.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "bench/program_session.h"
#include "bench/window_bench.h"
#include "market/hoga_view.h"
#include "replay/play_frame.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/locks.h"
#include "session/protocol.h"
#include "shell/main_frame.h"
#include "shell/yul_app.h"
#include "tests/ui/screenshot.h"
#include "ui_support/pump.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kMeasured = 10s;
constexpr auto kSettle = 3s;

struct Figures {
  bool ok = false;
  std::string stuck;     // what did not happen, when not ok
  double cpuShare = 0;   // of one core
  double wakesPerSecond = 0;
};

std::uint64_t ThreadWakes() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return static_cast<std::uint64_t>(u.ru_nvcsw);
}

// The program's own loop, as wxEntry runs it, for `span`.
void RunLoopFor(std::chrono::milliseconds span) {
  wxGUIEventLoop loop;
  wxTimer stop;
  stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
  stop.StartOnce(static_cast<int>(span.count()));
  loop.Run();
}

std::u16string FirstStock(yul::CDataManager& dm) {
  yul::CMyLock lock(dm.DispatchMutex());
  std::u16string best;
  for (const auto& [code, entry] : dm.StockMasterLocked()) {
    if (entry->GetIntValue(yul::tag::MARKET) == 1 && (best.empty() || code < best)) best = code;
  }
  return best;
}

// One run of the whole program on a peer of its own: logged in, measured,
// stopped.
class ProgramRun {
 public:
  Figures Measure(const std::vector<std::string>& peerArgs, bool replay) {
    Figures f;
    std::vector<std::string> args = {"--seed", "3", "--clock", "100000"};
    args.insert(args.end(), peerArgs.begin(), peerArgs.end());
    yul::bench::ProgramSession session(args);
    if (!session.ok()) return Fail(f, "the peer did not start");
    yul::CYULApp app(session.folder());
    if (!session.Start(app, "idle1", "demo")) return Fail(f, "the program did not start");
    f = Phase(app, replay);
    yul::bench::ProgramSession::Stop(app);
    return f;
  }

 private:
  static Figures Fail(Figures& f, const char* what) {
    f.stuck = what;
    return f;
  }

  Figures Phase(yul::CYULApp& app, bool replay) {
    Figures f;
    yul::CDataManager& dm = *app.m_pDataManager;
    yul::CHogaView* hoga = app.MainFrame()->GetHogaView();
    const bool connected = yul::test::PumpUntil(
        [&] {
          yul::CMyLock lock(dm.DispatchMutex());
          return dm.GetSocket() != nullptr && dm.GetSocket()->IsConnected() && !dm.StockMasterLocked().empty();
        },
        20s);
    if (hoga == nullptr || !connected) return Fail(f, "no session");
    const std::u16string code = FirstStock(dm);
    yul::Packet select(yul::gbn::kStockSnapshot);
    select.AddValue(yul::tag::SHCODE, code);
    if (dm.GetSocket()->SendPacket(select) <= 0) return Fail(f, "the stock could not be asked for");
    if (!yul::test::PumpUntil([&] { return hoga->GetCurrentCode() == code; }, 15s))
      return Fail(f, "the stock was not selected");
    if (replay) {
      if (!hoga->OpenPlayer()) return Fail(f, "no replay window");
      auto* frame = dynamic_cast<yul::CPlayFrame*>(hoga->PlayFrame());
      if (frame == nullptr) return Fail(f, "no replay window");
      yul::CPlayerWnd& player = frame->Player();
      if (!yul::test::PumpUntil(
              [&] { return player.Core().m_bLoaded.load() == 1 && !player.LoadWnd().IsShown(); }, 30s))
        return Fail(f, "the replay did not load");
      player.Core().m_play.m_nSpeed.store(64);
    }
    // The pointer rests outside every window of the program.
    wxUIActionSimulator().MouseMove(wxGetDisplaySize().x - 2, wxGetDisplaySize().y - 2);
    RunLoopFor(kSettle);
    const double cpu0 = yul::bench::ThreadCpuSeconds();
    const std::uint64_t wakes0 = ThreadWakes();
    const auto t0 = std::chrono::steady_clock::now();
    RunLoopFor(kMeasured);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.cpuShare = (yul::bench::ThreadCpuSeconds() - cpu0) / wall;
    f.wakesPerSecond = static_cast<double>(ThreadWakes() - wakes0) / wall;
    f.ok = true;
    if (const char* shot = std::getenv("YUL_IDLE_SCREENSHOT"))
      yul::test::SaveScreenshot(shot, wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    return f;
  }
};

struct Case {
  const char* label;
  std::vector<std::string> peerArgs;
  bool replay;
  double goal;  // share of one core, at most
};

const Case kCases[] = {
    {"idle, the peer sending nothing", {}, false, 0.01},
    {"20 pushes a second", {"--push-rate", "20", "--push-after-select"}, false, 0.05},
    {"the replay playing at x64", {}, true, 0.15},
};
Figures g_figures[std::size(kCases)];

void BM_Program(benchmark::State& state) {
  const auto i = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    ProgramRun run;
    g_figures[i] = run.Measure(kCases[i].peerArgs, kCases[i].replay);
    if (!g_figures[i].ok) {
      state.SkipWithError(g_figures[i].stuck.c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(kMeasured).count() * g_figures[i].cpuShare);
  }
  state.counters["cpu_percent"] = 100 * g_figures[i].cpuShare;
  state.counters["wakeups_per_s"] = g_figures[i].wakesPerSecond;
}
BENCHMARK(BM_Program)->DenseRange(0, std::size(kCases) - 1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int rc = yul::bench::RunWindowBench(argc, argv, "idle_bench", {});
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const Case& c = kCases[i];
    const Figures& f = g_figures[i];
    if (!f.ok) {
      if (!f.stuck.empty()) std::printf("idle: %-32s not measured: %s\n", c.label, f.stuck.c_str());
      continue;
    }
    std::printf("idle: %-32s UI thread %5.2f %% of a core, %5.0f wake-ups/s (goal <= %.0f %%) %s\n", c.label,
                100 * f.cpuShare, f.wakesPerSecond, 100 * c.goal, f.cpuShare <= c.goal ? "met" : "NOT MET");
  }
  return rc;
}
