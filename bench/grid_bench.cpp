// The scan-result grid with 3000 rows and kind 3004's default layout: a 2002
// price notice (find the record's row, copy its fields under the dispatch
// mutex, repaint that row) and a full repaint, each against blitting a bitmap
// of the grid's size in the same run. The notice's record is in the last rows
// (the grid scrolled to the end), so finding it walks nearly every row.
// Needs a display: run under xvfb-run.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bench/bench_ratio.h"
#include "bench/blit_baseline.h"
#include "market/badge_images.h"
#include "market/kj_list_ctrl.h"
#include "platform/ui/toolkit_setup.h"
#include "platform/ui/wx_event_loop.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/protocol.h"

namespace {

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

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

struct Fixture {
  std::filesystem::path folder;
  std::unique_ptr<yul::WxEventLoop> loop;
  std::unique_ptr<yul::CDataManager> dm;
  std::vector<yul::CKJData*> records;
  wxFrame* frame = nullptr;
  yul::CKJListCtrl* grid = nullptr;
  wxSize client;
  wxBitmap target;
  wxBitmap picture;
  yul::CKJData* pushed = nullptr;
};

Fixture& Get() {
  static Fixture f = [] {
    Fixture x;
    std::string pattern = (std::filesystem::temp_directory_path() / "yul-grid-bench-XXXXXX").string();
    x.folder = ::mkdtemp(pattern.data());
    x.loop = std::make_unique<yul::WxEventLoop>();
    x.dm = std::make_unique<yul::CDataManager>(x.folder);
    x.frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(900, 620));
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
    x.client = x.grid->GetClientSize();
    x.target = wxBitmap(x.client.x, x.client.y, 24);
    x.picture = wxBitmap(x.client.x, x.client.y, 24);
    wxMemoryDC dc(x.picture);
    x.grid->PaintTo(dc, wxRect(x.client));
    return x;
  }();
  return f;
}

void BM_BlitBaseline(benchmark::State& state) {
  Fixture& f = Get();
  yul::bench::BlitLoop(state, f.target, f.picture, f.client);
}

void BM_FullRepaint(benchmark::State& state) {
  Fixture& f = Get();
  wxMemoryDC target(f.target);
  for (auto _ : state) {
    f.grid->PaintTo(target, wxRect(f.client));
    benchmark::ClobberMemory();
  }
}

// What the view does with a 2002 notice, the paint that follows included.
void BM_PriceNotice(benchmark::State& state) {
  Fixture& f = Get();
  wxMemoryDC target(f.target);
  for (auto _ : state) {
    const int row = f.grid->FindRow(f.pushed);
    const wxRect rect = f.grid->GetItemRect(row).Intersect(wxRect(f.client));
    f.grid->PaintTo(target, rect);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_BlitBaseline);
BENCHMARK(BM_FullRepaint);
BENCHMARK(BM_PriceNotice);

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("grid_bench: needs a display; run it under xvfb-run\n");
    return 0;
  }
  yul::PrepareToolkit();
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  const int rc = yul::bench::RunWithRatios(
      argc, argv,
      {{"2002 notice: find row, copy, repaint it vs blit", "BM_PriceNotice", "BM_BlitBaseline", 8.0, false},
       {"full repaint (3000 rows, kind 3004) vs blit", "BM_FullRepaint", "BM_BlitBaseline", 250.0, false}});
  Fixture& f = Get();
  f.grid->Detach();
  f.frame->Destroy();
  wxTheApp->OnExit();
  f.dm.reset();
  f.loop.reset();
  std::error_code ec;
  std::filesystem::remove_all(f.folder, ec);
  wxEntryCleanup();
  return rc;
}
