/*
 * Runs the owner's playback tick from a TickThread: Start stops any earlier run, then takes a
 * fresh id and starts the thread; Tick drops each tick unless the timer runs and the tick's id is
 * current.
 */
#include "replay/core/play_timer.h"

#include "replay/core/play_engine.h"

namespace yul {

void CPlayTimer::Start(CPlayEngine& owner, std::chrono::nanoseconds period, ITickClock* clock) {
  Stop();
  m_owner.store(&owner);
  m_delay = period;
  // Each start takes a new id, so a tick carrying an earlier start's id is ignored.
  const std::uint32_t id = ++m_lastId;
  m_id.store(id);
  m_running.store(1);
  m_thread.Start(period, [this, id] { Tick(id); }, clock);
}

void CPlayTimer::Stop() {
  m_running.store(0);
  m_thread.Stop();
  m_id.store(0);
}

void CPlayTimer::Tick(std::uint32_t id) {
  // Only the current timer's ticks, and only while it runs.
  if (m_running.load() == 0 || id != m_id.load()) return;
  if (CPlayEngine* owner = m_owner.load()) owner->OnPlayTick();
}

}  // namespace yul
