#pragma once
// The replay player's rules without its windows: choosing a stock or a day,
// the requests it sends over the session, the replies it takes (the day's
// summary, recorded chunks, charts, the master), the download of a day's
// first chunk, and the data that playback reads. The player window owns one,
// registers it with the loop (Attach) and implements its IPlayerSurface;
// tests run it on a HeadlessLoop.
//
// Messages (OnMessage, on the loop's thread):
//   UM_SELECT_STOCK   with a Packet payload (the stock's master entry, read
//                     through Peek): choose that stock; without one (the
//                     control bar's day choice, (0, 0)): reload the day
//   UM_PACKET_EVENT   wParam 3001, 3011 or 3018 with the reply as an owned
//                     Packet payload: the replies
//   ReplayDownload's progress and result messages
//   ChunkReader's result
//
//   UM_PLAY_SEEK      wParam the target HHMMSS: the seek (playback)
// Timers 2215 (the follow-up chunk) and 2216 (the seek gate) run on the
// core's handle.
//
// A recorded chunk is read off the UI thread (ChunkReader) and stored when
// its result comes back. Meanwhile every other message and timer tick the
// core is given waits, in order, and is handled once the chunk is stored:
// a seek, a stock or day change or the next reply then finds the stores as
// if the chunk had been read at once. A timer re-armed or killed by then
// forgets a tick that waited so.
//
// Threads and locks. Everything here runs on the UI thread but the playback
// tick (PlayerPlayback, on its own thread), which reads the stores, both
// indices, m_bLoaded, m_quote and the play values and feeds m_book. m_cs (of
// PlayState, shared with the engine) guards the stores, the indices, m_quote,
// m_pMaster and the clock: the UI thread holds it while it clears or appends
// to the stores, resets the indices or sets the clock, and the tick holds it
// for one tick. A chunk is read on the reader's thread (which touches
// nothing of the core) and moved in under m_cs on the UI thread. Lock
// order: m_cs, then m_book's lock. Nobody waits for the UI thread while
// holding either.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "chart/model/chart_request.h"
#include "market/model/yul.h"
#include "platform/core/event_loop.h"
#include "platform/core/http_client.h"
#include "platform/core/loop_registration.h"
#include "platform/core/repaint_request.h"
#include "replay/core/chunk_reader.h"
#include "replay/core/hogaplay.h"
#include "replay/core/play_state.h"
#include "replay/core/player_playback.h"
#include "replay/core/player_surface.h"
#include "replay/core/replay_book.h"
#include "replay/core/replay_download.h"
#include "session/cpkt.h"
#include "session/locks.h"
#include "session/packet.h"

namespace yul {

class CDataManager;
class IPayloadDecoder;

class PlayerCore : public IMessageTarget, public PlayState {
 public:
  static constexpr std::int32_t kUpperChartId = 3;
  static constexpr std::int32_t kLowerChartId = 4;
  // The 3011 handler waits this long on the UI thread before it applies
  // chart data.
  static constexpr std::chrono::milliseconds kChartPause{10};

  // Everything but `surface` is the program's and outlives the core;
  // `webBase` is the WEB setting (the replay data page lies below it).
  PlayerCore(IEventLoop& loop, CDataManager& dataManager, const IPayloadDecoder& decoder, IHttpClient& http,
             std::string webBase, IPlayerSurface& surface, DownloadSettings download = {});
  ~PlayerCore() override;
  PlayerCore(const PlayerCore&) = delete;
  PlayerCore& operator=(const PlayerCore&) = delete;

  // Registers with the loop; the handle is where downloads report and
  // where playback posts to itself.
  WindowHandle Attach();
  WindowHandle Handle() const { return m_registration.Handle(); }
  LoopRegistration& Registration() { return m_registration; }
  // The frame closes: the playback tick stops (its thread joined), the
  // download is cancelled, its thread joined and its result dropped; no
  // message reaches the core any more.
  void Close();
  // The playback tick, at the end of the player's creation (tests give
  // their own period and clock).
  void StartPlayback(std::chrono::nanoseconds period = std::chrono::milliseconds(CPlayTimer::kDelayMs),
                     ITickClock* clock = nullptr);
  PlayerPlayback& Playback() { return m_playback; }

  void OnMessage(WindowMessage& message) override;
  void OnTimer(std::uint32_t timerId) override;

  // The steps, for the window and the tests.
  // A stock's master entry; null: reload the day chosen in the control bar.
  void SelectStock(const Packet* master);
  void OnSummaryReply(const Packet& reply);
  // Starts reading the chunk; it is stored when the read comes back (on
  // the loop), or after the read before it.
  void OnChunkReply(std::unique_ptr<Packet> reply, ChunkSource source);
  // A chunk is being read: what the core is given waits for it.
  bool ReadingChunk() const { return m_reading; }
  // The playback's timers forget a tick that waited for the read.
  void ForgetWaitingTick(std::uint32_t timerId);
  void OnChartReply(const Packet& reply);
  void OnMasterReply(const Packet& reply);

  // The requests, tags in order.
  // 3001: SHCODE, MARKET, YMD, HTIME "0", TYPE "TOT", SOC "1", ZIP "NO".
  static Packet MakeSummaryRequest(std::u16string_view code, std::u16string_view market, std::u16string_view ymd);
  // 3001: SHCODE, MARKET, YMD, HTIME "080000", TYPE "HOGA", ZIP "NO".
  static Packet MakeFirstChunkRequest(std::u16string_view code, std::u16string_view market, std::u16string_view ymd);

  // The quote header's copy of m_quote (under m_cs) and the master's
  // previous-day volume "JNILVOL", 0 while the master is not the current
  // stock's. UI thread.
  struct HeaderQuote {
    CPKT quote;
    std::int32_t previousVolume = 0;
  };
  HeaderQuote CopyHeaderQuote() const;
  // Any thread (the playback tick): the header is to be drawn again; one
  // request waits at a time.
  void RequestHeaderRepaint();

  ReplayDownload& Download() { return m_download; }
  const std::string& WebBase() const { return m_webBase; }
  std::string DataPageUrl() const;
  // A chunk's records and ticks appended to the stores under m_cs; false
  // (nothing stored) when they would take the day past its bounds.
  bool StoreChunk(ReplayChunk&& chunk);

  // ---- The player's data (names as the player's own) ----
  // From PlayState: m_cs, m_bLoaded, m_bSeekGate, m_nBookIndex,
  // m_nTickIndex and m_play (the control bar's clock, speed and playing flag).
  std::u16string m_strCode = u"000000";  // UI thread
  std::u16string m_strMarket = u"1";     // UI thread
  Packet m_pMaster;  // the current stock's master entry; a code 0 packet at first; under m_cs
  CPKT m_quote;      // the quote header's tick; under m_cs
  std::deque<HOGAPLAY> m_records;  // the loaded span of the day, in arrival order; under m_cs
  std::deque<CPKT> m_ticks;        // under m_cs
  std::size_t m_storedBytes = 0;   // what m_records and m_ticks take (StoredBytes); under m_cs
  std::deque<YUL> m_summary;       // the day's minutes; changed under m_cs, on the UI thread
  ReplayBook m_book;

 private:
  bool Send(const Packet& request);
  // A stock's request for one chart, of the period it shows; the chart is
  // told when it went out.
  void SendChartRequest(std::int32_t chartId, OtherPeriodCount other);
  // Step 1 of a choice: nothing plays, the book and its ticks are empty, the
  // stores and indices cleared; a download under way is cancelled.
  void ResetLoad();
  void StartDownload(const Packet& request);
  void OnDownloadProgress(const WindowMessage& message);
  void OnDownloadResult(WindowMessage& message);
  // What the core is given, once no chunk is being read.
  void HandleMessage(WindowMessage& message);
  void HandleTimer(std::uint32_t timerId);
  void OnChunkRead(WindowMessage& message);
  void StoreReadChunk(ReplayChunk&& chunk, ChunkSource source);
  // What waited for a read, in order, until it is done or the next read
  // begins.
  void HandleWaiting();

  // One thing given to the core while a chunk was read.
  struct Waiting {
    WindowMessage message;
    std::unique_ptr<Packet> chunk;  // a chunk given by OnChunkReply
    ChunkSource source = ChunkSource::kSession;
    std::optional<std::uint32_t> timer;  // a timer tick
  };

  IEventLoop& m_loop;
  CDataManager& m_dataManager;
  const IPayloadDecoder& m_decoder;
  IPlayerSurface& m_surface;
  const std::string m_webBase;
  LoopRegistration m_registration;
  std::atomic<WindowHandle> m_hSelf{kNoWindow};  // the handle, for the playback tick's requests
  RepaintRequest m_headerRepaint;
  PlayerPlayback m_playback;  // its tick thread is stopped before the stores go
  ChunkReader m_reader;       // joined by Close
  bool m_reading = false;     // a read's result is still to come; UI thread
  std::uint64_t m_readNumber = 0;  // that read's
  std::deque<Waiting> m_waiting;   // UI thread
  ReplayDownload m_download;  // last: its threads are joined before the rest goes
};

}  // namespace yul
