#pragma once
// The replay's 10 ms timer record: a periodic tick on its own thread
// (TickThread) that runs the owner's playback tick. Started at the end of
// the player's creation; stopped, and its thread joined, before the player's
// stores and book go. No wx header here.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/core/tick_thread.h"

namespace yul {

class CPlayEngine;

class CPlayTimer {
 public:
  static constexpr std::uint32_t kDelayMs = 10;

  CPlayTimer() = default;
  ~CPlayTimer() { Stop(); }
  CPlayTimer(const CPlayTimer&) = delete;
  CPlayTimer& operator=(const CPlayTimer&) = delete;

  // owner := `owner`, delay := `period` (10 ms unless a test says), running
  // := 1, and a new id whose ticks run the owner's tick. A running timer is
  // stopped first. `clock` (null: the steady clock) must outlive the timer.
  void Start(CPlayEngine& owner, std::chrono::nanoseconds period = std::chrono::milliseconds(kDelayMs),
             ITickClock* clock = nullptr);
  // running := 0 and the thread joined: no tick runs after it returns.
  void Stop();

  bool Running() const { return m_running.load() != 0; }
  std::uint32_t Id() const { return m_id.load(); }
  std::chrono::nanoseconds Delay() const { return m_delay; }
  const TickThread& Thread() const { return m_thread; }

 private:
  void Tick(std::uint32_t id);

  std::atomic<std::uint32_t> m_id{0};
  std::chrono::nanoseconds m_delay{std::chrono::milliseconds(kDelayMs)};
  std::atomic<std::int32_t> m_running{0};
  std::atomic<CPlayEngine*> m_owner{nullptr};
  std::uint32_t m_lastId = 0;  // the owner's thread only
  TickThread m_thread;         // last: joined before the rest goes
};

}  // namespace yul
