// Replay playback. First, 128 times real speed for 20 s of wall time over a
// dense day (two records and one trade a second), with the real tick thread
// at 10 ms, the engine, the book state's hand-off to a UI side on a headless
// loop that takes the changes and the tick rows: the ticks run against the
// 10 ms periods elapsed (goal 1, none skipped), every record and trade fed
// once in store order, and the largest lag behind the clock and the longest
// tick. Second, one tick of the player over 200,000 stored records against
// one over 100 (goal at most 1.5): a tick reads by index, whatever the size.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>

#include "bench/bench_ratio.h"
#include "bench/null_player_surface.h"
#include "platform/core/headless_loop.h"
#include "platform/core/text_number.h"
#include "platform/core/tick_thread.h"
#include "replay/core/play_engine.h"
#include "replay/core/player_core.h"
#include "replay/core/replay_book.h"
#include "session/cpkt.h"
#include "session/data_manager.h"
#include "session/payload_decoder.h"
#include "support/identity_decoder.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

int Hhmmss(int secs) { return secs / 3600 * 10000 + secs / 60 % 60 * 100 + secs % 60; }

yul::HOGAPLAY Record(int secs, int i) {
  yul::HOGAPLAY r;
  r.lineValue0 = i;
  r.time = Hhmmss(secs);
  const int price = 10000 + 50 * (i % 40);
  r.askPrice = price + 50;
  r.bidPrice = price;
  r.askTotal = 123456;
  r.bidTotal = 234567;
  const std::u16string t = yul::IntToText(r.time);
  for (int k = 0; k < 20; ++k) {
    r.levels += (k ? u"," : u"") + t + u"|" + yul::IntToText(price + 50 * (k + 1)) + u"|" + yul::IntToText(100 + 37 * k) +
                u"|0";
  }
  for (int k = 0; k < 20; ++k) r.levels += u"," + t + u"|" + yul::IntToText(price - 50 * k) + u"|0|" + yul::IntToText(200 + 41 * k);
  return r;
}

yul::CPKT Trade(int secs) {
  yul::CPKT q;
  const std::u16string line = yul::IntToText(Hhmmss(secs)) +
                              u"^2^500^0.71^71200^^70800^^71500^^70700^+^10^1234567^0^3000^0^4500^0^19.5^0^71300^71200^^0^005930";
  q.ParseLine(line, u'^', nullptr);
  return q;
}

// ---- 128x over a dense day ----

struct DenseDay final : yul::IPlayStores, yul::IPlayBook, yul::IPlayHost {
  std::deque<yul::HOGAPLAY> records;
  std::deque<yul::CPKT> ticks;
  yul::ReplayBook book;
  yul::PlayState* state = nullptr;
  // Tick thread only.
  std::size_t nextRecord = 0, nextTick = 0;
  bool inOrder = true;
  std::int64_t largestLag = 0;

  std::size_t RecordCount() const override { return records.size(); }
  std::int64_t RecordTime(std::size_t i) const override { return records[i].time; }
  std::size_t TickCount() const override { return ticks.size(); }
  std::int64_t TickTime(std::size_t i) const override { return ticks[i].time; }
  void ClearStores() override {}
  void LoadRecord(std::size_t i) override {
    inOrder = inOrder && i == nextRecord;
    nextRecord = i + 1;
    book.LoadPlayBook(records[i]);
    // Behind the clock by how much, at the moment the record is fed.
    largestLag = std::max<std::int64_t>(largestLag, state->m_play.m_nClock.load() - yul::HhmmssToMs(records[i].time));
  }
  void FeedTick(std::size_t i) override {
    inOrder = inOrder && i == nextTick;
    nextTick = i + 1;
    book.SetQuote(ticks[i]);
  }
  void SetQuote(std::size_t) override {}
  void RedrawQuote() override {}
  void ClearBook() override {}
  bool SendChunkRequest(std::int64_t, int) override { return true; }
  void SetTimer(int, int) override {}
  void KillTimer(int) override {}
  void PostOwnSeek(std::int64_t) override {}
};

// The UI side: takes the book's changes and tick rows on each wake-up.
struct UiSide final : yul::IMessageTarget {
  yul::ReplayBook* book = nullptr;
  std::uint64_t wakeUps = 0, rows = 0;
  std::int32_t lastRowTime = 0;
  bool rowsInOrder = true;
  void OnMessage(yul::WindowMessage& m) override {
    if (auto work = book->TakeWork(m)) {
      ++wakeUps;
      for (const yul::CPKT& q : work->ticks) {
        rowsInOrder = rowsInOrder && q.time > lastRowTime;
        lastRowTime = q.time;
        ++rows;
      }
    }
  }
};

struct Figures {
  double ticksPerPeriod = 0;
  std::uint64_t skipped = 0;
  bool fedInOrder = false;
  std::uint64_t records = 0, trades = 0;
  double largestLagS = 0;
  double longestTickUs = 0;
  double longestGapMs = 0;  // between the starts of two ticks
  std::uint64_t wakeUps = 0;
} g_figures;

void BM_Replay128xDenseDay(benchmark::State& state) {
  for (auto _ : state) {
    yul::PlayState play;
    DenseDay day;
    day.state = &play;
    // 09:00:00 to 15:30:00: two records and one trade every second.
    for (int s = 9 * 3600, i = 0; s <= 15 * 3600 + 1800; ++s) {
      day.records.push_back(Record(s, i++));
      day.records.push_back(Record(s, i++));
      day.ticks.push_back(Trade(s));
    }
    yul::CPlayEngine engine(play, day, day, day);
    yul::HeadlessLoop loop;
    UiSide ui;
    ui.book = &day.book;
    const yul::WindowHandle h = loop.Register(&ui);
    day.book.Bind(loop, h);
    engine.ChunkStored(0, 2, false);  // the clock := the first record's time
    engine.SetSpeed(128);

    std::atomic<std::int64_t> longestNs{0};
    std::atomic<std::int64_t> longestGapNs{0};
    Clock::time_point previous{};
    yul::TickThread ticker;
    const auto start = Clock::now();
    ticker.Start(10ms, [&] {
      const auto a = Clock::now();
      if (previous != Clock::time_point{}) {
        const std::int64_t gap = std::chrono::duration_cast<std::chrono::nanoseconds>(a - previous).count();
        if (gap > longestGapNs.load(std::memory_order_relaxed)) longestGapNs.store(gap, std::memory_order_relaxed);
      }
      previous = a;
      engine.OnPlayTick();
      const std::int64_t ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - a).count();
      if (ns > longestNs.load(std::memory_order_relaxed)) longestNs.store(ns, std::memory_order_relaxed);
    });
    loop.RunUntil([] { return false; }, 20s);
    ticker.Stop();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    loop.RunOnce(0ms);
    day.book.Unbind();
    loop.Unregister(h);

    yul::CCritSecLock lock(play.m_cs);
    g_figures.ticksPerPeriod = static_cast<double>(ticker.TickCount()) / (elapsed / 0.010);
    g_figures.skipped = ticker.SkippedCount();
    g_figures.records = engine.BookIndex();
    g_figures.trades = engine.TickIndex();
    g_figures.fedInOrder = day.inOrder && ui.rowsInOrder && day.nextRecord == engine.BookIndex() &&
                           day.nextTick == engine.TickIndex();
    g_figures.largestLagS = day.largestLag / 1000.0;
    g_figures.longestTickUs = longestNs.load() / 1000.0;
    g_figures.longestGapMs = longestGapNs.load() / 1e6;
    g_figures.wakeUps = ui.wakeUps;
    state.counters["ticks_per_period"] = g_figures.ticksPerPeriod;
    state.counters["skipped"] = static_cast<double>(g_figures.skipped);
    state.counters["records_fed"] = static_cast<double>(g_figures.records);
    state.counters["largest_lag_s"] = g_figures.largestLagS;
    state.counters["longest_tick_us"] = g_figures.longestTickUs;
  }
}
BENCHMARK(BM_Replay128xDenseDay)->Iterations(1)->Unit(benchmark::kSecond);

// ---- One tick over a small and a large store ----

// The player's own tick (its stores, book state, quote and header request)
// with `count` records and trades stored; each tick feeds one of each.
void BM_PlayerTick(benchmark::State& state) {
  const auto count = static_cast<std::int32_t>(state.range(0));
  yul::test::TempDir dir;
  yul::HeadlessLoop loop;
  yul::CDataManager dm{dir.path()};
  yul::test::IdentityDecoder decoder;
  yul::CurlHttpClient http;
  yul::bench::NullPlayerSurface surface;
  yul::PlayerCore core{loop, dm, decoder, http, "http://127.0.0.1/", surface};
  core.Attach();
  {
    yul::CCritSecLock lock(core.m_cs);
    for (int i = 0; i < count; ++i) {
      const int s = 9 * 3600 + i % 3600;
      core.m_records.push_back(Record(s, i));
      core.m_ticks.push_back(Trade(s));
    }
    core.m_play.m_nClock.store(11 * 3600 * 1000);  // past every record
  }
  yul::CPlayEngine& engine = core.Playback().Engine();
  for (auto _ : state) {
    engine.OnPlayTick();
    if (core.m_nBookIndex >= count) {
      yul::CCritSecLock lock(core.m_cs);
      core.m_nBookIndex = 0;
      core.m_nTickIndex = 0;
      core.m_play.m_nClock.store(11 * 3600 * 1000);
    }
  }
  core.Close();
}
BENCHMARK(BM_PlayerTick)->Arg(100)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int rc = yul::bench::RunWithRatios(
      argc, argv, {{"replay: tick over 200,000 records vs over 100", "BM_PlayerTick/200000", "BM_PlayerTick/100", 1.5,
                    false}});
  if (g_figures.records > 0) {
    const bool met = g_figures.ticksPerPeriod >= 0.99 && g_figures.skipped == 0 && g_figures.fedInOrder;
    std::printf("ratio %-48s %8.3f  (goal >= 0.99, none skipped) %s\n", "replay: 128x ticks vs 10 ms periods",
                g_figures.ticksPerPeriod, met ? "met" : "NOT MET");
    std::printf("replay 128x: %llu ticks skipped, %llu records and %llu trades fed %s, %llu book wake-ups\n",
                static_cast<unsigned long long>(g_figures.skipped), static_cast<unsigned long long>(g_figures.records),
                static_cast<unsigned long long>(g_figures.trades),
                g_figures.fedInOrder ? "once each in store order" : "OUT OF ORDER",
                static_cast<unsigned long long>(g_figures.wakeUps));
    std::printf("replay 128x: largest lag behind the clock %.1f s, longest tick %.1f us, longest gap between ticks "
                "%.1f ms\n",
                g_figures.largestLagS, g_figures.longestTickUs, g_figures.longestGapMs);
  }
  return rc;
}
