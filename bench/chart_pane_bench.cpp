// The main window's chart pane at 700 x 440: a daily chart of 1,200 candles
// beside a 1-minute chart of 1,200 candles (400 shown, two averages). A
// burst of 100 price notices of the shown stock handled in one turn of the
// UI, then one paint of both charts' panes, against one notice and one paint
// in the same run. The minute chart's candles change at every notice; its
// averages, range and scroll bar settle once, before the paint, and each
// pane's picture is made again at most once. Needs a display: run under
// xvfb-run.
#include <memory>
#include <vector>

#include <wx/dcmemory.h>

#include "bench/window_bench.h"
#include "chart/chart_view.h"
#include "chart_model/chart_lines.h"
#include "market/model/quote_notice.h"
#include "session/payload_decoder.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "support/identity_decoder.h"

namespace {

constexpr int kCandles = 1200;
constexpr std::int32_t kToday = 20240105;

yul::WindowMessage Reply(std::int32_t chartId, const std::u16string& lines) {
  auto p = std::make_unique<yul::Packet>(yul::gbn::kChartData);
  p->AddIntValue(yul::tag::CHART_ID, chartId);
  p->AddValue(yul::tag::DATA, lines);
  return yul::WindowMessage(yul::UM_PACKET_EVENT, static_cast<std::uintptr_t>(yul::gbn::kChartData), 0)
      .With(std::move(p));
}

struct Fixture : yul::bench::WindowFixture {
  Fixture() : WindowFixture(wxSize(760, 500)) {}
  yul::test::IdentityDecoder decoder;
  yul::CChartView* pane = nullptr;
  // Notices with alternating prices, all in the newest minute candle's
  // minute; the pane only reads them, so they are handed on again.
  std::vector<yul::WindowMessage> notices;
  wxBitmap target;
};

Fixture& Get() {
  static Fixture* f = [] {
    auto* p = new Fixture;  // ended by main before wx goes
    Fixture& x = *p;
    x.dm->SetBusinessDate(kToday);
    x.dm->SetServerDateTime(u"20240105093000");
    {
      yul::CMyLock lock(x.dm->DispatchMutex());
      x.dm->MarketStateLocked()[1] = 21;
    }
    x.pane = new yul::CChartView;
    x.pane->Create(x.frame, wxID_ANY, *x.loop, *x.dm, x.decoder);
    x.pane->SetSize(0, 0, 700, 440);
    x.frame->Show();
    yul::WindowMessage daily = Reply(1, yul::test::ChartText(yul::test::DailyCandles(kCandles, kToday, 20000)));
    yul::WindowMessage minutes = Reply(2, yul::test::ChartText(yul::test::MinuteCandles(kToday, 93000, kCandles, 20000)));
    x.pane->OnMessage(daily);
    x.pane->OnMessage(minutes);
    for (int i = 0; i < 100; ++i) {
      yul::test::Quote q;
      q.time = 93010 + i % 40;
      q.price = 20000 + 50 * (i % 2 == 0 ? i % 9 : -(i % 7));
      q.open = 19900;
      q.high = 20500;
      q.low = 19600;
      q.tickVolume = 1;
      auto notice = std::make_unique<yul::QuoteNotice>();
      notice->quote.code = u"005930";
      notice->lineRead = notice->quote.ParseLine(q.Line(), u'|', nullptr);
      x.notices.push_back(yul::WindowMessage(yul::UM_QUOTE_CHANGED, 3, 0).With(std::move(notice)));
    }
    x.target = wxBitmap(700, 440, 24);
    return p;
  }();
  return *f;
}

// One paint of the pane: the four panes' pictures copied out, each made
// again first where it is stale.
void PaintPane(Fixture& f, wxDC& dc) {
  for (yul::CKJChartWnd* chart : {&f.pane->LeftChart(), &f.pane->RightChart()}) {
    for (yul::CKJBaseChart* p : {static_cast<yul::CKJBaseChart*>(&chart->PricePane()),
                                 static_cast<yul::CKJBaseChart*>(&chart->VolumePane())}) {
      const wxPoint at = p->GetPosition() + chart->GetPosition();
      dc.SetDeviceOrigin(at.x, at.y);
      p->PaintTo(dc, wxRect(p->GetClientSize()));
    }
  }
  dc.SetDeviceOrigin(0, 0);
}

int Rebuilds(Fixture& f) {
  int n = 0;
  for (yul::CKJChartWnd* chart : {&f.pane->LeftChart(), &f.pane->RightChart()})
    n += chart->PricePane().RebuildCount() + chart->VolumePane().RebuildCount();
  return n;
}

// `count` notices in one turn (delivered as the loop delivers them, then the
// turn's queued calls), then one paint unless `paint` is false.
void Turn(benchmark::State& state, int count, bool paint = true) {
  Fixture& f = Get();
  wxMemoryDC target(f.target);
  PaintPane(f, target);
  const int before = Rebuilds(f);
  std::size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      f.pane->OnMessage(f.notices[next]);
      next = (next + 1) % f.notices.size();
    }
    wxTheApp->ProcessPendingEvents();
    if (paint) PaintPane(f, target);
    benchmark::ClobberMemory();
  }
  state.counters["rebuilds/turn"] =
      static_cast<double>(Rebuilds(f) - before) / static_cast<double>(state.iterations());
}

void BM_OneQuoteThenPaint(benchmark::State& state) { Turn(state, 1); }
void BM_HundredQuotesThenPaint(benchmark::State& state) { Turn(state, 100); }
// The split: the notices and the settle without the paint.
void BM_HundredQuotesNoPaint(benchmark::State& state) { Turn(state, 100, false); }

BENCHMARK(BM_OneQuoteThenPaint);
BENCHMARK(BM_HundredQuotesThenPaint);
BENCHMARK(BM_HundredQuotesNoPaint);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWindowBench(
      argc, argv, "chart_pane_bench",
      {{"100 quotes in one turn + paint vs 1 quote + paint", "BM_HundredQuotesThenPaint", "BM_OneQuoteThenPaint", 2.0,
        false},
       {"  split: 100 quotes in one turn, no paint vs 1 quote + paint", "BM_HundredQuotesNoPaint",
        "BM_OneQuoteThenPaint", 1.0, false}},
      [] {
        Fixture& f = Get();
        f.pane->Detach();
        f.End();
        delete &f;
      });
}
