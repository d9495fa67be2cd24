#pragma once
// The one object that holds the session's data: the receive and done queues
// between the socket and the worker thread, the worker itself, what the
// server has told the program (stock master, scan results, groups, alarm
// prices, memos, business dates, market state, server time), the user's
// settings and recent stocks, and the links to the main windows.
//
// Threads and locks:
// - The UI thread runs everything not marked otherwise. The worker thread
//   takes packets off the receive queue and hands each to the dispatcher
//   (session/packet_dispatcher_interface.h) while holding the dispatch mutex.
// - Lock order: the dispatch mutex, then the critical section (taken only
//   inside this class), then any lock of a view. Never take the dispatch
//   mutex while holding a view's lock, and never wait for the UI thread while
//   holding the dispatch mutex.
// - Containers (stock master, stock names, scan results, index snapshots,
//   business dates, market state, groups, alarms, memos, closing list) change
//   only under the dispatch mutex. The accessors named "...Locked" give them
//   to a caller that holds it (the dispatcher, or a window that walks them
//   inside a CMyLock on DispatchMutex()); a reference or pointer from them is
//   good only while the mutex is held. The Copy/Get accessors take the mutex
//   themselves and return values, for readers that only need a field or two.
// - 32-bit settings (search kind, view mode, business date, options, window
//   handles) and the 64-bit server time are atomics: read them anywhere.
// - The settings, the recent list and their files are the UI thread's only.
// - Received packets are made on the UI thread through Recycler(); the worker
//   hands the ones it has finished with back to it instead of freeing them.
//   The receive queue charges what it holds to Budget(), on which the socket
//   decides to stop reading. Each connection has a generation: a reconnect
//   empties the queue under the queue's own lock, and the worker drops
//   packets of an older generation, so no UI call here waits for a dispatch
//   except SetSearchKind and the readers of the containers.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/concurrent_queue.h"
#include "platform/core/program_folder.h"
#include "platform/core/window_message.h"
#include "session/done_queue.h"
#include "session/locks.h"
#include "session/packet.h"
#include "session/packet_dispatcher_interface.h"
#include "session/packet_recycler.h"
#include "session/receive_budget.h"
#include "session/settings_files.h"

namespace yul {

class CKJData;      // a scan-result record
class CAlmPrcData;  // an alarm price entry
class CKJSocket;    // the connection to the data server

// Hash of texts that also finds a std::u16string key by std::u16string_view.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view text) const noexcept {
    return std::hash<std::u16string_view>{}(text);
  }
};
template <typename V>
using CodeMap = std::unordered_map<std::u16string, V, TextHash, std::equal_to<>>;

// The name order of the stock list: ASCII letters compare without case,
// every other character by its UTF-16 code unit; a text that is the start of
// another comes first. <0, 0, >0.
int CompareStockNames(std::u16string_view a, std::u16string_view b);

class CDataManager {
 public:
  using MasterMap = CodeMap<std::unique_ptr<Packet>>;
  // Records are held through shared_ptr only so that this class needs no
  // more than their declaration (the records build on the data manager);
  // the data manager is their one owner. Store them with std::make_shared or
  // from a std::unique_ptr.
  using ResultMap = CodeMap<std::shared_ptr<CKJData>>;
  using AlarmMap = CodeMap<std::shared_ptr<CAlmPrcData>>;
  using IndexMap = CodeMap<std::unique_ptr<Packet>>;
  using MemoMap = CodeMap<std::u16string>;
  using MarketStateMap = std::unordered_map<std::int32_t, std::int32_t>;

  static constexpr std::size_t kDoneQueueBound = 1000;
  static constexpr std::size_t kDoneQueueByteBudget = 64u << 20;
  static constexpr std::size_t kMaxRecentStocks = 30;
  static constexpr std::int32_t kDefaultMarketFilter = 2;
  static constexpr std::int32_t kDefaultStrengthOption = 1;

  // Reads the settings file, then the recent-stock file, from `folder`.
  explicit CDataManager(std::filesystem::path folder = ProgramFolder());
  // Stops the worker (it finishes the packet in hand), frees the queued
  // packets, writes the settings and recent-stock files, frees the data.
  ~CDataManager();
  CDataManager(const CDataManager&) = delete;
  CDataManager& operator=(const CDataManager&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

  // ---- Worker ----
  // Replaces the dispatcher (under the dispatch mutex, so never while a
  // packet is being handled). Without one, packets are parked undispatched.
  void SetDispatcher(std::unique_ptr<IPacketDispatcher> dispatcher);
  // Starts the worker unless it runs; false when it ran already.
  bool StartWorker();
  // Lets the worker finish the packet in hand, then joins it. Packets still
  // waiting stay in the receive queue.
  void StopWorker();
  bool IsWorkerRunning() const { return running_.load() != 0; }
  // Hands one packet to the dispatcher under the dispatch mutex (the worker's
  // step; also usable by tests on their own thread).
  void Dispatch(Packet& packet);

  // ---- Queues ----
  // Any thread (the socket's routing): queues a received packet for the
  // worker, charging it to Budget() until the worker takes it.
  void PushReceived(std::unique_ptr<Packet> packet);
  // The same for a batch (what one read brought), oldest first, under one
  // lock of the queue and with one wake of the worker; `packets` is left
  // empty.
  void PushReceived(std::vector<std::unique_ptr<Packet>>& packets);
  // On each connect: frees every packet waiting in the receive queue. It
  // never waits for the dispatcher: the connection's generation goes up, and
  // the worker drops the packets of an older one that it has already taken
  // (only the one being dispatched, if any, is finished).
  void ClearRecvQueue();
  // Packets not yet handed to the dispatcher (packets of an older connection
  // that the worker has taken count until it drops them).
  std::size_t ReceiveQueueSize() const { return waiting_.load(); }
  // Handled or discarded packets kept for a while: never more than
  // kDoneQueueBound of them nor more than kDoneQueueByteBudget bytes; each
  // park beyond either frees the oldest.
  std::size_t DoneQueueSize() const { return doneQueue_.Size(); }
  std::size_t DoneQueueBytes() const { return doneQueue_.Bytes(); }
  // The bytes of the packets that wait in the socket's queues: this receive
  // queue, and the order-book view's queue, which charges it too.
  ReceiveBudget& Budget() { return budget_; }
  // Where the stream's packets are made (on the UI thread) and where every
  // worker returns the packets it has spent (through a Returner of its own).
  PacketRecycler& Recycler() { return recycler_; }

  // ---- Windows ----
  // The poster must outlive the worker; set before StartWorker.
  void SetPoster(IMessagePoster* poster) { poster_.store(poster); }
  // Posts when a poster and the target are set; false otherwise, and the
  // message (with any payload) is freed here.
  bool Post(WindowHandle target, WindowMessage message) const;
  void SetMainWindow(WindowHandle h) { mainWindow_.store(h); }
  void SetHogaView(WindowHandle h) { hogaView_.store(h); }
  void SetKJView(WindowHandle h) { kjView_.store(h); }
  void SetTopBar(WindowHandle h) { topBar_.store(h); }
  WindowHandle MainWindow() const { return mainWindow_.load(); }
  WindowHandle HogaView() const { return hogaView_.load(); }
  WindowHandle KJView() const { return kjView_.load(); }
  WindowHandle TopBar() const { return topBar_.load(); }
  // The current connection; UI thread only; not owned.
  void SetSocket(CKJSocket* socket) { socket_ = socket; }
  CKJSocket* GetSocket() const { return socket_; }

  // ---- Scan ----
  // Deletes every scan record and sets the kind; received packets of the
  // scan being left (results of any search kind, scan ends) that still wait
  // are discarded, every other waiting packet stays in order. Returns the old
  // result codes, each followed by "|" (for P_SHCODES). Takes the dispatch
  // mutex: call it after the views have dropped their record pointers.
  std::u16string SetSearchKind(std::int32_t kind);
  std::int32_t GetSearchKind() const { return searchKind_.load(); }
  // Sets the kind without touching the results (the scan-result view after a
  // login reply, and when it turns a past-time scan into the current one).
  void StoreSearchKind(std::int32_t kind) { searchKind_.store(kind); }
  // 0 tiles, 1 grid.
  std::int32_t GetViewMode() const { return viewMode_.load(); }
  void SetViewMode(std::int32_t mode) { viewMode_.store(mode); }
  // CHK and MARKET of scan requests.
  std::int32_t GetStrengthOption() const { return strengthOption_.load(); }
  void SetStrengthOption(std::int32_t value) { strengthOption_.store(value); }
  std::int32_t GetMarketFilter() const { return marketFilter_.load(); }
  void SetMarketFilter(std::int32_t value) { marketFilter_.store(value); }
  // HTIME of the last past-time request; UI thread only.
  const std::u16string& GetPastMinute() const { return pastMinute_; }
  void SetPastMinute(std::u16string_view htime) { pastMinute_.assign(htime); }
  // DT of the last scan end or minute event (dispatcher sets it).
  std::u16string GetScanTimeStamp() const;
  void SetScanTimeStamp(std::u16string_view dt);

  // ---- Login, dates, server time, market state ----
  // 1 until the first login reply has been handled (the dispatcher clears it).
  bool IsFirstLogin() const { return firstLogin_.load() != 0; }
  void ClearFirstLogin() { firstLogin_.store(0); }
  // YYYYMMDD; starts as today's date in Korea.
  std::int32_t GetBusinessDate() const { return businessDate_.load(); }
  void SetBusinessDate(std::int32_t ymd) { businessDate_.store(ymd); }
  std::vector<std::u16string> CopyBusinessDates() const;
  // Worker: the first 14 characters YYYYMMDDhhmmss, Korean time, become the
  // server time; a shorter or invalid text changes nothing.
  void SetServerDateTime(std::u16string_view text);
  // Seconds since 1970; 0 until the server has sent its time.
  std::int64_t GetServerTime() const { return serverTime_.load(); }
  bool HasServerTime() const { return GetServerTime() != 0; }
  // True when market state key 1 holds 21, 42, 43, 44 or a value above 60.
  bool IsMarketPhaseOn() const;
  std::optional<std::int32_t> GetMarketState(std::int32_t key) const;

  // ---- Stock master ----
  // A copy of the master entry of a stock code, taken under the dispatch
  // mutex; nothing for an unknown code. For any thread but the worker.
  std::optional<Packet> CopyMasterEntry(std::u16string_view code) const;
  // One value of a master entry, `def` for an unknown code or tag.
  std::u16string GetMasterValue(std::u16string_view code, std::u16string_view tag,
                                std::u16string_view def = {}) const;
  // Mutex held (the dispatcher, or a reader inside a CMyLock): the entry
  // itself, or null. Entries live until the data manager is destroyed, but
  // their text may change whenever the mutex is free.
  Packet* FindMasterEntryLocked(std::u16string_view code) const;
  // Worker, mutex held: files a new master entry into the name-sorted list
  // (in arrival order until the first login reply has been handled). The
  // entry must already be owned by StockMasterLocked().
  void InsertStockSorted(Packet& master);
  // A new master entry and the name it is filed under.
  struct NamedStock {
    Packet* entry = nullptr;
    std::u16string_view name;
  };
  // Worker, mutex held: files many new entries at once, in linear time,
  // exactly where InsertStockSorted would file them one after the other:
  // `arrival` in arrival order, `byName` the same entries sorted by name,
  // equal names in arrival order (sorted by the caller, off the mutex).
  void InsertStocksSorted(std::span<const NamedStock> arrival, std::span<const NamedStock> byName);
  // Worker, mutex held: replaces a stored entry's text (the object stays, so
  // holders see the new text) and keeps the name-sorted list's bookkeeping
  // right when the name changed. Use this rather than Packet::SetText.
  void ReplaceMasterText(Packet& entry, std::u16string_view text);

  // ---- Other server data, by value ----
  std::u16string GetMemo(std::u16string_view code) const;
  std::optional<Packet> CopyIndexSnapshot(std::u16string_view upcode) const;
  std::vector<Packet> CopyStockGroups() const;

  // ---- Containers, dispatch mutex held ----
  CMyMutex& DispatchMutex() const { return mutex_; }
  MasterMap& StockMasterLocked() { return Held(stockMaster_); }
  const MasterMap& StockMasterLocked() const { return Held(stockMaster_); }
  // The master entries by name (not owned; filled by InsertStockSorted).
  const std::vector<Packet*>& StockNamesLocked() const { return Held(stockNames_); }
  ResultMap& ScanResultsLocked() { return Held(scanResults_); }
  const ResultMap& ScanResultsLocked() const { return Held(scanResults_); }
  IndexMap& IndexSnapshotsLocked() { return Held(indexSnapshots_); }
  std::vector<std::u16string>& BusinessDatesLocked() { return Held(businessDates_); }
  MarketStateMap& MarketStateLocked() { return Held(marketState_); }
  PacketList& StockGroupsLocked() { return Held(stockGroups_); }
  const PacketList& StockGroupsLocked() const { return Held(stockGroups_); }
  AlarmMap& AlarmPricesLocked() { return Held(alarmPrices_); }
  MemoMap& MemosLocked() { return Held(memos_); }
  PacketList& ClosingListLocked() { return Held(closingList_); }

  // ---- Settings and recent stocks (UI thread) ----
  // The first settings packet with CFG 1; created (code 0, CFG 1) when there
  // is none. The data manager keeps it.
  Packet& GetCfgPacket();
  const PacketList& Settings() const { return settings_; }
  // A selected stock joins the recent list (or moves to its newest end);
  // beyond 30 entries the oldest drop. Reads `stock` under the dispatch mutex,
  // so it may be a master entry.
  void AddRecentStock(const Packet& stock);
  // Oldest first.
  const PacketList& RecentStocks() const { return recent_; }
  void LoadConfig();
  bool SaveConfig() const;
  void LoadRecent();
  bool SaveRecent() const;

 private:
  template <typename C>
  C& Held(C& container) const {
    CheckDispatchMutexHeld();
    return container;
  }
  void CheckDispatchMutexHeld() const;
  // A received packet in the queue, with the connection it came on and what
  // it was charged.
  struct Waiting {
    std::unique_ptr<Packet> packet;
    std::uint64_t generation = 0;
    std::size_t bytes = 0;
  };
  static bool BelongsToScan(const Waiting& waiting);
  // Packets the worker handles before it settles them (DataThreadProc).
  static constexpr std::size_t kSettleRun = 64;

  void DataThreadProc(std::stop_token stop);
  void DispatchHeld(Packet& packet);
  // A packet whose dispatcher prepares it: Prepare without the mutex, then
  // Dispatch under it (unless the connection changed meanwhile). Whether it
  // was dispatched.
  bool DispatchPrepared(Packet& packet, std::uint64_t generation);
  // Off the worker: what the done queue's limits push out is freed at once.
  void ParkDone(std::unique_ptr<Packet> packet);
  // A packet that no longer waits: its count and bytes go.
  void Unqueued(const Waiting& waiting);

  // Destroyed last: every other member may still be in use until then.
  CCriticalSection cs_;
  mutable CMyMutex mutex_;

  const std::filesystem::path folder_;
  PacketList settings_;
  PacketRecycler recycler_;
  // The worker's; declared after recycler_, which it returns to.
  PacketRecycler::Returner returner_{recycler_};
  ReceiveBudget budget_;
  ConcurrentQueue<Waiting> recvQueue_;
  // Received packets the worker took off the queue in one batch and has not
  // dispatched yet; still waiting in every sense (under mutex_).
  std::deque<Waiting> drained_;
  std::atomic<std::size_t> waiting_{0};  // in recvQueue_ and drained_
  // The connection the waiting packets must belong to (ClearRecvQueue).
  std::atomic<std::uint64_t> generation_{0};
  DoneQueue doneQueue_{kDoneQueueBound, kDoneQueueByteBudget};
  // Under mutex_; shared so that a Prepare under way keeps its dispatcher.
  std::shared_ptr<IPacketDispatcher> dispatcher_;
  std::atomic<IMessagePoster*> poster_{nullptr};

  std::atomic<std::int32_t> running_{0};
  std::atomic<std::int32_t> searchKind_;
  std::atomic<std::int32_t> viewMode_{0};
  std::u16string scanTimeStamp_;  // under mutex_
  std::atomic<std::int32_t> firstLogin_{1};
  std::atomic<std::int32_t> businessDate_;
  std::atomic<std::int32_t> strengthOption_{kDefaultStrengthOption};
  std::atomic<std::int32_t> marketFilter_{kDefaultMarketFilter};
  std::atomic<std::int64_t> serverTime_{0};
  std::u16string pastMinute_;  // UI thread

  // Under mutex_.
  MasterMap stockMaster_;
  std::vector<Packet*> stockNames_;
  bool namesSorted_ = true;  // stockNames_ is in name order (under cs_)
  ResultMap scanResults_;
  IndexMap indexSnapshots_;
  std::vector<std::u16string> businessDates_;
  PacketList recent_;  // UI thread
  MarketStateMap marketState_;
  PacketList stockGroups_;
  AlarmMap alarmPrices_;
  MemoMap memos_;
  PacketList closingList_;

  CKJSocket* socket_ = nullptr;  // UI thread
  std::atomic<WindowHandle> mainWindow_{kNoWindow};
  std::atomic<WindowHandle> hogaView_{kNoWindow};
  std::atomic<WindowHandle> kjView_{kNoWindow};
  std::atomic<WindowHandle> topBar_{kNoWindow};

  // Last: it runs against every member above and is joined first.
  std::jthread worker_;
};

}  // namespace yul
