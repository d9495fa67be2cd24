#pragma once
// The replay's playback engine: the 10 ms tick that feeds the book one
// record and one tick at a time, the seek, and the rules after each stored
// chunk. The tick runs on the tick thread and changes models only; the rest
// runs on the UI thread. Both hold the player's m_cs (PlayState), so a tick
// never sees the stores change under it. No wx header here.

#include <cstddef>
#include <cstdint>

#include "replay/core/play_state.h"

namespace yul {

// The record and tick stores, read by index (times are HHMMSS as stored).
class IPlayStores {
 public:
  virtual ~IPlayStores() = default;
  virtual std::size_t RecordCount() const = 0;
  virtual std::int64_t RecordTime(std::size_t index) const = 0;
  virtual std::size_t TickCount() const = 0;
  virtual std::int64_t TickTime(std::size_t index) const = 0;
  virtual void ClearStores() = 0;  // both stores
};

// The book state and the quote header. Called under m_cs, from either thread.
class IPlayBook {
 public:
  virtual ~IPlayBook() = default;
  virtual void LoadRecord(std::size_t index) = 0;  // the book loads the record
  virtual void FeedTick(std::size_t index) = 0;    // the book takes the tick
  virtual void SetQuote(std::size_t index) = 0;    // the header's quote := the tick
  virtual void RedrawQuote() = 0;                  // asks for the header's repaint
  virtual void ClearBook() = 0;                    // book and its tick list
};

// The player's UI-thread services.
class IPlayHost {
 public:
  virtual ~IPlayHost() = default;
  // False when there is no socket to send on.
  virtual bool SendChunkRequest(std::int64_t htime, int ix) = 0;
  virtual void SetTimer(int id, int ms) = 0;  // one-shot use
  virtual void KillTimer(int id) = 0;
  // Posts the start-of-day seek to the player itself.
  virtual void PostOwnSeek(std::int64_t hhmmss) = 0;
};

// Milliseconds since midnight of an HHMMSS time: the number written "%06d",
// its first six digits read as hh, mm, ss. Negative gives 0; computed in 64
// bits, so no wire value overflows it.
std::int64_t HhmmssToMs(std::int64_t hhmmss);

class CPlayEngine {
 public:
  static constexpr int kFollowUpTimer = 2215;
  static constexpr int kSeekGateTimer = 2216;
  // The clock stops here rather than run on past the day (it is a 32-bit
  // value the control bar shows).
  static constexpr std::int64_t kDayEndMs = 24LL * 3600 * 1000;

  // `state` is the player's: its m_cs, flags, indices and play values.
  CPlayEngine(PlayState& state, IPlayStores& stores, IPlayBook& book, IPlayHost& host)
      : state_(state), stores_(stores), book_(book), host_(host) {}

  // Tick thread: one tick.
  void OnPlayTick();

  // UI thread.
  enum class ChunkAction { kDrop, kAppend, kReplace };
  // A stock or day was chosen: the stores are emptied, and chunks that come
  // over the connection are dropped until the day's summary was handled.
  void BeginLoad();
  void SummaryHandled();
  // The stores emptied (the day's summary arrived): indices 0, no follow-up.
  void ClearStores();
  // Counts the loads begun; the player's own start-of-day seek carries the
  // number of its load, and one of a load since left is dropped.
  std::uint64_t LoadNumber() const { return loadNumber_; }
  // Before storing a "HOGA" chunk: whether to drop it, append it, or (an
  // IX 0 answering a seek) replace the stores with it; kReplace has already
  // emptied them. `downloaded` marks the day's downloaded first chunk.
  ChunkAction PrepareChunk(int ix, bool downloaded);
  // After storing it: follow-up timer, start-of-day seek or clock, loaded.
  // `advanced`: false for a follow-up that brought no record newer than the
  // stores held; the chain ends there (a server answering the same time
  // again would otherwise be asked once a second for ever).
  void ChunkStored(int ix, int nonEmptyLines, bool loadWindowVisible, bool advanced = true);
  // UM_PLAY_SEEK; `own` for the player's start-of-day seek, which passes
  // the gate. False when the gate dropped it.
  bool OnSeek(std::int64_t hhmmss, bool own = false);
  void OnTimer(int id);

  CCriticalSection& Section() const { return state_.m_cs; }

  // The control bar's values (the player's PlayValues). A speed outside
  // 1..128 counts as the nearer bound.
  std::int64_t Clock() const { return state_.m_play.m_nClock.load(std::memory_order_relaxed); }
  int Speed() const;
  void SetSpeed(int speed);
  bool Playing() const { return state_.m_play.m_bPlaying.load(std::memory_order_relaxed) != 0; }
  void SetPlaying(bool on) { state_.m_play.m_bPlaying.store(on ? 1 : 0, std::memory_order_relaxed); }

  // Under m_cs (tests and the window's own reads); a negative index counts
  // as 0.
  std::size_t BookIndex() const { return Index(state_.m_nBookIndex); }
  std::size_t TickIndex() const { return Index(state_.m_nTickIndex); }
  bool Loaded() const { return state_.m_bLoaded.load() != 0; }
  bool SeekGateOpen() const { return state_.m_bSeekGate.load() != 0; }

 private:
  static std::size_t Index(std::int32_t i) { return i < 0 ? 0 : static_cast<std::size_t>(i); }
  static std::int32_t ToIndex(std::size_t i);
  void ClearStoresLocked();
  void SetClockLocked(std::int64_t ms);

  PlayState& state_;
  IPlayStores& stores_;
  IPlayBook& book_;
  IPlayHost& host_;
  bool dropConnectionChunks_ = false;  // UI thread only
  bool dropFollowUps_ = false;         // UI thread only
  std::uint64_t loadNumber_ = 0;       // UI thread only
};

}  // namespace yul
