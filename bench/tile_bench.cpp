// The stock tile: what 300 bound tiles cost the UI thread while the pointer
// is elsewhere (no hover tick runs there) against the same tiles unbound, and
// one tile's whole paint against blitting a bitmap of its size.
//
// The idle figure is the UI thread's CPU time over 2 s with the loop pumped as
// the window tests pump it (handle what is pending, sleep 1 ms), bound and
// unbound in turns, three of each; the tick tests one flag and never asks the
// X server for the pointer. Needs a display: run under xvfb-run.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/uiaction.h>

#include "bench/bench_ratio.h"
#include "bench/blit_baseline.h"
#include "market/model/dispatch_record_reader.h"
#include "market/stk_item.h"
#include "market_model/tile_records.h"
#include "platform/ui/toolkit_setup.h"
#include "platform/ui/wx_event_loop.h"
#include "session/data_manager.h"
#include "session/locks.h"
#include "support/temp_dir.h"

namespace {

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

constexpr int kTiles = 300;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Pump(std::chrono::milliseconds span) {
  const auto until = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < until) {
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

struct Fixture {
  yul::test::TempDir dir;
  std::unique_ptr<yul::CDataManager> dm;
  std::unique_ptr<yul::WxEventLoop> loop;
  std::unique_ptr<yul::DispatchRecordReader> reader;
  wxFrame* frame = nullptr;
  std::vector<yul::CSTKItem*> tiles;
  std::vector<yul::CKJData*> records;
  yul::CSTKItem* painted = nullptr;
  wxBitmap target{160, 185, 24};
  wxBitmap picture{160, 185, 24};
};

Fixture& Get() {
  static Fixture* f = [] {
    auto* x = new Fixture;
    x->dm = std::make_unique<yul::CDataManager>(x->dir.path());
    x->dm->SetBusinessDate(20240131);
    x->loop = std::make_unique<yul::WxEventLoop>();
    x->reader = std::make_unique<yul::DispatchRecordReader>(*x->dm);
    x->frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(900, 620));
    x->frame->Show();
    for (int i = 0; i < kTiles; ++i) {
      yul::test::ResultSpec s;
      s.code = yul::IntToText(100000 + i);
      s.day50 = yul::test::DailyLines(yul::test::Days(30));
      s.capture = 10010;
      s.totalAsk = 2500;
      s.yulYmd = u"10,255,300,-5,40,80,120,160,200,240";
      auto record = std::shared_ptr<yul::CKJData>(yul::test::MakeRecord(s));
      record->alarmPrice2 = 10100;
      x->records.push_back(record.get());
      {
        yul::CMyLock lock(x->dm->DispatchMutex());
        x->dm->ScanResultsLocked().emplace(s.code, std::move(record));
      }
      auto* tile = new yul::CSTKItem;
      tile->Create(x->frame, wxID_ANY, wxRect((i % 5) * 168, (i / 5 % 3) * 195, 160, 185), *x->loop, *x->dm,
                   *x->reader);
      x->tiles.push_back(tile);
    }
    x->painted = x->tiles.front();
    x->painted->SetStock(x->records.front());
    // The pointer far from every tile.
    wxUIActionSimulator().MouseMove(1590, 990);
    Pump(std::chrono::milliseconds(1000));
    wxMemoryDC dc(x->picture);
    x->painted->PaintTo(dc);
    return x;
  }();
  return *f;
}

// The UI thread's CPU seconds over 2 s with the tiles bound or not, measured
// in turns (unbound, bound, ...) so that a machine growing busier or quieter
// weighs on both alike. Each turn starts after the paints of the change.
struct IdleCosts {
  double unbound = 0;
  double bound = 0;
};

const IdleCosts& MeasureIdle() {
  static const IdleCosts costs = [] {
    constexpr int kTurns = 3;
    Fixture& f = Get();
    IdleCosts sum;
    for (int turn = 0; turn < 2 * kTurns; ++turn) {
      const bool bound = turn % 2 == 1;
      for (std::size_t i = 0; i < f.tiles.size(); ++i) f.tiles[i]->SetStock(bound ? f.records[i] : nullptr);
      Pump(std::chrono::milliseconds(1000));
      const double start = ThreadCpuSeconds();
      Pump(std::chrono::milliseconds(2000));
      (bound ? sum.bound : sum.unbound) += ThreadCpuSeconds() - start;
    }
    sum.unbound /= kTurns;
    sum.bound /= kTurns;
    return sum;
  }();
  return costs;
}

void BM_IdleUnbound(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(MeasureIdle().unbound);
}
void BM_IdleBound(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(MeasureIdle().bound);
}

void BM_BlitBaseline(benchmark::State& state) {
  Fixture& f = Get();
  yul::bench::BlitLoop(state, f.target, f.picture, wxSize(160, 185));
}

void BM_TilePaint(benchmark::State& state) {
  Fixture& f = Get();
  f.painted->SetStock(f.records.front());
  wxMemoryDC target(f.target);
  for (auto _ : state) {
    f.painted->PaintTo(target);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_IdleUnbound)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleBound)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlitBaseline);
BENCHMARK(BM_TilePaint);

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("tile_bench: needs a display; run it under xvfb-run\n");
    return 0;
  }
  yul::PrepareToolkit();
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  const int rc = yul::bench::RunWithRatios(
      argc, argv,
      {{"300 bound idle tiles vs unbound: UI CPU per 2 s", "BM_IdleBound/iterations:1/manual_time",
        "BM_IdleUnbound/iterations:1/manual_time", 1.5, false},
       {"one tile's whole paint vs blit of 160 x 185", "BM_TilePaint", "BM_BlitBaseline", 200.0, false}});
  Fixture& f = Get();
  f.frame->Destroy();
  while (wxTopLevelWindows.Find(f.frame) != nullptr) {
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
