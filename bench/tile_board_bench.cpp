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
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/uiaction.h>

#include "bench/bench_ratio.h"
#include "market/kj_tile.h"
#include "market/kj_view.h"
#include "market_model/tile_records.h"
#include "platform/ui/toolkit_setup.h"
#include "platform/ui/wx_event_loop.h"
#include "session/data_manager.h"
#include "session/locks.h"
#include "session/payload_decoder.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "support/temp_dir.h"

namespace {

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

class NoDecoder : public yul::IPayloadDecoder {
 public:
  std::u16string Decode(std::u16string_view text) const override { return std::u16string(text); }
};

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double RssMiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

class PaintCount : public wxEventFilter {
 public:
  PaintCount() { wxEvtHandler::AddFilter(this); }
  ~PaintCount() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT) {
      ++total;
      last = std::chrono::steady_clock::now();
    }
    return Event_Skip;
  }
  int total = 0;
  std::chrono::steady_clock::time_point last;
};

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

// Handles what is pending until nothing has been painted for 150 ms.
Turn PumpUntilQuiet(const PaintCount& paints, double cpuStart) {
  Turn t;
  const auto begun = std::chrono::steady_clock::now();
  const int paintsBefore = paints.total;
  double end = ThreadCpuSeconds();
  for (;;) {
    const int before = paints.total;
    const auto passStart = std::chrono::steady_clock::now();
    wxTheApp->Yield(true);
    const auto now = std::chrono::steady_clock::now();
    t.longest = std::max(t.longest, std::chrono::duration<double>(now - passStart).count());
    if (paints.total != before) end = ThreadCpuSeconds();
    if (paints.total > paintsBefore && now - paints.last > std::chrono::milliseconds(150)) break;
    if (now - begun > std::chrono::seconds(60)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  t.ui = end - cpuStart;
  return t;
}

void Pump(std::chrono::milliseconds span) {
  const auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) {
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// One view with its own data manager and `records` results.
struct Board {
  yul::test::TempDir dir;
  NoDecoder decoder;
  std::unique_ptr<yul::CDataManager> dm;
  wxFrame* frame = nullptr;
  yul::CKJView* view = nullptr;
  std::unique_ptr<MutexProbe> probe;
  std::map<std::string, Turn> turns;
};

std::unique_ptr<yul::WxEventLoop> g_loop;
std::unique_ptr<PaintCount> g_paints;

std::unique_ptr<Board> MakeBoard(int records) {
  auto b = std::make_unique<Board>();
  b->dm = std::make_unique<yul::CDataManager>(b->dir.path());
  b->dm->SetBusinessDate(20240131);
  b->dm->SetPoster(g_loop.get());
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
    auto record = std::shared_ptr<yul::CKJData>(yul::test::MakeRecord(s));
    yul::CMyLock lock(b->dm->DispatchMutex());
    b->dm->ScanResultsLocked().emplace(s.code, std::move(record));
  }
  b->frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 800));
  b->view = new yul::CKJView;
  b->view->Create(b->frame, wxID_ANY, *g_loop, *b->dm, b->decoder);
  b->frame->Show();
  b->view->SetSize(0, 0, 980, 760);
  wxUIActionSimulator().MouseMove(1590, 990);  // the pointer off every tile
  Pump(std::chrono::milliseconds(500));
  b->probe = std::make_unique<MutexProbe>(*b->dm);
  return b;
}

template <typename Step>
Turn Measure(Board& b, Step step) {
  b.probe->Take();
  const double rss = RssMiB();
  const double start = ThreadCpuSeconds();
  step();
  Turn t = PumpUntilQuiet(*g_paints, start);
  t.mutexWait = b.probe->Take();
  t.rssMiB = RssMiB() - rss;
  Pump(std::chrono::milliseconds(200));
  return t;
}

void PostScanEnd(Board& b) {
  g_loop->Post(b.view->Handle(), yul::WindowMessage(yul::UM_PACKET_EVENT, yul::gbn::kScanEnd, 0));
}

// The board's turns, in order: first show, show again, sort, scroll, grid.
const std::map<std::string, Turn>& Turns(int records) {
  static std::map<int, std::unique_ptr<Board>> boards;
  auto& b = boards[records];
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

void BM_Show3000(benchmark::State& s) { Report(s, 3000, "show"); }
void BM_Show300(benchmark::State& s) { Report(s, 300, "show"); }
void BM_Again3000(benchmark::State& s) { Report(s, 3000, "again"); }
void BM_Again300(benchmark::State& s) { Report(s, 300, "again"); }
void BM_Sort3000(benchmark::State& s) { Report(s, 3000, "sort"); }
void BM_Sort300(benchmark::State& s) { Report(s, 300, "sort"); }
void BM_Scroll3000(benchmark::State& s) { Report(s, 3000, "scroll"); }
void BM_Scroll300(benchmark::State& s) { Report(s, 300, "scroll"); }
void BM_Grid3000(benchmark::State& s) { Report(s, 3000, "grid"); }
void BM_Grid300(benchmark::State& s) { Report(s, 300, "grid"); }

BENCHMARK(BM_Show300)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Show3000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Again300)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Again3000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort300)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort3000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scroll300)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scroll3000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grid300)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grid3000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("tile_board_bench: needs a display; run it under xvfb-run\n");
    return 0;
  }
  yul::PrepareToolkit();
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  g_loop = std::make_unique<yul::WxEventLoop>();
  g_paints = std::make_unique<PaintCount>();
  const int rc = yul::bench::RunWithRatios(
      argc, argv,
      {{"3,000 records vs 300: first show in tile mode", "BM_Show3000/iterations:1/manual_time",
        "BM_Show300/iterations:1/manual_time", 3.0, false},
       {"3,000 records vs 300: shown again", "BM_Again3000/iterations:1/manual_time",
        "BM_Again300/iterations:1/manual_time", 3.0, false},
       {"3,000 records vs 300: sort by name", "BM_Sort3000/iterations:1/manual_time",
        "BM_Sort300/iterations:1/manual_time", 3.0, false},
       {"3,000 records vs 300: three pages down", "BM_Scroll3000/iterations:1/manual_time",
        "BM_Scroll300/iterations:1/manual_time", 3.0, false},
       {"3,000 records vs 300: refilled into the grid", "BM_Grid3000/iterations:1/manual_time",
        "BM_Grid300/iterations:1/manual_time", 3.0, false}});
  // The bound of a whole market's scan, as UI time.
  if (argc <= 1) {
    const Turn& show = Turns(3000).at("show");
    std::printf("3,000 records shown in tile mode: %.1f ms of UI time, longest pass %.1f ms, dispatch mutex "
                "waited %.2f ms, RSS +%.1f MiB (goal <= 300 ms) %s\n",
                show.ui * 1e3, show.longest * 1e3, show.mutexWait * 1e3, show.rssMiB,
                show.ui <= 0.3 ? "met" : "NOT MET");
  }
  g_paints.reset();
  for (wxWindow* w : wxTopLevelWindows) w->Destroy();
  while (!wxTopLevelWindows.empty()) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
