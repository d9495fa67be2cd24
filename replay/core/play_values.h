#pragma once
// The three values that drive playback, kept by the control bar and read by
// the playback tick on its own thread: the play clock (milliseconds since
// midnight), the speed (1, 2, 4 ... 128; the clock moves speed x 10 ms per
// tick) and the playing flag. Each is one atomic 32-bit value; the player's
// m_cs covers the clock while a tick runs and while the UI thread sets it.

#include <atomic>
#include <cstdint>

namespace yul {

struct PlayValues {
  static constexpr std::int32_t kMinSpeed = 1;
  static constexpr std::int32_t kMaxSpeed = 128;

  std::atomic<std::int32_t> m_nClock{0};
  std::atomic<std::int32_t> m_nSpeed{kMinSpeed};
  std::atomic<std::int32_t> m_bPlaying{1};
};

}  // namespace yul
