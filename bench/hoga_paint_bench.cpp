// The order-book picture of the peer fixture's book: the whole picture and
// one row through the memory context over its device rectangle, each
// against blitting a 580 x 756 bitmap in the same run.
// Needs a display: run under xvfb-run.
#include <wx/dcmemory.h>

#include "bench/blit_baseline.h"
#include "bench/window_bench.h"
#include "market/hoga_painter.h"
#include "market/model/hoga_book.h"
#include "market/model/hoga_layout.h"
#include "market_model/book_fixture.h"
#include "session/cpkt.h"
#include "session/protocol.h"

namespace {

// target is the bitmap painted into on every iteration. picture is the whole order book painted
// once, and it is the blit baseline's source. Both are 580 x 756 at 24 bits.
struct Fixture {
  yul::HogaPaintState state;
  wxBitmap target{580, 756, 24};
  wxBitmap picture{580, 756, 24};
};

Fixture& Get() {
  // Built once by an immediately invoked lambda, so the loading, the pushes and the first paint
  // stay out of the timed loops.
  static Fixture f = [] {
    Fixture x;
    const yul::test::BookFixture book = yul::test::LoadBookFixture();
    yul::HogaBook b;
    b.SetMaster(&book.master);
    yul::CPKT quote;
    quote.code = book.snapshot.GetValue(yul::tag::SHCODE);
    quote.ParseLine(book.snapshot.ViewValue(yul::tag::CPKT), u'|', nullptr);
    b.ApplySnapshot(book.snapshot, quote);
    // Applies the first half of the pushes on top of the snapshot. With 10 pushes, pushes 0 to 4
    // are applied.
    for (std::size_t i = 0; i < book.pushes.size() / 2; ++i) b.ApplyPush(book.pushes[i], quote);
    // The paint state gets a copy of the book. The quote, master, code, base price (the master's
    // KPRC) and day are then set on it separately.
    b.CopyTo(x.state);
    x.state.SetQuote(quote);
    x.state.SetMaster(&book.master);
    x.state.m_code = quote.code;
    x.state.m_basePrice = book.master.GetIntValue(yul::tag::KPRC);
    x.state.m_today = book.today;
    // Paints the full picture through a memory DC, so the blit baseline copies a real order-book
    // picture.
    wxMemoryDC dc(x.picture);
    yul::PaintHogaPicture(dc, yul::HogaMapping::Identity(), x.state, wxRect(0, 0, 580, 756));
    return x;
  }();
  return f;
}

void BM_BlitBaseline(benchmark::State& state) {
  Fixture& f = Get();
  yul::bench::BlitLoop(state, f.target, f.picture, wxSize(580, 756));
}

void BM_WholePicture(benchmark::State& state) {
  Fixture& f = Get();
  yul::bench::PaintLoop(state, f.target, [&](wxDC& dc) {
    yul::PaintHogaPicture(dc, yul::HogaMapping::Identity(), f.state, wxRect(0, 0, 580, 756));
  });
}

void BM_OneRow(benchmark::State& state) {
  Fixture& f = Get();
  // Bid row 7's layout rectangle goes through the identity mapping's ToDeviceOutward and becomes
  // the wxRect that the row benchmark passes to the painter.
  const yul::Rect r = yul::HogaMapping::Identity().ToDeviceOutward(yul::hoga_layout::BidRowRect(7));
  const wxRect row(r.left, r.top, r.Width(), r.Height());
  yul::bench::PaintLoop(state, f.target,
                        [&](wxDC& dc) { yul::PaintHogaPicture(dc, yul::HogaMapping::Identity(), f.state, row); });
}

BENCHMARK(BM_BlitBaseline);
BENCHMARK(BM_WholePicture);
BENCHMARK(BM_OneRow);

}  // namespace

int main(int argc, char** argv) {
  // Both ratios use the same blit baseline, so the whole picture and the single row are measured
  // against one shared cost.
  return yul::bench::RunWindowBench(
      argc, argv, "hoga_paint_bench",
      {{"order book: whole picture vs blit 580 x 756", "BM_WholePicture", "BM_BlitBaseline", 150.0, false},
       {"order book: one row via memory DC vs blit 580 x 756", "BM_OneRow", "BM_BlitBaseline", 3.0, false}});
}
