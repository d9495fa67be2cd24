// The scan-result view under a burst of price notices: 10,000 notices for
// the 300 records of a scan, posted in one go before the UI thread runs, in
// tile mode and in grid mode; the UI thread's CPU time until the last
// repaint against repainting each of the shown tiles or rows once (no
// notices) in the same run. However many notices a tile or row got, it paints
// once: the notices only ask for repaints, and the toolkit folds the asks of
// one window into one paint.
//
// Each figure is the mean of three turns. Needs a display: run under
// xvfb-run.
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "bench/scan_view_fixture.h"
#include "bench/window_bench.h"
#include "market/kj_list_ctrl.h"
#include "market/kj_tile.h"
#include "market/kj_view.h"
#include "market/stk_item.h"
#include "market_model/tile_records.h"
#include "session/locks.h"
#include "session/packet_dispatcher.h"
#include "session/protocol.h"
#include "session/window_messages.h"

namespace {

using yul::bench::PaintCount;
using yul::bench::Pump;
using yul::bench::ThreadCpuSeconds;

constexpr int kRecords = 300;
constexpr int kNotices = 10000;
constexpr int kTurns = 3;

// The UI thread's CPU seconds from `start` until the paints have stopped for
// 100 ms.
double UiUntilQuiet(const PaintCount& paints, double start) {
  return yul::bench::PumpUntilQuiet(paints, start, std::chrono::milliseconds(100), std::chrono::seconds(5)).ui;
}

struct Fixture : yul::bench::ScanViewFixture {
  std::vector<yul::CKJData*> records;
  std::unique_ptr<PaintCount> paints;
};

Fixture& Get() {
  static Fixture* f = [] {
    auto* x = new Fixture;
    for (int i = 0; i < kRecords; ++i) {
      yul::test::ResultSpec s;
      s.code = yul::IntToText(100000 + i);
      s.name = u"종목" + yul::IntToText(i);
      s.day50 = yul::test::DailyLines(yul::test::Days(30));
      s.price = 10000 + 10 * (i % 50);
      x->records.push_back(x->AddRecord(s));
    }
    x->ShowView();
    x->paints = std::make_unique<PaintCount>();
    return x;
  }();
  return *f;
}

void ShowMode(std::int32_t mode) {
  Fixture& f = Get();
  f.dm->SetViewMode(mode);
  f.loop->Post(f.view->Handle(), yul::WindowMessage(yul::UM_PACKET_EVENT, yul::gbn::kScanEnd, 0));
  Pump(std::chrono::milliseconds(500));
}

struct Costs {
  double burst = 0;
  double once = 0;
  int mostPaints = 0;  // of one window in a burst
  int painted = 0;     // paints of a burst
};

// The tiles' price flags as a push leaves them, so a notice repaints.
void MarkPricesChanged(Fixture& f) {
  yul::CMyLock lock(f.dm->DispatchMutex());
  for (yul::CKJData* r : f.records) r->priceChanged = 1;
}

void PostBurst(Fixture& f, std::int32_t mode) {
  std::vector<yul::WindowHandle> tiles;
  if (mode == 0) {
    yul::CMyLock lock(f.dm->DispatchMutex());
    for (yul::CKJData* r : f.records) tiles.push_back(r->tile.load());
  }
  for (int i = 0; i < kNotices; ++i) {
    const std::size_t r = static_cast<std::size_t>(i) % f.records.size();
    if (mode == 0) {
      f.loop->Post(f.view->Handle(), yul::WindowMessage(yul::UM_PACKET_EVENT, yul::gbn::kRealTime, 0)
                                         .With(std::make_unique<yul::TileQuoteNotice>(yul::TileQuoteNotice{tiles[r]})));
    } else {
      f.loop->Post(f.view->Handle(), yul::WindowMessage(yul::UM_PACKET_EVENT, yul::gbn::kRealTime,
                                                        reinterpret_cast<std::intptr_t>(f.records[r])));
    }
  }
}

// The same repaints without notices: each shown tile, or each row, once.
void RepaintOnce(Fixture& f, std::int32_t mode) {
  if (mode == 0) {
    for (yul::CSTKItem* t : f.view->TileBoard().ShownTiles()) t->Refresh(false);
  } else {
    for (int row = 0; row < f.view->Grid().GetItemCount(); ++row) f.view->Grid().RefreshItem(row);
  }
}

const Costs& Measure(std::int32_t mode) {
  static std::map<std::int32_t, Costs> done;
  auto it = done.find(mode);
  if (it != done.end()) return it->second;
  Fixture& f = Get();
  ShowMode(mode);
  Costs sum;
  for (int turn = 0; turn < kTurns; ++turn) {
    MarkPricesChanged(f);
    f.paints->Clear();
    double start = ThreadCpuSeconds();
    PostBurst(f, mode);
    sum.burst += UiUntilQuiet(*f.paints, start);
    sum.mostPaints = std::max(sum.mostPaints, f.paints->Most());
    sum.painted = f.paints->total;
    Pump(std::chrono::milliseconds(100));

    f.paints->Clear();
    start = ThreadCpuSeconds();
    RepaintOnce(f, mode);
    sum.once += UiUntilQuiet(*f.paints, start);
    Pump(std::chrono::milliseconds(100));
  }
  sum.burst /= kTurns;
  sum.once /= kTurns;
  return done.emplace(mode, sum).first->second;
}

void BM_TileBurst(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(Measure(0).burst);
  state.counters["most_paints_per_window"] = Measure(0).mostPaints;
  state.counters["paints"] = Measure(0).painted;
}
void BM_TilesOnce(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(Measure(0).once);
}
void BM_GridBurst(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(Measure(1).burst);
  state.counters["most_paints_per_window"] = Measure(1).mostPaints;
  state.counters["paints"] = Measure(1).painted;
}
void BM_RowsOnce(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(Measure(1).once);
}

BENCHMARK(BM_TileBurst)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TilesOnce)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBurst)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowsOnce)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWindowBench(
      argc, argv, "kj_view_bench",
      {{"10,000 notices, 300 tiles vs each shown tile painted once", "BM_TileBurst/iterations:1/manual_time",
        "BM_TilesOnce/iterations:1/manual_time", 3.0, false},
       {"10,000 notices, 300 rows vs each row painted once", "BM_GridBurst/iterations:1/manual_time",
        "BM_RowsOnce/iterations:1/manual_time", 3.0, false}},
      [] {
        Fixture& f = Get();
        f.paints.reset();
        yul::bench::DestroyFrame(f.frame);
      });
}
