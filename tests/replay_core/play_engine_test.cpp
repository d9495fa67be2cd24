/*
 * Tests the playback engine against three fakes that stand in for its stores, order book and host
 * and record every call, so each test can check what the engine loaded, fed, asked for and timed.
 * The Engine fixture wires one engine to one set of fakes; tests that run several cases build a
 * fresh set per case so no state carries over. Ticks advance the clock through OnPlayTick, seeks
 * go through OnSeek, chunks through PrepareChunk and ChunkStored, and timers through OnTimer. Two
 * tests run a real tick thread, one against a changing UI side and one across construction and
 * destruction, and check that the book and tick indices never pass the stores' sizes.
 */
#include "replay/core/play_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/tick_thread.h"

namespace yul {
namespace {

// Times are stored as HHMMSS numbers. at() throws on an index past the end, so an engine that
// reads beyond the stores fails the test instead of reading past the vector.
struct FakeStores : IPlayStores {
  std::vector<std::int64_t> records, ticks;
  std::size_t RecordCount() const override { return records.size(); }
  std::int64_t RecordTime(std::size_t i) const override { return records.at(i); }
  std::size_t TickCount() const override { return ticks.size(); }
  std::int64_t TickTime(std::size_t i) const override { return ticks.at(i); }
  void ClearStores() override {
    records.clear();
    ticks.clear();
  }
};

// Keeps what the book was given, as "R3" (record 3), "T5" (tick 5 fed),
// "Q5" (quote := tick 5), "D" (header redraw), "C" (book cleared).
struct FakeBook : IPlayBook {
  std::vector<std::string> got;
  std::size_t loads = 0, feeds = 0;
  void LoadRecord(std::size_t i) override { ++loads, got.push_back("R" + std::to_string(i)); }
  void FeedTick(std::size_t i) override { ++feeds, got.push_back("T" + std::to_string(i)); }
  void SetQuote(std::size_t i) override { got.push_back("Q" + std::to_string(i)); }
  void RedrawQuote() override { got.push_back("D"); }
  void ClearBook() override { got.push_back("C"); }
};

// Setting socket to false makes every chunk request fail unrecorded. Timer ids go into set and
// killed in call order, so a test can check which timer was armed or stopped last.
struct FakeHost : IPlayHost {
  bool socket = true;
  std::vector<std::pair<std::int64_t, int>> requests;
  std::vector<int> set, killed;
  std::vector<std::int64_t> ownSeeks;
  bool SendChunkRequest(std::int64_t htime, int ix) override {
    if (!socket) return false;
    requests.emplace_back(htime, ix);
    return true;
  }
  void SetTimer(int id, int) override { set.push_back(id); }
  void KillTimer(int id) override { killed.push_back(id); }
  void PostOwnSeek(std::int64_t t) override { ownSeeks.push_back(t); }
};

// The engine is declared last, so it is built after the fakes it holds references to and destroyed
// before them.
struct Engine : ::testing::Test {
  FakeStores stores;
  FakeBook book;
  FakeHost host;
  PlayState state;
  CPlayEngine engine{state, stores, book, host};

  void Ticks(int n) {
    for (int i = 0; i < n; ++i) engine.OnPlayTick();
  }
  // A seek with the gate reopened first, as one second later.
  bool Seek(std::int64_t t) {
    // A second seek is dropped until the gate timer fires, so firing it first lets every seek
    // through this helper be accepted.
    engine.OnTimer(CPlayEngine::kSeekGateTimer);
    return engine.OnSeek(t);
  }
};

TEST(HhmmssToMs, ReadsTheSixDigitsThemselves) {
  // Example: 85000 is 8 h 50 min, which is 8 × 3600000 + 50 × 60000 = 31800000 ms. Negative input
  // gives 0.
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {85000, 31800000}, {0, 0}, {-5, 0}, {-85000, 0}, {1, 1000}, {153000, 55800000},
      {240000, 86400000},
      // Longer than six digits: the first six are read.
      {1234567, 12 * 3600000LL + 34 * 60000 + 56 * 1000},
      {99999999999LL, 99 * 3600000LL + 99 * 60000 + 99 * 1000},
  };
  for (auto [in, out] : cases) EXPECT_EQ(HhmmssToMs(in), out) << in;
}

TEST_F(Engine, ClockAdvancesBySpeedAndFeedsAtMostOneOfEachPerTick) {
  struct Case {
    int speed;
    bool playing;
    std::int64_t clockAfter10;
  };
  // Each tick adds 10 ms times the speed, so 10 ticks give 100 ms at 1x and 12800 ms at 128x. All
  // 50 records are due at time 0, yet each tick loads at most one record and feeds at most one
  // tick.
  for (const Case c : {Case{1, true, 100}, Case{128, true, 12800}, Case{4, false, 0}}) {
    FakeStores s;
    FakeBook b;
    FakeHost h;
    PlayState st;
    CPlayEngine e(st, s, b, h);
    s.records.assign(50, 0);
    s.ticks.assign(50, 0);
    e.SetSpeed(c.speed);
    e.SetPlaying(c.playing);
    for (int i = 0; i < 10; ++i) e.OnPlayTick();
    EXPECT_EQ(e.Clock(), c.clockAfter10);
    EXPECT_EQ(b.loads, c.playing ? 10u : 0u);
    EXPECT_EQ(b.feeds, c.playing ? 10u : 0u);
  }
}

TEST_F(Engine, ABacklogOfADenseSecondDrainsOnePerTick) {
  stores.records.assign(300, 90000);
  stores.ticks.assign(300, 90000);
  engine.SetSpeed(128);
  // Every record is at 09:00:00, so 08:59:59 lies outside the span: the stores are cleared and a
  // chunk is requested. The test then refills them as the reply would.
  ASSERT_TRUE(engine.OnSeek(85959));  // outside: clears and asks
  stores.records.assign(300, 90000);
  stores.ticks.assign(300, 90000);
  // An IX 0 chunk sets the clock from its first record.
  engine.ChunkStored(0, 300, false);  // clock := 09:00:00
  EXPECT_EQ(engine.Clock(), HhmmssToMs(90000));
  // All 300 records are due at once but drain one per tick: 299 ticks reach index 299, and 5 more
  // stop at 300, the stores' size.
  Ticks(299);
  {
    CCritSecLock lock(engine.Section());
    EXPECT_EQ(engine.BookIndex(), 299u);
    EXPECT_EQ(engine.TickIndex(), 299u);
  }
  Ticks(5);
  EXPECT_EQ(book.loads, 300u);
  EXPECT_EQ(book.feeds, 300u);
}

TEST_F(Engine, OutOfOrderStoresAreFedInStoreOrderEachWhenItsTimeIsPassed) {
  stores.records = {90010, 90005, 90020};
  stores.ticks = {90010, 90005};
  engine.ChunkStored(0, 3, false);  // clock := 09:00:10
  engine.SetSpeed(1);
  // Record 0 (09:00:10) is due after the first tick. Record 1 (09:00:05) is already past, so the
  // second tick feeds it. Record 2 needs 10 s more, which is 1000 ticks at 10 ms.
  engine.OnPlayTick();  // 09:00:10.010 passes record 0, then 1 at once
  engine.OnPlayTick();
  EXPECT_EQ(book.loads, 2u);
  Ticks(900);  // 9 s later: still before 09:00:20
  EXPECT_EQ(book.loads, 2u);
  Ticks(200);
  EXPECT_EQ(book.loads, 3u);
  EXPECT_EQ(book.feeds, 2u);
}

TEST_F(Engine, SeekInsideOrOutside) {
  struct Case {
    std::int64_t target;
    bool inside;
    std::int64_t requestFrom;
  };
  // A target equal to the first or last record counts as outside. For 09:30:45, BookIndex is 3
  // (09:31:00, the first record at or after it) and TickIndex is 2 (09:30:46). Ticks 0 and 1 are
  // fed, then tick 2 becomes the quote and the header is redrawn. An outside seek asks from the
  // target's minute, so 10:30:45 asks from 103000 and a negative target asks from 0.
  const Case cases[] = {
      {90000, false, 90000},   // exactly the first record: outside
      {100000, false, 100000}, // exactly the last: outside
      {93045, true, 0},
      {103045, false, 103000}, // after the last: from the target's minute
      {-7, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    FakeStores s;
    FakeBook b;
    FakeHost h;
    PlayState st;
    CPlayEngine e(st, s, b, h);
    s.records = {90000, 91000, 93000, 93100, 100000};
    s.ticks = {90000, 93044, 93046};
    ASSERT_TRUE(e.OnSeek(c.target));
    EXPECT_EQ(e.Clock(), HhmmssToMs(c.target));
    CCritSecLock lock(e.Section());
    EXPECT_EQ(e.Loaded(), c.inside);
    if (c.inside) {
      EXPECT_EQ(e.BookIndex(), 3u);
      EXPECT_EQ(e.TickIndex(), 2u);
      EXPECT_EQ(b.got, (std::vector<std::string>{"C", "R3", "T0", "T1", "Q2", "D"}));
      EXPECT_TRUE(h.requests.empty());
    } else {
      EXPECT_EQ(s.records.size(), 0u);
      EXPECT_EQ(e.BookIndex(), 0u);
      ASSERT_EQ(h.requests.size(), 1u);
      EXPECT_EQ(h.requests[0], std::make_pair(c.requestFrom, 0));
    }
  }
}

// Ticks 0 to 14 run from 09:01:00 to 09:01:14. The target 09:01:12 is tick 12, so the ten ticks
// before it (2 to 11) are fed.
TEST_F(Engine, SeekFeedsTenTicksBeforeOrAllWhenNoneReachesTheTarget) {
  stores.records = {90000, 100000};
  for (int i = 0; i < 15; ++i) stores.ticks.push_back(90100 + i);
  ASSERT_TRUE(engine.OnSeek(90112));
  EXPECT_EQ(book.got.front(), "C");
  EXPECT_EQ(book.feeds, 10u);  // ticks 2..11
  EXPECT_EQ(book.got[2], "T2");
  EXPECT_EQ(engine.TickIndex(), 12u);

  book = {};
  // Every tick is earlier than 09:50:00, so all 15 are fed and TickIndex equals the stores' size,
  // leaving nothing for later ticks to feed.
  ASSERT_TRUE(Seek(95000));  // after every tick
  EXPECT_EQ(book.feeds, 15u);
  EXPECT_EQ(book.got.back(), "D");
  EXPECT_EQ(book.got[book.got.size() - 2], "Q14");
  EXPECT_EQ(engine.TickIndex(), 15u);
  const std::size_t fed = book.feeds;
  Ticks(1000);
  EXPECT_EQ(book.feeds, fed);  // none later by the timer
}

// The first seek closes the gate and the second is dropped, leaving the clock unchanged. A seek
// marked as the player's own (true) passes the closed gate. The gate timer kills itself when it
// fires.
TEST_F(Engine, TheSeekGateDropsASecondSeekButNotThePlayersOwn) {
  stores.records = {90000, 100000};
  EXPECT_TRUE(engine.OnSeek(93000));
  EXPECT_FALSE(engine.OnSeek(94000));
  EXPECT_EQ(engine.Clock(), HhmmssToMs(93000));
  EXPECT_TRUE(engine.OnSeek(85000, true));  // start of the day passes
  engine.OnTimer(CPlayEngine::kSeekGateTimer);
  EXPECT_EQ(host.killed.back(), CPlayEngine::kSeekGateTimer);
  EXPECT_TRUE(engine.OnSeek(94000));
}

TEST_F(Engine, AfterAChunk) {
  struct Case {
    int lines;
    std::int64_t last;
    bool visible;
    bool followUp;
    std::int64_t ownSeek;  // 0: none, the clock is the first record's
  };
  // A visible chunk posts the player's own seek, and a hidden one sets the clock to its first
  // record. In these rows the follow-up timer is armed only for 11 lines with a last time before
  // 15:30:00.
  const Case cases[] = {
      {11, 85000, true, true, 81000},  {11, 85001, true, true, 85000},
      {10, 90000, true, false, 85000}, {11, 153000, false, false, 0},
      {11, 152959, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    FakeStores s;
    FakeBook b;
    FakeHost h;
    PlayState st;
    CPlayEngine e(st, s, b, h);
    s.records = {80500, c.last};
    e.ChunkStored(0, c.lines, c.visible);
    EXPECT_EQ(h.set == std::vector<int>{CPlayEngine::kFollowUpTimer}, c.followUp);
    if (c.ownSeek != 0) {
      EXPECT_EQ(h.ownSeeks, std::vector<std::int64_t>{c.ownSeek});
    } else {
      EXPECT_TRUE(h.ownSeeks.empty());
      EXPECT_EQ(e.Clock(), HhmmssToMs(80500));
    }
    CCritSecLock lock(e.Section());
    EXPECT_TRUE(e.Loaded());
  }
}

// The follow-up timer stops itself and asks from the last record's time with IX 1. Over empty
// stores it asks nothing.
TEST_F(Engine, FollowUpAsksFromTheLastRecordAndStopsOnEmptyStores) {
  stores.records = {90000, 91234};
  engine.OnTimer(CPlayEngine::kFollowUpTimer);
  EXPECT_EQ(host.killed, std::vector<int>{CPlayEngine::kFollowUpTimer});
  EXPECT_EQ(host.requests, (std::vector<std::pair<std::int64_t, int>>{{91234, 1}}));
  stores.records.clear();
  engine.OnTimer(CPlayEngine::kFollowUpTimer);
  EXPECT_EQ(host.requests.size(), 1u);
}

// The seek target becomes the clock even though nothing loads, and an unloaded engine does not
// advance the clock on ticks.
TEST_F(Engine, WithoutASocketTheSeekStillClearsAndStaysUnloaded) {
  host.socket = false;
  stores.records = {90000, 100000};
  ASSERT_TRUE(engine.OnSeek(110000));
  CCritSecLock lock(engine.Section());
  EXPECT_FALSE(engine.Loaded());
  EXPECT_TRUE(stores.records.empty());
  Ticks(10);
  EXPECT_EQ(engine.Clock(), HhmmssToMs(110000));
}

TEST_F(Engine, StaleRepliesAreDropped) {
  // A stock or day choice: connection chunks wait for the summary, the
  // downloaded first chunk passes.
  stores.records = {90000, 100000};
  // BeginLoad empties the stores and stops the follow-up. Until SummaryHandled, session chunks are
  // dropped while a downloaded chunk (true) is appended.
  engine.BeginLoad();
  EXPECT_TRUE(stores.records.empty());
  EXPECT_EQ(host.killed.back(), CPlayEngine::kFollowUpTimer);
  EXPECT_EQ(engine.PrepareChunk(1, false), CPlayEngine::ChunkAction::kDrop);
  EXPECT_EQ(engine.PrepareChunk(0, false), CPlayEngine::ChunkAction::kDrop);
  EXPECT_EQ(engine.PrepareChunk(0, true), CPlayEngine::ChunkAction::kAppend);
  engine.SummaryHandled();
  stores.records = {90000, 100000};
  EXPECT_EQ(engine.PrepareChunk(1, false), CPlayEngine::ChunkAction::kAppend);

  // A clearing seek: IX 1 is dropped until its IX 0, which replaces the
  // stores and sets the clock from its own first record.
  ASSERT_TRUE(Seek(120000));
  EXPECT_EQ(engine.PrepareChunk(1, false), CPlayEngine::ChunkAction::kDrop);
  stores.records = {100500};  // as if a stale record had slipped in
  // The clearing seek's IX 0 empties the stores before it is stored, dropping any record that
  // arrived in between. Its IX 1 chunks are dropped until then.
  EXPECT_EQ(engine.PrepareChunk(0, false), CPlayEngine::ChunkAction::kReplace);
  EXPECT_TRUE(stores.records.empty());
  stores.records = {120000, 120500};
  engine.ChunkStored(0, 2, false);
  EXPECT_EQ(engine.Clock(), HhmmssToMs(120000));
  EXPECT_EQ(engine.PrepareChunk(1, false), CPlayEngine::ChunkAction::kAppend);
}

// At 128x, 100000 ticks would run far past midnight, but the clock is held at kDayEndMs.
TEST_F(Engine, TheClockStopsAtTheEndOfTheDay) {
  stores.records = {235950, 235955};
  engine.ChunkStored(0, 2, false);
  engine.SetSpeed(128);
  Ticks(100000);
  EXPECT_EQ(engine.Clock(), CPlayEngine::kDayEndMs);
}

// The real tick thread at 1 ms against a UI side that changes everything
// the tick reads; the stores check every index.
TEST(PlayEngineThreads, TickThreadAgainstTheUiSide) {
  FakeStores stores;
  FakeBook book;
  FakeHost host;
  PlayState state;
  CPlayEngine engine(state, stores, book, host);
  TickThread ticker;
  ticker.Start(std::chrono::milliseconds(1), [&] { engine.OnPlayTick(); });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
    {
      // The tick thread reads the stores, so the UI side changes them only inside the engine's
      // section.
      CCritSecLock lock(engine.Section());
      for (int i = 0; i < 20; ++i) {
        stores.records.push_back(90000 + round % 5000);
        stores.ticks.push_back(90000 + round % 5000);
      }
    }
    engine.ChunkStored(round % 3 == 0 ? 0 : 1, 20, false);
    engine.SetSpeed(1 << (round % 8));
    engine.SetPlaying(round % 7 != 0);
    // These seeks are marked as the player's own, so the gate never drops them.
    if (round % 11 == 0) engine.OnSeek(90000 + round % 3000, true);
    if (round % 13 == 0) engine.BeginLoad();
    std::this_thread::yield();
  }
  ticker.Stop();
  CCritSecLock lock(engine.Section());
  // Whatever the interleaving, neither index may pass its store's size.
  EXPECT_LE(engine.BookIndex(), stores.records.size());
  EXPECT_LE(engine.TickIndex(), stores.ticks.size());
}

TEST(PlayEngineThreads, CreatedAndDestroyedWhileTicking) {
  // With a 50 µs ticker, a tick can be running at any point in each engine's life.
  for (int i = 0; i < 1000; ++i) {
    FakeStores stores;
    stores.records.assign(5, 90000);
    FakeBook book;
    FakeHost host;
    PlayState state;
    CPlayEngine engine(state, stores, book, host);
    TickThread ticker;  // declared after the engine: stopped and joined first
    ticker.Start(std::chrono::microseconds(50), [&] { engine.OnPlayTick(); });
  }
}

}  // namespace
}  // namespace yul
