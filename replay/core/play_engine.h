#pragma once
// The replay's playback engine: the 10 ms tick that feeds the book one
// record and one tick at a time, the seek, and the rules after each stored
// chunk. The tick runs on the tick thread and changes models only; the rest
// runs on the UI thread. Both hold m_cs, so a tick never sees the stores
// change under it. No wx header here.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "session/locks.h"

namespace yul {

// The record and tick stores, read by index (times are HHMMSS as stored).
class IPlayStores {
 public:
  virtual ~IPlayStores() = default;
  virtual std::size_t RecordCount() const = 0;
  virtual std::int64_t RecordTime(std::size_t index) const = 0;
  virtual std::size_t TickCount() const = 0;
  virtual std::int64_t TickTime(std::size_t index) const = 0;
  virtual void Clear() = 0;  // both stores
};

// The book state and the quote header. Called under m_cs, from either thread.
class IPlayBook {
 public:
  virtual ~IPlayBook() = default;
  virtual void LoadRecord(std::size_t index) = 0;  // the book loads the record
  virtual void FeedTick(std::size_t index) = 0;    // the book takes the tick
  virtual void SetQuote(std::size_t index) = 0;    // the header's quote := the tick
  virtual void RedrawQuote() = 0;                  // asks for the header's repaint
  virtual void Clear() = 0;                        // book and its tick list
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
// its first six digits read as hh, mm, ss. Negative gives 0.
std::int64_t HhmmssToMs(std::int64_t hhmmss);

class CPlayEngine {
 public:
  static constexpr int kFollowUpTimer = 2215;
  static constexpr int kSeekGateTimer = 2216;
  static constexpr std::int64_t kDayEndMs = 24LL * 3600 * 1000;

  CPlayEngine(IPlayStores& stores, IPlayBook& book, IPlayHost& host)
      : stores_(stores), book_(book), host_(host) {}

  // Tick thread: one tick.
  void OnPlayTick();

  // UI thread.
  enum class ChunkAction { kDrop, kAppend, kReplace };
  // A stock or day was chosen: the stores are emptied, and chunks that come
  // over the connection are dropped until the day's summary was handled.
  void BeginLoad();
  void SummaryHandled();
  // Before storing a "HOGA" chunk: whether to drop it, append it, or (an
  // IX 0 answering a seek) replace the stores with it; kReplace has already
  // emptied them. `downloaded` marks the day's downloaded first chunk.
  ChunkAction PrepareChunk(int ix, bool downloaded);
  // After storing it: follow-up timer, start-of-day seek or clock, loaded.
  void ChunkStored(int ix, int nonEmptyLines, bool loadWindowVisible);
  // UM_PLAY_SEEK; `own` for the player's start-of-day seek, which passes
  // the gate. False when the gate dropped it.
  bool OnSeek(std::int64_t hhmmss, bool own = false);
  void OnTimer(int id);

  CCriticalSection& Section() { return m_cs; }

  // The control bar's values.
  std::int64_t Clock() const { return clock_.load(std::memory_order_relaxed); }
  int Speed() const { return speed_.load(std::memory_order_relaxed); }
  void SetSpeed(int speed);
  bool Playing() const { return playing_.load(std::memory_order_relaxed); }
  void SetPlaying(bool on) { playing_.store(on, std::memory_order_relaxed); }

  // Under m_cs (tests and the window's own reads).
  std::size_t BookIndex() const { return bookIndex_; }
  std::size_t TickIndex() const { return tickIndex_; }
  bool Loaded() const { return loaded_; }
  bool SeekGateOpen() const { return seekGate_; }

 private:
  void ClearStoresLocked();
  void SetClockLocked(std::int64_t ms);

  IPlayStores& stores_;
  IPlayBook& book_;
  IPlayHost& host_;
  CCriticalSection m_cs;
  std::atomic<std::int64_t> clock_{0};
  std::atomic<int> speed_{1};
  std::atomic<bool> playing_{true};
  std::size_t bookIndex_ = 0;
  std::size_t tickIndex_ = 0;
  bool loaded_ = true;
  bool seekGate_ = true;                   // UI thread only
  bool dropConnectionChunks_ = false;      // UI thread only
  bool dropFollowUps_ = false;             // UI thread only
};

}  // namespace yul
