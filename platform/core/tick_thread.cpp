#include "platform/core/tick_thread.h"

#include <utility>

namespace yul {
namespace {
// The TickThread whose tick runs on this thread, if any.
thread_local const TickThread* tRunning = nullptr;
}  // namespace

ITickClock::TimePoint SteadyTickClock::Now() { return std::chrono::steady_clock::now(); }

bool SteadyTickClock::SleepUntil(TimePoint deadline, std::stop_token stop) {
  std::unique_lock lock(mutex_);
  // Nothing signals wake_ but a stop request; the predicate ends the wait
  // on stop, the deadline ends it otherwise.
  wake_.wait_until(lock, stop, deadline, [] { return false; });
  return !stop.stop_requested();
}

SteadyTickClock& SteadyTickClock::Instance() {
  static SteadyTickClock clock;
  return clock;
}

void TickThread::Start(std::chrono::nanoseconds period, std::function<void()> tick,
                       ITickClock* clock) {
  Stop();
  if (period <= std::chrono::nanoseconds::zero()) period = std::chrono::nanoseconds(1);
  if (clock == nullptr) clock = &SteadyTickClock::Instance();
  ticks_.store(0, std::memory_order_relaxed);
  skipped_.store(0, std::memory_order_relaxed);
  stopFromTick_.store(false, std::memory_order_relaxed);
  thread_ = std::jthread([this, period, tick = std::move(tick), clock](std::stop_token stop) {
    tRunning = this;
    Run(stop, period, tick, clock);
    tRunning = nullptr;
  });

}

void TickThread::Stop() {
  if (tRunning == this) {
    stopFromTick_.store(true, std::memory_order_relaxed);
    return;
  }
  if (!thread_.joinable()) return;
  thread_.request_stop();
  thread_.join();
}

void TickThread::Run(std::stop_token stop, std::chrono::nanoseconds period,
                     std::function<void()> tick, ITickClock* clock) {
  auto deadline = clock->Now() + period;
  while (!stop.stop_requested()) {
    if (!clock->SleepUntil(deadline, stop)) break;
    if (stop.stop_requested()) break;
    tick();
    ticks_.fetch_add(1, std::memory_order_relaxed);
    if (stopFromTick_.load(std::memory_order_relaxed)) break;
    deadline += period;
    const auto now = clock->Now();
    if (now >= deadline + period * kStallPeriods) {
      // Resume from now: the ticks that fell in the stall are dropped.
      const auto missed = (now - deadline) / period + 1;
      skipped_.fetch_add(static_cast<std::uint64_t>(missed), std::memory_order_relaxed);
      deadline += period * missed;
    }
  }
}

}  // namespace yul
