#pragma once
// The replay player's playback: its engine (the tick, the seek, the rules
// after a chunk) over the player's own stores, book state and quote, its
// loop and the session's socket, and the 10 ms timer that runs the tick.
// The engine shares the player's PlayState (one m_cs, one set of values).
//
// What the tick does here, on the timer's thread under m_cs: the book state
// loads a record or takes a tick (its own wake-up tells the book window),
// m_quote becomes the tick, and the quote header asks for its repaint by a
// RepaintRequest. It calls no window and waits for nothing of the UI thread.
// Everything else runs on the UI thread. No wx header here.

#include <chrono>
#include <cstdint>
#include <string_view>

#include "platform/core/event_loop.h"
#include "platform/core/tick_thread.h"
#include "replay/core/play_engine.h"
#include "replay/core/play_timer.h"
#include "session/packet.h"

namespace yul {

class CDataManager;
class IPlayerSurface;
class PlayerCore;

class PlayerPlayback final : private IPlayStores, private IPlayBook, private IPlayHost {
 public:
  // The payload that marks the player's own start-of-day seek: it passes
  // the seek gate, unless a new load began after it was posted.
  struct OwnSeek {
    std::uint64_t load = 0;
  };

  PlayerPlayback(PlayerCore& core, IEventLoop& loop, CDataManager& dataManager, IPlayerSurface& surface);
  ~PlayerPlayback() override;
  PlayerPlayback(const PlayerPlayback&) = delete;
  PlayerPlayback& operator=(const PlayerPlayback&) = delete;

  // The tick thread: started at the end of the player's creation, stopped
  // and joined before anything of the player goes.
  void Start(std::chrono::nanoseconds period = std::chrono::milliseconds(CPlayTimer::kDelayMs),
             ITickClock* clock = nullptr);
  void Stop();
  bool Running() const { return m_timer.Running(); }

  // UM_PLAY_SEEK: wParam the target HHMMSS (read as signed); the player's
  // own seek carries an OwnSeek. False when dropped.
  bool OnSeekMessage(const WindowMessage& message);

  // 3001: SHCODE, MARKET, YMD, HTIME "%06d", TYPE "HOGA", IX, ZIP "NO".
  static Packet MakeChunkRequest(std::u16string_view code, std::u16string_view market, std::u16string_view ymd,
                                 std::int64_t htime, int ix);

  CPlayEngine& Engine() { return m_engine; }
  const CPlayTimer& Timer() const { return m_timer; }

 private:
  // IPlayStores: m_records and m_ticks, under m_cs.
  std::size_t RecordCount() const override;
  std::int64_t RecordTime(std::size_t index) const override;
  std::size_t TickCount() const override;
  std::int64_t TickTime(std::size_t index) const override;
  void ClearStores() override;
  // IPlayBook
  void LoadRecord(std::size_t index) override;
  void FeedTick(std::size_t index) override;
  void SetQuote(std::size_t index) override;
  void RedrawQuote() override;
  void ClearBook() override;
  // IPlayHost
  bool SendChunkRequest(std::int64_t htime, int ix) override;
  void SetTimer(int id, int ms) override;
  void KillTimer(int id) override;
  void PostOwnSeek(std::int64_t hhmmss) override;

  PlayerCore& m_core;
  IEventLoop& m_loop;
  CDataManager& m_dataManager;
  IPlayerSurface& m_surface;
  CPlayEngine m_engine;
  CPlayTimer m_timer;  // last: stopped and joined before the rest goes
};

}  // namespace yul
