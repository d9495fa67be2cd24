// The report list control with 3000 rows and 12 columns: a full repaint and a
// one-row repaint, each against blitting a bitmap of the list's size in the
// same run. Only the rows in view are painted, so a one-row repaint costs
// little more than the copy to the screen that every paint ends with.
// Needs a display: run under xvfb-run.
#include <string>

#include "bench/blit_baseline.h"
#include "bench/window_bench.h"
#include "controls/list_ctrl_ex.h"

namespace {

constexpr int kRows = 3000;
constexpr int kColumns = 12;

struct Fixture : yul::bench::WindowFixture {
  Fixture() : WindowFixture(wxSize(900, 620)) {}
  yul::CListCtrlEx* list = nullptr;
  yul::bench::WindowPictures pictures;
};

Fixture& Get() {
  static Fixture* f = [] {
    auto* p = new Fixture;  // ended by main before wx goes
    Fixture& x = *p;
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
    x.pictures.Take(*x.list);
    return p;
  }();
  return *f;
}

void BM_BlitBaseline(benchmark::State& state) { Get().pictures.Blit(state); }

void BM_FullRepaint(benchmark::State& state) {
  Fixture& f = Get();
  yul::bench::PaintLoop(state, f.pictures.target, [&](wxDC& dc) { f.list->PaintTo(dc, wxRect(f.pictures.client)); });
}

void BM_OneRowRepaint(benchmark::State& state) {
  Fixture& f = Get();
  const wxRect row = f.list->GetItemRect(7).Intersect(wxRect(f.pictures.client));
  yul::bench::PaintLoop(state, f.pictures.target, [&](wxDC& dc) { f.list->PaintTo(dc, row); });
}

BENCHMARK(BM_BlitBaseline);
BENCHMARK(BM_FullRepaint);
BENCHMARK(BM_OneRowRepaint);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWindowBench(
      argc, argv, "list_ctrl_bench",
      {{"full repaint (3000 x 12) vs blit of the list", "BM_FullRepaint", "BM_BlitBaseline", 250.0, false},
       {"one-row repaint vs blit of the list", "BM_OneRowRepaint", "BM_BlitBaseline", 6.0, false}},
      [] {
        Fixture& f = Get();
        f.End();
        delete &f;
      });
}
