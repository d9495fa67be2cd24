// Order-book pushes per second through the order-book view's worker: made
// by the pushing thread from the received bytes through the data manager's
// recycler (as the socket makes them), pushed with PushPacket, taken by the
// worker, applied to the book under its lock with the repaint asked for and
// the ratio pane told, and handed back to the recycler; against the book
// applying the same pushes in a tight loop on one thread.
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_ratio.h"
#include "market/model/hoga_book.h"
#include "market/model/hoga_worker.h"
#include "market_model/book_fixture.h"
#include "platform/core/text.h"
#include "session/cpkt.h"
#include "session/data_manager.h"
#include "session/locks.h"
#include "session/protocol.h"

namespace {

constexpr int kBatch = 20000;

// Every message goes at once: the windows are not measured here. A repaint
// is taken as soon as it is asked for, as by a UI thread that is never
// behind, so every push asks again.
class DiscardingPoster final : public yul::IMessagePoster {
 public:
  bool Post(yul::WindowHandle, yul::WindowMessage message) override {
    if (yul::CHogaWorker* w = worker.load()) w->Repaint().Take(message);
    return true;
  }
  std::atomic<yul::CHogaWorker*> worker{nullptr};
};

struct Fixture {
  yul::test::BookFixture book = yul::test::LoadBookFixture();
  // The pushes as the server sends them: UTF-8 with the NUL.
  std::vector<std::string> wire;
  Fixture() {
    for (const yul::Packet& p : book.pushes) wire.push_back(yul::Utf16ToUtf8(p.GetText()));
  }
};

Fixture& Get() {
  static Fixture f;
  return f;
}

void BM_BookTightLoop(benchmark::State& state) {
  Fixture& f = Get();
  yul::HogaBook book;
  yul::CPKT quote;
  book.SetMaster(&f.book.master);
  quote.code = f.book.snapshot.GetValue(yul::tag::SHCODE);
  quote.ParseLine(f.book.snapshot.ViewValue(yul::tag::CPKT), u'|', nullptr);
  book.ApplySnapshot(f.book.snapshot, quote);
  std::size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      benchmark::DoNotOptimize(book.ApplyPush(f.book.pushes[next], quote));
      next = next + 1 == f.book.pushes.size() ? 0 : next + 1;
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_ThroughWorker(benchmark::State& state) {
  Fixture& f = Get();
  char pattern[] = "/tmp/yul-bench-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  {
    yul::CDataManager dm(dir);
    {
      yul::CMyLock lock(dm.DispatchMutex());
      const std::u16string code = f.book.master.GetValue(yul::tag::SHCODE);
      dm.StockMasterLocked().insert_or_assign(code, std::make_unique<yul::Packet>(f.book.master));
    }
    DiscardingPoster poster;
    yul::HogaTargets targets;
    targets.m_pRatioView = 3;
    yul::CHogaWorker worker(dm, poster, targets, 1);
    poster.worker = &worker;
    worker.PushPacket(std::make_unique<yul::Packet>(f.book.snapshot));
    while (worker.Processed() < 1) std::this_thread::yield();
    std::size_t next = 0;
    for (auto _ : state) {
      const std::uint64_t until = worker.Processed() + kBatch;
      for (int i = 0; i < kBatch; ++i) {
        const std::string& bytes = f.wire[next];
        worker.PushPacket(dm.Recycler().Make(bytes.c_str(), bytes.size() + 1));
        next = next + 1 == f.wire.size() ? 0 : next + 1;
      }
      // Resting, not spinning: the waiting thread must not take the
      // worker's core.
      while (worker.Processed() < until) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
  }
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_BookTightLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ThroughWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return yul::bench::RunWithRatios(
      argc, argv, {{"HOGA pushes: PushPacket -> worker -> book vs book loop", "BM_ThroughWorker/real_time", "BM_BookTightLoop/real_time", 0.5}});
}
