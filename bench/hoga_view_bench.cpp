// A burst of 1000 "HOGA" pushes through the live order-book view, as the
// socket hands them over on the UI thread: the UI thread's busy time (its CPU
// time) from the first push until the last repaint has been painted, against
// one full paint of the view. The ratio pane below it hears of every push,
// as in the main window. The worker's repaints are coalesced, so the burst
// costs a few paints, not a thousand; the paint count is printed.
// Needs a display: run under xvfb-run.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/window_bench.h"
#include "market/hoga_view.h"
#include "market/yul_view.h"
#include "market_model/book_fixture.h"
#include "platform/core/text.h"
#include "session/locks.h"
#include "support/identity_decoder.h"
#include "session/protocol.h"

namespace {

constexpr int kBurst = 1000;

using yul::bench::ThreadCpuSeconds;

struct Fixture : yul::bench::WindowFixture {
  yul::test::IdentityDecoder decoder;
  yul::CHogaView* view = nullptr;
  yul::CYULView* ratio = nullptr;
  yul::test::BookFixture book = yul::test::LoadBookFixture();
  std::vector<std::string> wire;  // the pushes as received: UTF-8
  std::size_t next = 0;
  long paints = 0;
  long bursts = 0;

  Fixture() : WindowFixture(wxDefaultSize, "order book") {
    {
      yul::CMyLock lock(dm->DispatchMutex());
      dm->StockMasterLocked().insert_or_assign(book.master.GetValue(yul::tag::SHCODE),
                                               std::make_unique<yul::Packet>(book.master));
    }
    dm->SetPoster(loop.get());
    frame->SetClientSize(580, 756 + 180);
    view = new yul::CHogaView;
    view->Create(frame, wxID_ANY, *loop, *dm, decoder);
    view->SetSize(0, 0, 580, 756);
    ratio = new yul::CYULView;
    ratio->Create(frame, wxID_ANY, *loop, *dm, decoder);
    ratio->SetSize(0, 756, 580, 180);
    ratio->SetQuoteSource(view);
    view->m_pRatioView = ratio->Handle();
    frame->Show();
    // The ratio pane's day, up to the fixture's first push.
    auto day = std::make_unique<yul::Packet>(yul::gbn::kMinuteHistory);
    day->AddValue(yul::tag::DATA, u"20240105090000|300|100\n20240105092900|100|300");
    view->PushPacket(std::move(day));
    for (const yul::Packet& p : book.pushes) wire.push_back(yul::Utf16ToUtf8(p.GetText()));
    view->PushPacket(std::make_unique<yul::Packet>(book.snapshot));
    yul::bench::Pump(std::chrono::milliseconds(500));
  }
  ~Fixture() {
    view->Detach();
    ratio->Detach();
    End();
  }
};

Fixture& Get() {
  static Fixture* f = new Fixture;  // ended by main before wx goes
  return *f;
}

void BM_FullPaint(benchmark::State& state) {
  Fixture& f = Get();
  for (auto _ : state) {
    const double t0 = ThreadCpuSeconds();
    f.view->Refresh(false);
    f.view->Update();
    state.SetIterationTime(ThreadCpuSeconds() - t0);
  }
}

void BM_Burst(benchmark::State& state) {
  Fixture& f = Get();
  yul::CHogaWorker& worker = *f.view->Worker();
  for (auto _ : state) {
    const int paintsBefore = f.view->PaintCount();
    const std::uint64_t until = worker.Processed() + kBurst;
    const double t0 = ThreadCpuSeconds();
    for (int i = 0; i < kBurst; ++i) {
      const std::string& bytes = f.wire[f.next];
      f.view->PushPacket(f.dm->Recycler().Make(bytes.c_str(), bytes.size() + 1));
      f.next = f.next + 1 == f.wire.size() ? 0 : f.next + 1;
    }
    // The UI thread handles what arrives and paints what was refreshed,
    // resting between turns (rest is not busy time).
    for (;;) {
      wxTheApp->Yield(true);
      f.view->Update();
      if (worker.Processed() >= until && !worker.Repaint().IsPending()) break;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    f.view->Update();
    state.SetIterationTime(ThreadCpuSeconds() - t0);
    f.paints += f.view->PaintCount() - paintsBefore;
    ++f.bursts;
  }
}

BENCHMARK(BM_FullPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Burst)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWindowBench(
      argc, argv, "hoga_view_bench",
      {{"order book: 1000 HOGA pushes until painted vs one full paint", "BM_Burst/manual_time",
        "BM_FullPaint/manual_time", 3.0, false}},
      [] {
        Fixture& f = Get();
        if (f.bursts > 0)
          std::printf("paints per burst of %d pushes: %.1f\n", kBurst, static_cast<double>(f.paints) / f.bursts);
        delete &f;
      });
}
