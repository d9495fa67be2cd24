// The scan-result grid with 3000 rows and kind 3004's default layout: a 2002
// price notice (find the record's row, copy its fields under the dispatch
// mutex, repaint that row) and a full repaint, each against blitting a bitmap
// of the grid's size in the same run. The notice's record is in the last rows
// (the grid scrolled to the end), so finding it walks nearly every row.
// Needs a display: run under xvfb-run.
#include <memory>
#include <string>
#include <vector>

#include "bench/blit_baseline.h"
#include "bench/window_bench.h"
#include "market/badge_images.h"
#include "market/kj_list_ctrl.h"
#include "session/kj_data.h"
#include "session/protocol.h"

namespace {

constexpr int kRows = 3000;

std::unique_ptr<yul::CKJData> MakeRecord(int i) {
  yul::Packet p(yul::gbn::kScanRising);
  const std::string code = std::to_string(100000 + i);
  p.AddValue(yul::tag::SHCODE, std::u16string(code.begin(), code.end()));
  p.AddValue(yul::tag::HNAME, i % 2 ? u"삼성전자" : u"카카오게임즈");
  auto r = std::make_unique<yul::CKJData>(p, yul::RecordContext{});
  r->capturePrice = 10000 + 10 * (i % 50);
  r->quote = std::make_unique<yul::CPKT>();
  yul::CPKT& q = *r->quote;
  q.valid = 1;
  q.price = 10000 + 10 * (i % 97);
  q.sign = i % 3 == 0 ? 2 : i % 3 == 1 ? 5 : 3;
  q.change = 10 * (i % 40);
  q.rate = (i % 40) / 10.0 - 2.0;
  q.dayVolume = 1000 * i + 7;
  q.totalAsk = 1000 + 37 * (i % 100);
  q.totalBid = 1000 + 53 * (i % 70);
  q.buyVolume = 4000 + i;
  q.sellVolume = i % 11 == 0 ? 0 : 3000 + i;
  return r;
}

struct Fixture : yul::bench::WindowFixture {
  Fixture() : WindowFixture(wxSize(900, 620)) {}
  std::vector<yul::CKJData*> records;
  yul::CKJListCtrl* grid = nullptr;
  yul::bench::WindowPictures pictures;
  yul::CKJData* pushed = nullptr;
};

Fixture& Get() {
  static Fixture* f = [] {
    auto* p = new Fixture;  // ended by main before wx goes
    Fixture& x = *p;
    x.grid = new yul::CKJListCtrl;
    x.grid->Create(x.frame, 127, wxRect(0, 0, 880, 600), *x.loop, *x.dm);
    x.grid->SetBadgeImages(yul::LoadBadgeImages());
    x.grid->LoadColumns(yul::search_kind::kRising);
    {
      yul::CMyLock lock(x.dm->DispatchMutex());
      for (int i = 0; i < kRows; ++i) {
        std::shared_ptr<yul::CKJData> r = MakeRecord(i);
        x.records.push_back(r.get());
        x.dm->ScanResultsLocked().emplace(r->SHCODE, r);
        const int row = x.grid->InsertItem(i, u"");
        x.grid->SetItemUserData(row, r.get());
      }
    }
    x.grid->EnsureVisible(kRows - 1);
    x.pushed = x.records[kRows - 10];
    x.pictures.Take(*x.grid);
    return p;
  }();
  return *f;
}

void BM_BlitBaseline(benchmark::State& state) { Get().pictures.Blit(state); }

void BM_FullRepaint(benchmark::State& state) {
  Fixture& f = Get();
  yul::bench::PaintLoop(state, f.pictures.target, [&](wxDC& dc) { f.grid->PaintTo(dc, wxRect(f.pictures.client)); });
}

// What the view does with a 2002 notice, the paint that follows included.
void BM_PriceNotice(benchmark::State& state) {
  Fixture& f = Get();
  yul::bench::PaintLoop(state, f.pictures.target, [&](wxDC& dc) {
    const int row = f.grid->FindRow(f.pushed);
    f.grid->PaintTo(dc, f.grid->GetItemRect(row).Intersect(wxRect(f.pictures.client)));
  });
}

BENCHMARK(BM_BlitBaseline);
BENCHMARK(BM_FullRepaint);
BENCHMARK(BM_PriceNotice);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWindowBench(
      argc, argv, "grid_bench",
      {{"2002 notice: find row, copy, repaint it vs blit", "BM_PriceNotice", "BM_BlitBaseline", 8.0, false},
       {"full repaint (3000 rows, kind 3004) vs blit", "BM_FullRepaint", "BM_BlitBaseline", 250.0, false}},
      [] {
        Fixture& f = Get();
        f.grid->Detach();
        f.End();
        delete &f;
      });
}
