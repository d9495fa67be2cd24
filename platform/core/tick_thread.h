#pragma once
// A periodic tick on a thread of its own. Deadlines are absolute (start +
// n * period), so the period does not drift with the tick's own run time.
// When a tick comes more than a few periods late (a stalled machine or a
// long tick), the missed ticks are dropped and the schedule goes on from
// now, instead of firing them in a burst. The tick never touches a window.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace yul {

// The time source of a TickThread; tests put a virtual clock in its place.
class ITickClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~ITickClock() = default;
  virtual TimePoint Now() = 0;
  // Sleeps until `deadline`; false when stop was requested meanwhile (the
  // thread then ends without another tick).
  virtual bool SleepUntil(TimePoint deadline, std::stop_token stop) = 0;
};

// The real clock: steady_clock, woken early by a stop request.
class SteadyTickClock final : public ITickClock {
 public:
  TimePoint Now() override;
  bool SleepUntil(TimePoint deadline, std::stop_token stop) override;
  static SteadyTickClock& Instance();

 private:
  std::mutex mutex_;
  std::condition_variable_any wake_;
};

class TickThread {
 public:
  // A tick later than this many periods counts as a stall.
  static constexpr int kStallPeriods = 4;

  TickThread() = default;
  ~TickThread() { Stop(); }
  TickThread(const TickThread&) = delete;
  TickThread& operator=(const TickThread&) = delete;

  // Starts ticking `tick` every `period` (first tick one period from now).
  // A running thread is stopped and joined first. `clock` must outlive the
  // thread; null takes the steady clock.
  void Start(std::chrono::nanoseconds period, std::function<void()> tick,
             ITickClock* clock = nullptr);

  // Stops and joins; no tick runs after it returns. From inside a tick it
  // only asks the thread to end (a thread cannot join itself).
  void Stop();

  bool IsRunning() const { return thread_.joinable(); }

  // Ticks run so far and ticks dropped after stalls (read after Stop, or as
  // a hint while running).
  std::uint64_t TickCount() const { return ticks_.load(std::memory_order_relaxed); }
  std::uint64_t SkippedCount() const { return skipped_.load(std::memory_order_relaxed); }

 private:
  void Run(std::stop_token stop, std::chrono::nanoseconds period,
           std::function<void()> tick, ITickClock* clock);

  std::jthread thread_;
  // A stop from inside a tick: thread_ is not touched there, since the
  // owner may be joining it at the same moment.
  std::atomic<bool> stopFromTick_{false};
  std::atomic<std::uint64_t> ticks_{0};
  std::atomic<std::uint64_t> skipped_{0};
};

}  // namespace yul
