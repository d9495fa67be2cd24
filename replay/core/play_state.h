#pragma once
// What the playback tick and the UI thread share in the replay player: its
// lock m_cs, the playable flag, the seek gate, the next record and tick to
// play, and the control bar's clock, speed and playing flag. The player
// keeps one; its playback engine works on that same one, so there is one
// lock and one set of values. The indices and the clock change only under
// m_cs; the flags are atomics read without it.

#include <atomic>
#include <cstdint>

#include "replay/core/play_values.h"
#include "session/locks.h"

namespace yul {

struct PlayState {
  mutable CCriticalSection m_cs;             // recursive
  std::atomic<std::int32_t> m_bLoaded{1};    // 1 while the stores may be played
  std::atomic<std::int32_t> m_bSeekGate{1};  // 1 while a seek is accepted
  std::int32_t m_nBookIndex = 0;             // the next record to play; under m_cs
  std::int32_t m_nTickIndex = 0;             // the next tick to play; under m_cs
  PlayValues m_play;                         // the control bar's; the clock is written under m_cs
};

}  // namespace yul
