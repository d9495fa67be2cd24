// The stock tile: what 300 bound tiles cost the UI thread while the pointer
// is elsewhere (no hover tick runs there) against the same tiles unbound, and
// one tile's whole paint against blitting a bitmap of its size.
//
// The idle figure is the UI thread's CPU time over 2 s with the loop pumped as
// the window tests pump it (handle what is pending, sleep 1 ms), bound and
// unbound in turns, three of each; the tick tests one flag and never asks the
// X server for the pointer. Needs a display: run under xvfb-run.
#include <chrono>
#include <memory>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include "bench/blit_baseline.h"
#include "bench/window_bench.h"
#include "market/model/dispatch_record_reader.h"
#include "market/stk_item.h"
#include "market_model/tile_records.h"
#include "session/locks.h"

namespace {

using yul::bench::Pump;
using yul::bench::ThreadCpuSeconds;

constexpr int kTiles = 300;

struct Fixture : yul::bench::WindowFixture {
  Fixture() : WindowFixture(wxSize(900, 620)) {}
  std::unique_ptr<yul::DispatchRecordReader> reader;
  std::vector<yul::CSTKItem*> tiles;
  std::vector<yul::CKJData*> records;
  yul::CSTKItem* painted = nullptr;
  wxBitmap target{160, 185, 24};
  wxBitmap picture{160, 185, 24};
};

Fixture& Get() {
  static Fixture* f = [] {
    auto* x = new Fixture;
    x->dm->SetBusinessDate(20240131);
    x->reader = std::make_unique<yul::DispatchRecordReader>(*x->dm);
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
  yul::bench::PaintLoop(state, f.target, [&](wxDC& dc) { f.painted->PaintTo(dc); });
}

BENCHMARK(BM_IdleUnbound)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleBound)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlitBaseline);
BENCHMARK(BM_TilePaint);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWindowBench(
      argc, argv, "tile_bench",
      {{"300 bound idle tiles vs unbound: UI CPU per 2 s", "BM_IdleBound/iterations:1/manual_time",
        "BM_IdleUnbound/iterations:1/manual_time", 1.5, false},
       {"one tile's whole paint vs blit of 160 x 185", "BM_TilePaint", "BM_BlitBaseline", 200.0, false}},
      [] { yul::bench::DestroyFrame(Get().frame); });
}
