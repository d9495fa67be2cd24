#include "session/data_manager.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <utility>

#include "platform/core/exchange_time.h"
#include "session/protocol.h"

namespace yul {
namespace {

constexpr char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool IsPhaseOn(std::int32_t state) { return state == 21 || state == 42 || state == 43 || state == 44 || state > 60; }

}  // namespace

// Received packets that belong to a scan: its results (of any search kind)
// and its end marker. Nothing else is dropped when the scan changes.
bool CDataManager::BelongsToScan(const Waiting& waiting) {
  if (!waiting.packet) return true;
  const std::int32_t code = waiting.packet->Gbn();
  return search_kind::IsSearchKind(code) || code == gbn::kScanEnd;
}

int CompareStockNames(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = FoldAscii(a[i]);
    const char16_t y = FoldAscii(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

CDataManager::CDataManager(std::filesystem::path folder)
    : folder_(std::move(folder)), searchKind_(search_kind::kDefault), businessDate_(TodayYmd()) {
  LoadConfig();
  LoadRecent();
}

CDataManager::~CDataManager() {
  StopWorker();
  {
    CMyLock lock(mutex_);
    dispatcher_.reset();
  }
  doneQueue_.Drain();
  ClearRecvQueue();
  {
    CMyLock lock(mutex_);
    for (const Waiting& w : drained_) Unqueued(w);
    drained_.clear();
  }
  SaveConfig();
  settings_.clear();
  SaveRecent();
  recent_.clear();
  CMyLock lock(mutex_);
  stockGroups_.clear();
  closingList_.clear();
  memos_.clear();
  stockNames_.clear();
  stockMaster_.clear();
  alarmPrices_.clear();
  indexSnapshots_.clear();
  scanResults_.clear();
}

void CDataManager::CheckDispatchMutexHeld() const {
  assert(mutex_.HeldByCurrentThread() && "the dispatch mutex must be held");
}

// ---- Worker ----

void CDataManager::SetDispatcher(std::unique_ptr<IPacketDispatcher> dispatcher) {
  std::shared_ptr<IPacketDispatcher> old;
  CMyLock lock(mutex_);
  old = std::exchange(dispatcher_, std::move(dispatcher));
}

bool CDataManager::StartWorker() {
  std::int32_t stopped = 0;
  if (!running_.compare_exchange_strong(stopped, 1)) return false;
  worker_ = std::jthread([this](std::stop_token stop) { DataThreadProc(stop); });
  return true;
}

void CDataManager::StopWorker() {
  if (worker_.joinable()) {
    worker_.request_stop();
    worker_.join();
  }
  running_.store(0);
}

void CDataManager::DataThreadProc(std::stop_token stop) {
  // Woken by a push, the worker moves everything waiting into drained_ at
  // once and handles it one packet per hold of the dispatch mutex. drained_
  // is under that mutex, so SetSearchKind sees every waiting packet, and the
  // only one in the worker's hand is the one being dispatched. A packet of an
  // older connection than the current one is dropped, not dispatched.
  //
  // What it is done with is settled a run at a time (the receive budget and
  // the waiting count released, the handled packets parked under one lock):
  // at the end of each drained run and every kSettleRun packets, so the
  // counters the socket's thread writes are not pulled to the worker once per
  // packet. Nothing stays unsettled while the worker waits.
  std::vector<std::unique_ptr<Packet>> handled;
  handled.reserve(kSettleRun);
  std::size_t taken = 0;
  std::size_t takenBytes = 0;
  const auto settle = [&] {
    if (taken == 0) return;
    waiting_.fetch_sub(taken);
    budget_.Release(takenBytes);
    taken = 0;
    takenBytes = 0;
    doneQueue_.ParkAll(handled, &returner_);
  };
  while (!stop.stop_requested()) {
    Waiting next;
    bool dispatched = false;
    bool prepare = false;
    bool runEnds = false;
    {
      CMyLock lock(mutex_);
      if (drained_.empty()) recvQueue_.DrainInto(drained_);
      if (!drained_.empty()) {
        next = std::move(drained_.front());
        drained_.pop_front();
        runEnds = drained_.empty();
        if (next.generation == generation_.load()) {
          if (dispatcher_ && dispatcher_->Prepares(*next.packet)) {
            prepare = true;
          } else {
            DispatchHeld(*next.packet);
            dispatched = true;
          }
        }
      }
    }
    if (prepare) dispatched = DispatchPrepared(*next.packet, next.generation);
    if (next.packet) {
      ++taken;
      takenBytes += next.bytes;
      if (dispatched) {
        handled.push_back(std::move(next.packet));
      } else {
        returner_.Return(std::move(next.packet));
      }
      if (runEnds || taken >= kSettleRun) settle();
      continue;
    }
    settle();
    if (!recvQueue_.WaitForItem(stop)) break;
  }
  settle();
}

void CDataManager::Dispatch(Packet& packet) {
  {
    CMyLock lock(mutex_);
    if (!dispatcher_ || !dispatcher_->Prepares(packet)) {
      DispatchHeld(packet);
      return;
    }
  }
  DispatchPrepared(packet, generation_.load());
}

bool CDataManager::DispatchPrepared(Packet& packet, std::uint64_t generation) {
  std::shared_ptr<IPacketDispatcher> dispatcher;
  {
    CMyLock lock(mutex_);
    dispatcher = dispatcher_;
  }
  if (!dispatcher) return false;
  std::unique_ptr<IPreparedPacket> prepared;
  try {
    prepared = dispatcher->Prepare(packet);
  } catch (const std::exception&) {
    return false;
  }
  CMyLock lock(mutex_);
  // A reconnect meanwhile: the packet is of an older connection.
  if (generation != generation_.load()) return false;
  try {
    if (dispatcher == dispatcher_) {
      dispatcher->Dispatch(packet, std::move(prepared));
    } else if (dispatcher_) {
      dispatcher_->Dispatch(packet);
    }
  } catch (const std::exception&) {
  }
  return true;
}

void CDataManager::DispatchHeld(Packet& packet) {
  if (!dispatcher_) return;
  // One bad packet must not end the worker (an escaping exception would end
  // the program).
  try {
    dispatcher_->Dispatch(packet);
  } catch (const std::exception&) {
  }
}

void CDataManager::ParkDone(std::unique_ptr<Packet> packet) { doneQueue_.Park(std::move(packet), nullptr); }

void CDataManager::Unqueued(const Waiting& waiting) {
  waiting_.fetch_sub(1);
  budget_.Release(waiting.bytes);
}

// ---- Queues ----

void CDataManager::PushReceived(std::unique_ptr<Packet> packet) {
  if (!packet) return;
  const std::size_t bytes = ReceiveBudget::BytesOf(*packet);
  budget_.Charge(bytes);
  waiting_.fetch_add(1);
  recvQueue_.Push(Waiting{std::move(packet), generation_.load(), bytes});
}

void CDataManager::PushReceived(std::vector<std::unique_ptr<Packet>>& packets) {
  std::erase(packets, nullptr);
  std::size_t total = 0;
  for (const auto& p : packets) total += ReceiveBudget::BytesOf(*p);
  budget_.Charge(total);
  waiting_.fetch_add(packets.size());
  const std::uint64_t generation = generation_.load();
  recvQueue_.PushEach(packets.size(), [&](std::size_t i) {
    const std::size_t bytes = ReceiveBudget::BytesOf(*packets[i]);
    return Waiting{std::move(packets[i]), generation, bytes};
  });
  packets.clear();
  // The socket's thread made these packets: spent ones that the recycler
  // does not keep are freed here, not on the worker, which would wait for
  // this thread's allocator arena while this thread allocates from it.
  recycler_.FreeSurplus();
}

void CDataManager::ClearRecvQueue() {
  // First the generation, then the queue under its own lock: whatever was
  // pushed before this call is either freed here or, already taken by the
  // worker, of an older generation.
  generation_.fetch_add(1);
  std::deque<Waiting> waiting;
  recvQueue_.DrainInto(waiting);
  for (const Waiting& w : waiting) Unqueued(w);
}

bool CDataManager::Post(WindowHandle target, WindowMessage message) const {
  IMessagePoster* poster = poster_.load();
  if (poster == nullptr || target == kNoWindow) return false;
  // What the dispatcher tells the windows counts until they have handled it.
  const Packet* packet = message.Peek<Packet>();
  budget_.ChargeMessage(message, packet != nullptr ? ReceiveBudget::BytesOf(*packet) : 0);
  return poster->Post(target, std::move(message));
}

// ---- Scan ----

std::u16string CDataManager::SetSearchKind(std::int32_t kind) {
  std::u16string codes;
  std::vector<std::unique_ptr<Packet>> discarded;
  {
    CMyLock lock(mutex_);
    CCritSecLock section(cs_);
    for (const auto& entry : scanResults_) {
      codes += entry.first;
      codes += u'|';
    }
    scanResults_.clear();
    searchKind_.store(kind);
    // The worker's drained packets are older than those still queued.
    std::deque<Waiting> kept;
    for (auto& w : drained_) {
      if (BelongsToScan(w)) {
        Unqueued(w);
        discarded.push_back(std::move(w.packet));
      } else {
        kept.push_back(std::move(w));
      }
    }
    drained_.swap(kept);
    for (auto& w : recvQueue_.RemoveIf(BelongsToScan)) {
      Unqueued(w);
      discarded.push_back(std::move(w.packet));
    }
  }
  for (auto& p : discarded) ParkDone(std::move(p));
  return codes;
}

std::u16string CDataManager::GetScanTimeStamp() const {
  CMyLock lock(mutex_);
  return scanTimeStamp_;
}

void CDataManager::SetScanTimeStamp(std::u16string_view dt) {
  CMyLock lock(mutex_);
  scanTimeStamp_.assign(dt);
}

// ---- Dates, server time, market state ----

std::vector<std::u16string> CDataManager::CopyBusinessDates() const {
  CMyLock lock(mutex_);
  return businessDates_;
}

void CDataManager::SetServerDateTime(std::u16string_view text) {
  if (const auto seconds = ParseLocalStamp(text)) serverTime_.store(*seconds);
}

bool CDataManager::IsMarketPhaseOn() const {
  const auto state = GetMarketState(1);
  return state && IsPhaseOn(*state);
}

std::optional<std::int32_t> CDataManager::GetMarketState(std::int32_t key) const {
  CMyLock lock(mutex_);
  const auto it = marketState_.find(key);
  if (it == marketState_.end()) return std::nullopt;
  return it->second;
}

// ---- Stock master ----

std::optional<Packet> CDataManager::CopyMasterEntry(std::u16string_view code) const {
  CMyLock lock(mutex_);
  const Packet* entry = FindMasterEntryLocked(code);
  if (entry == nullptr) return std::nullopt;
  return *entry;
}

std::u16string CDataManager::GetMasterValue(std::u16string_view code, std::u16string_view tag,
                                            std::u16string_view def) const {
  CMyLock lock(mutex_);
  const Packet* entry = FindMasterEntryLocked(code);
  if (entry == nullptr) return std::u16string(def);
  return entry->GetValue(tag, def);
}

Packet* CDataManager::FindMasterEntryLocked(std::u16string_view code) const {
  const auto& master = StockMasterLocked();
  const auto it = master.find(code);
  return it == master.end() ? nullptr : it->second.get();
}

void CDataManager::InsertStockSorted(Packet& master) {
  CheckDispatchMutexHeld();
  CCritSecLock section(cs_);
  const std::u16string_view name = master.ViewValue(tag::HNAME);
  auto nameOf = [](const Packet* p) { return p->ViewValue(tag::HNAME); };
  if (firstLogin_.load() != 0) {
    if (!stockNames_.empty() && CompareStockNames(name, nameOf(stockNames_.back())) < 0) namesSorted_ = false;
    stockNames_.push_back(&master);
    return;
  }
  // Before the first entry that is greater, after every equal one. On a
  // list in name order that is the upper bound, found by halving; a list
  // that arrival order left unsorted is walked from the front.
  auto greater = [&](const Packet* p) { return CompareStockNames(nameOf(p), name) > 0; };
  std::vector<Packet*>::iterator at;
  if (namesSorted_) {
    at = std::partition_point(stockNames_.begin(), stockNames_.end(), [&](const Packet* p) { return !greater(p); });
  } else {
    at = std::find_if(stockNames_.begin(), stockNames_.end(), greater);
  }
  stockNames_.insert(at, &master);
}

void CDataManager::InsertStocksSorted(std::span<const NamedStock> arrival, std::span<const NamedStock> byName) {
  CheckDispatchMutexHeld();
  CCritSecLock section(cs_);
  auto nameOf = [](const Packet* p) { return p->ViewValue(tag::HNAME); };
  if (firstLogin_.load() != 0) {
    stockNames_.reserve(stockNames_.size() + arrival.size());
    for (const NamedStock& s : arrival) {
      if (!stockNames_.empty() && CompareStockNames(s.name, nameOf(stockNames_.back())) < 0) namesSorted_ = false;
      stockNames_.push_back(s.entry);
    }
    return;
  }
  // One after the other, each would go before the first listed entry that
  // is greater than its name, after every equal one (new ones included). On
  // a list out of name order that first greater entry is the first whose
  // running maximum is greater, so one merge against the running maximum
  // gives the same list, in linear time.
  std::vector<Packet*> merged;
  merged.reserve(stockNames_.size() + byName.size());
  std::size_t next = 0;
  std::u16string_view runningMax;
  for (std::size_t i = 0; i < stockNames_.size(); ++i) {
    const std::u16string_view name = nameOf(stockNames_[i]);
    if (i == 0 || CompareStockNames(name, runningMax) > 0) runningMax = name;
    while (next < byName.size() && CompareStockNames(byName[next].name, runningMax) < 0) {
      merged.push_back(byName[next++].entry);
    }
    merged.push_back(stockNames_[i]);
  }
  for (; next < byName.size(); ++next) merged.push_back(byName[next].entry);
  stockNames_.swap(merged);
  // An entry renamed by a later line of its own packet sits by its first
  // name, as it would have one line at a time; the list may then be out of
  // order.
  if (namesSorted_) {
    for (const NamedStock& s : byName) {
      if (CompareStockNames(s.name, nameOf(s.entry)) != 0) {
        namesSorted_ = std::is_sorted(stockNames_.begin(), stockNames_.end(), [&](const Packet* a, const Packet* b) {
          return CompareStockNames(nameOf(a), nameOf(b)) < 0;
        });
        break;
      }
    }
  }
}

void CDataManager::ReplaceMasterText(Packet& entry, std::u16string_view text) {
  CheckDispatchMutexHeld();
  const std::u16string oldName(entry.ViewValue(tag::HNAME));
  entry.SetText(text);
  const std::u16string_view name = entry.ViewValue(tag::HNAME);
  if (CompareStockNames(oldName, name) == 0) return;
  // The entry keeps its place; the list may no longer be in name order.
  CCritSecLock section(cs_);
  if (!namesSorted_) return;
  // The list is in name order with the entry under its old name: halve to
  // the old name's run and look for the entry only there (a master sent
  // again with every name changed costs no walk of the list per entry).
  auto listedName = [&](const Packet* p) {
    return p == &entry ? std::u16string_view(oldName) : p->ViewValue(tag::HNAME);
  };
  auto it = std::partition_point(stockNames_.begin(), stockNames_.end(),
                                 [&](const Packet* p) { return CompareStockNames(listedName(p), oldName) < 0; });
  while (it != stockNames_.end() && *it != &entry && CompareStockNames(listedName(*it), oldName) == 0) ++it;
  if (it == stockNames_.end() || *it != &entry) return;
  if (it != stockNames_.begin() && CompareStockNames((*(it - 1))->ViewValue(tag::HNAME), name) > 0)
    namesSorted_ = false;
  if (it + 1 != stockNames_.end() && CompareStockNames(name, (*(it + 1))->ViewValue(tag::HNAME)) > 0)
    namesSorted_ = false;
}

// ---- Other server data ----

std::u16string CDataManager::GetMemo(std::u16string_view code) const {
  CMyLock lock(mutex_);
  const auto it = memos_.find(code);
  return it == memos_.end() ? std::u16string() : it->second;
}

std::optional<Packet> CDataManager::CopyIndexSnapshot(std::u16string_view upcode) const {
  CMyLock lock(mutex_);
  const auto it = indexSnapshots_.find(upcode);
  if (it == indexSnapshots_.end() || !it->second) return std::nullopt;
  return *it->second;
}

std::vector<Packet> CDataManager::CopyStockGroups() const {
  CMyLock lock(mutex_);
  std::vector<Packet> out;
  out.reserve(stockGroups_.size());
  for (const auto& g : stockGroups_) out.push_back(*g);
  return out;
}

// ---- Settings and recent stocks ----

Packet& CDataManager::GetCfgPacket() {
  for (const auto& p : settings_) {
    if (p->GetIntValue(tag::CFG, 0) == kCfgLogin) return *p;
  }
  auto created = std::make_unique<Packet>(gbn::kLocal);
  created->AddIntValue(tag::CFG, kCfgLogin);
  settings_.push_back(std::move(created));
  return *settings_.back();
}

void CDataManager::AddRecentStock(const Packet& stock) {
  static constexpr std::u16string_view kCopied[] = {tag::SHCODE, tag::HNAME, tag::MARKET, tag::ETFGUBUN,
                                                    tag::ET_SJKRATE};
  std::u16string values[std::size(kCopied)];
  {
    CMyLock lock(mutex_);
    for (std::size_t i = 0; i < std::size(kCopied); ++i) values[i] = stock.GetValue(kCopied[i]);
  }
  const std::u16string& code = values[0];
  auto hit = std::find_if(recent_.rbegin(), recent_.rend(),
                          [&](const std::unique_ptr<Packet>& p) { return p->ViewValue(tag::SHCODE) == code; });
  if (hit != recent_.rend()) {
    // Moved unchanged to the newest end.
    std::rotate(std::prev(hit.base()), hit.base(), recent_.end());
  } else {
    auto entry = std::make_unique<Packet>(gbn::kLocal);
    for (std::size_t i = 0; i < std::size(kCopied); ++i) entry->SetValue(kCopied[i], values[i]);
    recent_.push_back(std::move(entry));
  }
  while (recent_.size() > kMaxRecentStocks) {
    std::unique_ptr<Packet> oldest = std::move(recent_.front());
    recent_.erase(recent_.begin());
    ParkDone(std::move(oldest));
  }
}

void CDataManager::LoadConfig() { settings_ = ReadSettingsFile(folder_ / kSettingsFileName); }

bool CDataManager::SaveConfig() const { return WritePacketFile(folder_ / kSettingsFileName, settings_); }

void CDataManager::LoadRecent() { recent_ = ReadRecentFile(folder_ / kRecentFileName); }

bool CDataManager::SaveRecent() const { return WritePacketFile(folder_ / kRecentFileName, recent_); }

}  // namespace yul
