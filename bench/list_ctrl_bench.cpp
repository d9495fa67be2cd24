// The report list control with 3000 rows and 12 columns: a full repaint and a
// one-row repaint, each against blitting a bitmap of the list's size in the
// same run. Only the rows in view are painted, so a one-row repaint costs
// little more than the copy to the screen that every paint ends with.
// Needs a display: run under xvfb-run.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "bench/bench_ratio.h"
#include "bench/blit_baseline.h"
#include "controls/list_ctrl_ex.h"
#include "platform/ui/toolkit_setup.h"

namespace {

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

constexpr int kRows = 3000;
constexpr int kColumns = 12;

struct Fixture {
  wxFrame* frame = nullptr;
  yul::CListCtrlEx* list = nullptr;
  wxSize client;
  wxBitmap target;
  wxBitmap picture;
};

Fixture& Get() {
  static Fixture f = [] {
    Fixture x;
    x.frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(900, 620));
    x.list = new yul::CListCtrlEx;
    x.list->Create(x.frame, 1, wxRect(0, 0, 880, 600), yul::CListCtrlEx::kGridLines);
    for (int c = 0; c < kColumns; ++c)
      x.list->InsertColumn(c, u"열", c < 2 ? yul::CListCtrlEx::Align::kLeft : yul::CListCtrlEx::Align::kRight, 72);
    for (int r = 0; r < kRows; ++r) {
      const int row = x.list->InsertItem(r, u"삼성전자");
      for (int c = 1; c < kColumns; ++c) {
        const std::string v = std::to_string(1000 * r + c);
        x.list->SetItemText(row, c, std::u16string(v.begin(), v.end()));
      }
      x.list->SetCellColors(row, 2, r % 2 == 0 ? yul::Rgb(231, 17, 14) : yul::Rgb(30, 40, 235));
    }
    x.client = x.list->GetClientSize();
    x.target = wxBitmap(x.client.x, x.client.y, 24);
    x.picture = wxBitmap(x.client.x, x.client.y, 24);
    wxMemoryDC dc(x.picture);
    x.list->PaintTo(dc, wxRect(x.client));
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
    f.list->PaintTo(target, wxRect(f.client));
    benchmark::ClobberMemory();
  }
}

void BM_OneRowRepaint(benchmark::State& state) {
  Fixture& f = Get();
  wxMemoryDC target(f.target);
  const wxRect row = f.list->GetItemRect(7).Intersect(wxRect(f.client));
  for (auto _ : state) {
    f.list->PaintTo(target, row);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_BlitBaseline);
BENCHMARK(BM_FullRepaint);
BENCHMARK(BM_OneRowRepaint);

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("list_ctrl_bench: needs a display; run it under xvfb-run\n");
    return 0;
  }
  yul::PrepareToolkit();
  wxApp::SetInstance(new BenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
  const int rc = yul::bench::RunWithRatios(
      argc, argv,
      {{"full repaint (3000 x 12) vs blit of the list", "BM_FullRepaint", "BM_BlitBaseline", 250.0, false},
       {"one-row repaint vs blit of the list", "BM_OneRowRepaint", "BM_BlitBaseline", 6.0, false}});
  Get().frame->Destroy();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
