// The chart window at 751 x 391 with 1,200 daily candles and all five
// averages: both panes' pictures made again and copied out, and one
// crosshair frame, each against copying the two panes' pictures out (the
// least any paint of the panes costs), in the same run. The repaint is also
// timed in its parts: background (plot, separators, labels, axis), candles
// and bars, averages. Needs a display: run under xvfb-run.
#include <vector>

#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "bench/blit_baseline.h"
#include "bench/window_bench.h"
#include "chart/chart_colors.h"
#include "chart/kj_chart_wnd.h"
#include "chart/model/chart_tracker.h"
#include "chart_model/chart_lines.h"
#include "controls/cell_text.h"
#include "platform/ui/fonts.h"
#include "platform/ui/wx_color.h"
#include "session/number_format.h"

namespace {

constexpr int kCandles = 1200;

struct Fixture : yul::bench::WindowFixture {
  Fixture() : WindowFixture(wxSize(800, 450)) {}
  yul::CKJChartWnd* chart = nullptr;
  wxBitmap target;
};

Fixture& Get() {
  static Fixture* f = [] {
    auto* p = new Fixture;  // ended by main before wx goes
    Fixture& x = *p;
    x.chart = new yul::CKJChartWnd;
    x.chart->Create(x.frame, 1010, wxRect(0, 0, 751, 391), *x.loop, *x.dm);
    x.chart->SetPeriod(u"D");
    x.chart->SetChartData(yul::test::ChartText(yul::test::DailyCandles(kCandles, 20240105, 20000)), u"");
    yul::CTickSeries& s = *x.chart->Series();
    for (int n : yul::chart_color::kAverageLengths) s.SetShowMA(n, true);
    s.CalcRange(kCandles, 0);
    x.chart->PricePane().Redraw();
    x.chart->VolumePane().Redraw();
    x.target = wxBitmap(751, 391, 24);
    return p;
  }();
  return *f;
}

// Both pictures copied out, as a paint of the two panes does.
void BlitPanes(Fixture& f, wxDC& dc) {
  f.chart->PricePane().PaintTo(dc, wxRect(f.chart->PricePane().GetClientSize()));
  dc.SetDeviceOrigin(0, f.chart->VolumePane().GetPosition().y);
  f.chart->VolumePane().PaintTo(dc, wxRect(f.chart->VolumePane().GetClientSize()));
  dc.SetDeviceOrigin(0, 0);
}

void BM_BlitBaseline(benchmark::State& state) {
  Fixture& f = Get();
  yul::bench::PaintLoop(state, f.target, [&](wxDC& dc) { BlitPanes(f, dc); });
}

void BM_RepaintBothPanes(benchmark::State& state) {
  Fixture& f = Get();
  yul::bench::PaintLoop(state, f.target, [&](wxDC& dc) {
    f.chart->PricePane().Redraw();
    f.chart->VolumePane().Redraw();
    BlitPanes(f, dc);
  });
}

// The parts, drawn into pictures of the panes' sizes.
template <typename Draw>
void TimePart(benchmark::State& state, Draw draw) {
  Fixture& f = Get();
  wxBitmap price(f.chart->PricePane().GetClientSize().x, f.chart->PricePane().GetClientSize().y, 24);
  wxBitmap volume(f.chart->VolumePane().GetClientSize().x, f.chart->VolumePane().GetClientSize().y, 24);
  wxMemoryDC p(price);
  wxMemoryDC v(volume);
  for (wxMemoryDC* dc : {&p, &v})
    if (wxGraphicsContext* gc = dc->GetGraphicsContext()) gc->SetAntialiasMode(wxANTIALIAS_NONE);
  f.chart->PricePane().View();
  f.chart->VolumePane().View();
  for (auto _ : state) {
    draw(f, p, v);
    benchmark::ClobberMemory();
  }
}

void BM_PartBackground(benchmark::State& state) {
  TimePart(state, [](Fixture& f, wxDC& p, wxDC& v) {
    f.chart->PricePane().DrawBackground(p);
    f.chart->PricePane().DrawAxis(p);
    f.chart->VolumePane().DrawBackground(v);
    f.chart->VolumePane().DrawAxis(v);
  });
}

void BM_PartCandlesAndBars(benchmark::State& state) {
  TimePart(state, [](Fixture& f, wxDC& p, wxDC& v) {
    f.chart->PricePane().DrawSeries(p);
    f.chart->VolumePane().DrawSeries(v);
  });
}

void BM_PartAverages(benchmark::State& state) {
  TimePart(state, [](Fixture& f, wxDC& p, wxDC&) {
    for (int n : yul::chart_color::kAverageLengths) f.chart->PricePane().DrawMALine(p, n);
  });
}

// One crosshair frame: the tracking step for a moved pointer, the pictures
// copied out, the two lines and the value tip with its text.
void BM_CrosshairFrame(benchmark::State& state) {
  Fixture& f = Get();
  wxMemoryDC target(f.target);
  const yul::ChartWindowLayout& l = f.chart->GetChartLayout();
  yul::ChartTracker tracker;
  const wxFont tipFont = yul::MakeFont("굴림", 8);
  const wxBrush tipBack(yul::ToWxColour(yul::chart_color::kTipBack));
  const wxBrush line(yul::ToWxColour(yul::chart_color::kCrosshair));
  BlitPanes(f, target);
  const int rebuilds = f.chart->PricePane().RebuildCount() + f.chart->VolumePane().RebuildCount();
  int step = 0;
  for (auto _ : state) {
    yul::TrackFrame frame;
    frame.price = &f.chart->PricePane().View();
    frame.priceOrigin = {0, l.pricePane.top};
    frame.volume = &f.chart->VolumePane().View();
    frame.volumeOrigin = {0, l.volumePane.top};
    frame.candleTrack = l.candleTrack;
    frame.volumeTrack = l.volumeTrack;
    frame.clientWidth = 751;
    frame.period = u"D";
    tracker.Tick({true, true, {200 + step % 300, 100 + step % 150}}, frame);
    ++step;
    const yul::ChartOverlay& o = tracker.Overlay();
    BlitPanes(f, target);
    target.SetPen(*wxTRANSPARENT_PEN);
    target.SetBrush(line);
    target.DrawRectangle(o.vline.pos, l.vline.top, 1, l.vline.Height());
    target.DrawRectangle(0, o.hline.pos, l.hline.Width(), 1);
    const yul::Rect& r = o.value.rect;
    target.SetBrush(tipBack);
    target.SetPen(*wxBLACK_PEN);
    target.DrawRectangle(r.left, r.top, r.Width(), r.Height());
    target.SetFont(tipFont);
    yul::DrawCellText(target, o.value.text, wxRect(r.left + 1, r.top, r.Width() - 2, r.Height()),
                      yul::TextAlign::kLeft, 0);
    benchmark::ClobberMemory();
  }
  state.counters["rebuilds"] =
      f.chart->PricePane().RebuildCount() + f.chart->VolumePane().RebuildCount() - rebuilds;
}

BENCHMARK(BM_BlitBaseline);
BENCHMARK(BM_RepaintBothPanes);
BENCHMARK(BM_PartBackground);
BENCHMARK(BM_PartCandlesAndBars);
BENCHMARK(BM_PartAverages);
BENCHMARK(BM_CrosshairFrame);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWindowBench(
      argc, argv, "chart_bench",
      {{"both panes repainted (1200 candles, 5 averages) vs blit", "BM_RepaintBothPanes", "BM_BlitBaseline", 200.0,
        false},
       {"  split: background and axes vs blit", "BM_PartBackground", "BM_BlitBaseline", 200.0, false},
       {"  split: candles and bars vs blit", "BM_PartCandlesAndBars", "BM_BlitBaseline", 200.0, false},
       {"  split: averages vs blit", "BM_PartAverages", "BM_BlitBaseline", 200.0, false},
       {"crosshair frame (no rebuild) vs blit", "BM_CrosshairFrame", "BM_BlitBaseline", 4.0, false}},
      [] {
        Fixture& f = Get();
        f.End();
        delete &f;
      });
}
