// The scan-result view in tile mode with a whole market's scan: 3,000
// records of 50 daily lines each. The UI time of showing them (the 3014
// notice: the rebuild, the layout, the paints of the tiles in view) the first
// time, when the board has only its ten tiles, and again, when a board that
// showed them before takes them anew; then a sort bar click (by name) and a
// page of scrolling; last the same result refilled into the grid (grid
// mode). Beside each, the longest wait of another thread for the
// dispatch mutex meanwhile (the dispatcher is that thread) and the RSS the
// first show added. The same view with a scan of 300 records is the
// baseline of the ratio lines.
//
// UI time: the UI thread's CPU time from the post to the end of the pass
// that handled the last paint; the longest single pass is printed too. Needs
// a display: run under xvfb-run.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/scan_view_fixture.h"
#include "bench/window_bench.h"
#include "market/kj_tile.h"
#include "market/kj_view.h"
#include "market_model/tile_records.h"
#include "session/locks.h"
#include "session/protocol.h"
#include "session/window_messages.h"

namespace {

using yul::bench::PaintCount;
using yul::bench::Pump;
using yul::bench::RssMiB;
using yul::bench::ThreadCpuSeconds;

// Another thread taking the dispatch mutex every millisecond, as the
// dispatcher does for each packet; the longest wait since the last Take.
class MutexProbe {
 public:
  explicit MutexProbe(yul::CDataManager& dm)
      : thread_([this, &dm](std::stop_token stop) {
          while (!stop.stop_requested()) {
            const auto start = std::chrono::steady_clock::now();
            { yul::CMyLock lock(dm.DispatchMutex()); }
            const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            double seen = longest_.load();
            while (waited > seen && !longest_.compare_exchange_weak(seen, waited)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  double Take() { return longest_.exchange(0); }

 private:
  std::atomic<double> longest_{0};
  std::jthread thread_;
};

struct Turn {
  double ui = 0;       // UI CPU seconds
  double longest = 0;  // longest single pass, wall seconds
  double mutexWait = 0;
  double rssMiB = 0;   // added by this turn
};

// One view with its own data manager and `records` results.
struct Board : yul::bench::ScanViewFixture {
  std::unique_ptr<MutexProbe> probe;
  std::map<std::string, Turn> turns;
};

std::unique_ptr<PaintCount> g_paints;
std::map<int, std::unique_ptr<Board>> g_boards;

std::unique_ptr<Board> MakeBoard(int records) {
  if (!g_paints) g_paints = std::make_unique<PaintCount>();
  auto b = std::make_unique<Board>();
  b->dm->StoreSearchKind(yul::gbn::kScanRising);
  b->dm->SetViewMode(0);
  const auto days = yul::test::DailyLines(yul::test::Days(50));
  for (int i = 0; i < records; ++i) {
    yul::test::ResultSpec s;
    s.code = yul::IntToText(100000 + i);
    // Names with ties, so the sort has equal keys to place.
    s.name = u"종목" + yul::IntToText((i * 7919) % (records / 2 + 1));
    s.day50 = days;
    s.price = 10000 + 10 * (i % 50);
    s.capture = i % 4 == 0 ? s.price + 10 : 0;
    s.totalAsk = i % 3 == 1 ? 2500 : 900;
    b->AddRecord(s);
  }
  b->ShowView();
  b->probe = std::make_unique<MutexProbe>(*b->dm);
  return b;
}

template <typename Step>
Turn Measure(Board& b, Step step) {
  b.probe->Take();
  const double rss = RssMiB();
  const double start = ThreadCpuSeconds();
  step();
  // Until nothing has been painted for 150 ms.
  const yul::bench::QuietPump q =
      yul::bench::PumpUntilQuiet(*g_paints, start, std::chrono::milliseconds(150), std::chrono::seconds(60));
  Turn t;
  t.ui = q.ui;
  t.longest = q.longest;
  t.mutexWait = b.probe->Take();
  t.rssMiB = RssMiB() - rss;
  Pump(std::chrono::milliseconds(200));
  return t;
}

void PostScanEnd(Board& b) {
  b.loop->Post(b.view->Handle(), yul::WindowMessage(yul::UM_PACKET_EVENT, yul::gbn::kScanEnd, 0));
}

// The board's turns, in order: first show, show again, sort, scroll, grid.
const std::map<std::string, Turn>& Turns(int records) {
  auto& b = g_boards[records];
  if (b) return b->turns;
  b = MakeBoard(records);
  Board& x = *b;
  x.turns["show"] = Measure(x, [&] { PostScanEnd(x); });
  x.view->ClearResults();
  Pump(std::chrono::milliseconds(200));
  x.turns["again"] = Measure(x, [&] { PostScanEnd(x); });
  x.turns["sort"] = Measure(x, [&] {
    x.view->TileBoard().sortKey = yul::kSortName;
    x.view->TileBoard().sortAscending = 1;
    x.view->TileBoard().Layout();
  });
  x.turns["scroll"] = Measure(x, [&] {
    for (int i = 0; i < 3; ++i) x.view->TileBoard().Scroller().Model().OnVScroll(yul::ScrollCode::kPageDown);
  });
  x.turns["grid"] = Measure(x, [&] {
    x.dm->SetViewMode(1);
    PostScanEnd(x);
  });
  return b->turns;
}

void Report(benchmark::State& state, int records, const char* turn) {
  const Turn& t = Turns(records).at(turn);
  for (auto _ : state) state.SetIterationTime(t.ui);
  state.counters["longest_pass_ms"] = t.longest * 1e3;
  state.counters["mutex_wait_ms"] = t.mutexWait * 1e3;
  state.counters["rss_MiB"] = t.rssMiB;
}

// The turns in the order they run, by the names of their benchmarks
// (BM_<name>300, BM_<name>3000) and ratio lines.
struct TurnName {
  const char* key;
  const char* bench;
  const char* label;
};
const TurnName kTurnNames[] = {
    {"show", "Show", "first show in tile mode"}, {"again", "Again", "shown again"},
    {"sort", "Sort", "sort by name"},            {"scroll", "Scroll", "three pages down"},
    {"grid", "Grid", "refilled into the grid"},
};

// Registers each turn at 300 and 3,000 records; the ratio lines of 3,000
// against 300.
std::vector<yul::bench::Ratio> RegisterTurns() {
  std::vector<yul::bench::Ratio> ratios;
  for (const TurnName& t : kTurnNames) {
    for (const int records : {300, 3000}) {
      benchmark::RegisterBenchmark((std::string("BM_") + t.bench + std::to_string(records)).c_str(),
                                   [records, key = t.key](benchmark::State& s) { Report(s, records, key); })
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
    const std::string name = std::string("BM_") + t.bench;
    ratios.push_back({std::string("3,000 records vs 300: ") + t.label, name + "3000/iterations:1/manual_time",
                      name + "300/iterations:1/manual_time", 3.0, false});
  }
  return ratios;
}

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWindowBench(
      argc, argv, "tile_board_bench", RegisterTurns(),
      [] {
        // The bound of a whole market's scan, as UI time (when the run
        // measured the 3,000 records: a filter may leave them out).
        if (g_boards.count(3000) != 0) {
          const Turn& show = Turns(3000).at("show");
          std::printf("3,000 records shown in tile mode: %.1f ms of UI time, longest pass %.1f ms, dispatch mutex "
                      "waited %.2f ms, RSS +%.1f MiB (goal <= 300 ms) %s\n",
                      show.ui * 1e3, show.longest * 1e3, show.mutexWait * 1e3, show.rssMiB,
                      show.ui <= 0.3 ? "met" : "NOT MET");
        }
        g_paints.reset();
        for (auto& [records, board] : g_boards) {
          board->probe.reset();
          board->End();
        }
        g_boards.clear();
      });
}
