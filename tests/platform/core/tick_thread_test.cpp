#include "platform/core/tick_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <vector>

namespace yul {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// Virtual time: a sleep jumps the clock to its deadline (never back), and
// the tick may push the clock on to stand for its own run time or a stall.
// After `sleeps` sleeps it reports a stop, so the thread ends by itself.
class VirtualClock final : public ITickClock {
 public:
  explicit VirtualClock(int sleeps) : left_(sleeps) {}

  TimePoint Now() override {
    std::lock_guard lock(mutex_);
    return now_;
  }
  bool SleepUntil(TimePoint deadline, std::stop_token stop) override {
    std::lock_guard lock(mutex_);
    if (left_-- <= 0 || stop.stop_requested()) {
      done_ = true;
      doneCv_.notify_all();
      return false;
    }
    deadlines.push_back(Offset(deadline));
    wokeLate.push_back(deadline < now_);
    if (deadline > now_) now_ = deadline;
    return true;
  }
  void Advance(Ms by) {
    std::lock_guard lock(mutex_);
    now_ += by;
  }
  // Until the thread has used up its sleeps and ended its loop.
  void WaitDone() {
    std::unique_lock lock(mutex_);
    doneCv_.wait(lock, [&] { return done_; });
  }

  // Written by the ticking thread; read after it was joined.
  std::vector<Ms> deadlines;
  std::vector<bool> wokeLate;

 private:
  Ms Offset(TimePoint t) const { return std::chrono::duration_cast<Ms>(t - TimePoint{}); }
  std::mutex mutex_;
  std::condition_variable doneCv_;
  bool done_ = false;
  TimePoint now_{};
  int left_;
};

std::vector<Ms> Grid(int from, int to) {
  std::vector<Ms> out;
  for (int i = from; i <= to; ++i) out.push_back(Ms(10 * i));
  return out;
}

TEST(TickThread, DeadlinesAreAbsoluteWhateverTheTickCosts) {
  VirtualClock clock(6);
  TickThread ticker;
  ticker.Start(10ms, [&] { clock.Advance(7ms); }, &clock);
  clock.WaitDone();
  ticker.Stop();
  // Each tick costs 7 ms; a relative sleep would drift to 17, 34, ...
  EXPECT_EQ(clock.deadlines, Grid(1, 6));
  EXPECT_EQ(ticker.TickCount(), 6u);
  EXPECT_EQ(ticker.SkippedCount(), 0u);
}

// One tick (the second) takes `stall`; what follows is the schedule.
TEST(TickThread, ShortLatenessCatchesUpButAStallGoesOnFromNow) {
  struct Case {
    Ms stall;
    std::vector<Ms> deadlines;  // of the first six sleeps
    std::uint64_t skipped;
  };
  const Case cases[] = {
      // 30 ms late: the missed ticks come at once, then the grid again.
      {35ms, {10ms, 20ms, 30ms, 40ms, 50ms, 60ms}, 0},
      // Just under the stall bound (4 periods): still caught up.
      {49ms, {10ms, 20ms, 30ms, 40ms, 50ms, 60ms}, 0},
      // At the bound: the schedule resumes at the next grid point after now.
      {50ms, {10ms, 20ms, 80ms, 90ms, 100ms, 110ms}, 5},
      // A long stall: no burst, the same.
      {1000ms, {10ms, 20ms, 1030ms, 1040ms, 1050ms, 1060ms}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stall.count());
    VirtualClock clock(6);
    int n = 0;
    TickThread ticker;
    ticker.Start(10ms, [&] {
      if (++n == 2) clock.Advance(c.stall);
    }, &clock);
    clock.WaitDone();
    ticker.Stop();
    EXPECT_EQ(clock.deadlines, c.deadlines);
    EXPECT_EQ(ticker.SkippedCount(), c.skipped);
    if (c.skipped > 0) {
      // After a stall no sleep wakes late: nothing fires in a burst.
      for (std::size_t i = 2; i < clock.wokeLate.size(); ++i) EXPECT_FALSE(clock.wokeLate[i]) << i;
    }
  }
}

TEST(TickThread, StopEndsTheTicksAndJoins) {
  std::mutex m;
  std::condition_variable cv;
  int ticks = 0;
  TickThread ticker;
  ticker.Start(1ms, [&] {
    std::lock_guard lock(m);
    ++ticks;
    cv.notify_all();
  });
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return ticks >= 3; });
  }
  ticker.Stop();
  EXPECT_FALSE(ticker.IsRunning());
  int after;
  {
    std::lock_guard lock(m);
    after = ticks;
  }
  EXPECT_EQ(static_cast<std::uint64_t>(after), ticker.TickCount());
  ticker.Stop();  // twice is harmless
}

TEST(TickThread, StopFromInsideATickAndRestart) {
  std::atomic<int> ticks{0};
  TickThread ticker;
  ticker.Start(1ms, [&] {
    if (++ticks == 2) ticker.Stop();
  });
  while (ticks.load() < 2) std::this_thread::yield();
  ticker.Stop();
  EXPECT_EQ(ticks.load(), 2);

  std::atomic<int> again{0};
  ticker.Start(1ms, [&] { ++again; });
  while (again.load() < 2) std::this_thread::yield();
  ticker.Stop();
  EXPECT_EQ(static_cast<int>(ticker.TickCount()), again.load());
}

TEST(TickThread, DestructionStopsALongPeriodAtOnce) {
  // A stop wakes the sleep: an hour's period does not hold the destructor.
  std::atomic<int> ticks{0};
  { TickThread ticker; ticker.Start(std::chrono::hours(1), [&] { ++ticks; }); }
  EXPECT_EQ(ticks.load(), 0);
}

}  // namespace
}  // namespace yul
