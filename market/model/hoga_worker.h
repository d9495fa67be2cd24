#pragma once
// The order-book view's worker: the queue of the packets the socket routes to
// the view (snapshots, book and price pushes, memos, the ratio pane's and the
// charts' data), the thread that takes them in order, and what it keeps: the
// book, the current quote, the stock's code, master copy and record. It tells
// the other panes by posted messages and hands its window work (tick rows,
// memo text, the tile's binding, repaints) to the view's window, because only
// the UI thread may touch windows.
//
// Threads and locks:
// - The worker writes the book, the quote, the code, the master copy and the
//   record one packet at a time under m_lock; every other thread reads them
//   under m_lock (CopyPaintState, CopyQuote, Read) and takes nothing else
//   while it holds it. The dispatch mutex comes first: the master entry is
//   copied before m_lock is taken, and nothing is copied under it.
// - Routing never waits for a packet: GetCurrentCode reads a copy under a
//   small mutex of its own, GetReplayWindow an atomic.
// - The worker never waits for the UI thread; it only posts. What it posts
//   stays charged to the receive budget until the window has handled it, so
//   the socket stops reading while the windows fall behind.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "market/model/hoga_book.h"
#include "market/model/hoga_changes.h"
#include "market/model/hoga_quote_source.h"
#include "market/model/record_reader.h"
#include "platform/core/concurrent_queue.h"
#include "platform/core/repaint_request.h"
#include "platform/core/window_message.h"
#include "session/cpkt.h"
#include "session/locks.h"
#include "session/packet.h"
#include "session/packet_recycler.h"

namespace yul {

class CDataManager;
class CKJData;
struct HogaPaintState;

// The panes the order book tells of its stock, by handle. Set by the main
// frame once every pane exists (before the first packet can arrive); read by
// the worker.
struct HogaTargets {
  std::atomic<WindowHandle> m_pTopBar{kNoWindow};
  std::atomic<WindowHandle> m_pChartView{kNoWindow};
  std::atomic<WindowHandle> m_pRatioView{kNoWindow};
};

class CHogaWorker final : public IRecordReader {
 public:
  // Starts the thread. `dataManager`, `poster` and `targets` must outlive the
  // worker; `view` is the window the window work and repaints go to.
  CHogaWorker(CDataManager& dataManager, IMessagePoster& poster, const HogaTargets& targets, WindowHandle view);
  // Stop, then Drain.
  ~CHogaWorker() override;
  CHogaWorker(const CHogaWorker&) = delete;
  CHogaWorker& operator=(const CHogaWorker&) = delete;

  // ---- The socket's side (any thread) ----
  // Queues a packet; it counts towards the data manager's receive budget
  // until the worker takes it. After Stop it is spent at once.
  void PushPacket(std::unique_ptr<Packet> packet);
  // A copy of the book's stock code (empty before the first snapshot).
  std::u16string GetCurrentCode() const;
  // The replay window while one is open (the view sets it), else kNoWindow;
  // 3011 replies with CHART_ID 3 and up go there.
  WindowHandle GetReplayWindow() const { return m_replayWindow.load(); }
  void SetReplayWindow(WindowHandle window) { m_replayWindow.store(window); }
  // The view's tile, which hears (UM_PACKET_EVENT, 2002, 0) after every
  // snapshot and price push.
  void SetTileWindow(WindowHandle window) { m_tileWindow.store(window); }
  WindowHandle View() const { return m_view; }

  // ---- Stopping ----
  // Lets the thread finish the packet in hand, then joins it. Idempotent.
  void Stop();
  // After Stop: every packet still queued goes back to the data manager's
  // recycler (its bytes leave the budget). The data manager must still live.
  void Drain();

  // ---- Readers, any thread ----
  // Everything the painters read, under m_lock.
  void CopyPaintState(HogaPaintState& state) const;
  // What changed since the last call (the UI thread's swap after a repaint
  // message).
  HogaChanges TakeChanges();
  // The view's window takes the repaint message through this.
  RepaintRequest& Repaint() { return m_repaint; }
  // The quote, the book time and the totals of one packet.
  HogaQuoteCopy CopyQuote() const;
  // The book's code, copied under m_lock.
  std::u16string CopyCode() const;
  // UM_SELECT_STOCK for the replay window: the code copied under m_lock,
  // which is released before the master entry is copied under the dispatch
  // mutex; nothing for a code the master lacks. Take no lock around it.
  std::optional<WindowMessage> MakePlayerSelection() const;
  // The record of the shown stock (the tile's), null until the first
  // snapshot; it lives as long as the worker. Read it through Read.
  CKJData* Record() const;
  // Runs `step` under m_lock (the tile's record reader).
  void Read(const std::function<void()>& step) const override;
  // Packets taken and handled so far.
  std::uint64_t Processed() const { return m_processed.load(std::memory_order_acquire); }

 private:
  void Run(std::stop_token stop);
  void ProcessPacket(std::unique_ptr<Packet> packet);
  void OnSnapshot(const Packet& snapshot);
  void OnBookPush(const Packet& push);
  void OnPricePush(const Packet& push);
  void OnMemo(const Packet& memo);
  // Posts to `target`, or spends the packet when there is no target.
  void HandOn(WindowHandle target, std::int32_t code, std::unique_ptr<Packet> packet);
  void Spend(std::unique_ptr<Packet> packet);
  void Unqueued(const Packet& packet);
  // Every message that carries something of a packet to a window is charged
  // to the receive budget (kMessageBytes plus `payloadBytes`) until the
  // window has handled it; the coalesced notices and the repaint request
  // are not, as at most one of each waits.
  void PostCharged(WindowHandle target, WindowMessage message, std::size_t payloadBytes);
  // Messages gathered under m_lock go out after it is released, in order;
  // charged as they are queued.
  void Queue(WindowHandle target, WindowMessage message, std::size_t payloadBytes = 0);
  void PostQueued();
  void RequestRepaint();
  // The kept master entry, or null before any master was found.
  const Packet* KeptMaster() const { return m_master.FindMaster(m_masterCode); }

  CDataManager& m_dm;
  IMessagePoster& m_poster;
  const HogaTargets& m_targets;
  const WindowHandle m_view;
  std::atomic<WindowHandle> m_tileWindow{kNoWindow};
  std::atomic<WindowHandle> m_replayWindow{kNoWindow};

  ConcurrentQueue<std::unique_ptr<Packet>> m_queue;
  // The worker's: taken from m_queue in one batch, not yet handled (Drain
  // reads it after the join).
  std::deque<std::unique_ptr<Packet>> m_batch;
  PacketRecycler::Returner m_returner;
  std::vector<std::pair<WindowHandle, WindowMessage>> m_outbox;  // the worker's
  std::atomic<bool> m_stopped{false};
  std::atomic<std::uint64_t> m_processed{0};

  mutable CCriticalSection m_lock;
  // Under m_lock; written by the worker only, so the worker reads them
  // without it.
  HogaBook m_book;
  CPKT m_quote;
  std::u16string m_code;
  std::u16string m_today;  // the business date as YYYYMMDD text
  MasterEntryCopy m_master;  // the last master found, keyed by its own SHCODE
  std::u16string m_masterCode;
  std::int32_t m_basePrice = 0;  // "KPRC" of that master
  std::unique_ptr<CKJData> m_pRecord;
  HogaChanges m_changes;  // not yet repainted
  RepaintRequest m_repaint;

  mutable std::mutex m_codeMutex;
  std::u16string m_publishedCode;  // under m_codeMutex

  // Last: it runs against every member above and is joined first.
  std::jthread m_thread;
};

}  // namespace yul
