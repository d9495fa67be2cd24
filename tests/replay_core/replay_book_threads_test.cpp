// The replay book fed from one thread (the playback tick) while another (the
// UI thread) takes its work and copies what a paint reads. Meant for the
// ThreadSanitizer run as much as for its checks.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "market/model/hoga_paint_state.h"
#include "platform/core/text_number.h"
#include "replay/core/replay_book.h"
#include "session/packet.h"
#include "support/message_recorder.h"

namespace yul {
namespace {

TEST(ReplayBookThreads, FeedsAgainstPaintCopiesAndClears) {
  constexpr int kFeeds = 10000;
  test::MessageRecorder posted;
  ReplayBook book;
  book.Bind(posted, 9);
  const Packet master(u"<PKT><GBN>3002</GBN><SHCODE>005930</SHCODE><MARKET>1</MARKET><KPRC>10000</KPRC></PKT>");
  std::atomic<int> lastTick{-1};
  std::atomic<bool> done{false};

  std::thread feeder([&] {
    for (int i = 0; i < kFeeds; ++i) {
      HOGAPLAY r;
      r.time = 90000 + i % 60;
      r.askPrice = 10050;
      r.bidPrice = 10000;
      r.levels = u"090000|10050|" + IntToText(1 + i % 97) + u"|0,090000|10000|0|" + IntToText(1 + i % 89);
      book.LoadPlayBook(r);
      CPKT t;
      t.time = i;
      t.price = 10000 + i % 7;
      book.SetQuote(t);
      lastTick.store(i);
      if (i % 1000 == 0) book.SetMaster(&master);
    }
    done.store(true);
  });

  int violations = 0;
  int clears = 0;
  HogaPaintState state;
  const WindowMessage wake(RepaintRequest::kRepaintMessage);
  while (!done.load()) {
    book.CopyTo(state);
    if (state.bid[0].price != 0 && state.bid[0].price != 10000) ++violations;  // a half-loaded record
    if (++clears % 50 == 0) {
      const int before = lastTick.load();
      book.ClearTicks();
      std::optional<ReplayBook::Work> work = book.TakeWork(wake);
      if (!work || !work->clearTicks) ++violations;
      for (const CPKT& t : work->ticks) {
        if (t.time <= before) ++violations;  // queued before the clear
      }
    } else if (std::optional<ReplayBook::Work> work = book.TakeWork(wake)) {
      for (std::size_t i = 1; i < work->ticks.size(); ++i) {
        if (work->ticks[i].time <= work->ticks[i - 1].time) ++violations;  // out of order
      }
    }
  }
  feeder.join();
  EXPECT_EQ(violations, 0);
  EXPECT_LE(posted.Count(RepaintRequest::kRepaintMessage), static_cast<std::size_t>(2 * kFeeds + clears));
  EXPECT_GT(posted.Count(RepaintRequest::kRepaintMessage), 0u);
  // The feeds alone ask for at most one wake-up each.
  posted.Clear();
  book.TakeWork(wake);
  for (int i = 0; i < 100; ++i) {
    CPKT t;
    t.time = i;
    book.SetQuote(t);
  }
  EXPECT_EQ(posted.Count(RepaintRequest::kRepaintMessage), 1u);
}

}  // namespace
}  // namespace yul
