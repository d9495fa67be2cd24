/*
 * Tests CDataManager, which carries received packets from a receive queue to a dispatcher and
 * keeps the session state the dispatcher fills in. Each packet given to PushReceived is counted in
 * a byte budget until the worker takes it. The worker then dispatches it on its own thread while
 * holding DispatchMutex, and afterwards parks it in a done queue capped by count and by bytes. The
 * UI-side calls here (SetSearchKind, ClearRecvQueue, AddRecentStock, the Copy and Get readers)
 * race that worker. Every accessor named ...Locked is used only while DispatchMutex is held,
 * either through CMyLock or from inside a dispatch.
 */
#include "session/data_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/exchange_time.h"
#include "platform/core/text.h"
#include "platform/core/text_number.h"
#include "session/protocol.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

namespace yul {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::TempDir;

// Waits for a condition another thread makes true; fails instead of hanging.
bool Eventually(const std::function<bool()>& done) {
  // Polls every millisecond for up to 20 seconds. On timeout it returns false, so the caller's
  // ASSERT fails instead of the test hanging forever.
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Builds a packet of the given code and can splice extra tagged values into it; with an empty
// extra the packet stays as constructed.
std::unique_ptr<Packet> Make(std::int32_t code, std::u16string_view extra = {}) {
  auto p = std::make_unique<Packet>(code);
  if (!extra.empty()) {
    std::u16string text = p->GetText();
    // The size minus 6 lands just before the closing "</PKT>", which is six code units long, so
    // the extra values go inside the packet element.
    text.insert(text.size() - 6, extra);
    p->SetText(text);
  }
  return p;
}

// What the worker handed over, and a hook to act like a dispatcher.
struct Log {
  std::mutex mutex;
  std::vector<std::int32_t> codes;
  std::vector<std::u16string> texts;
  // Cleared as soon as any dispatch runs while the dispatching thread does not hold the data
  // manager's DispatchMutex.
  bool allUnderMutex = true;
  // Cleared if any dispatch runs on a thread other than the one that made the first dispatch.
  bool allOnOneOtherThread = true;
  // Id of the thread that made the first recorded dispatch; the later ones are compared against
  // it.
  std::thread::id worker;
  // The readers take the mutex because the worker appends to the vectors at the same time.
  std::size_t Count() {
    std::lock_guard lock(mutex);
    return codes.size();
  }
  std::vector<std::int32_t> Codes() {
    std::lock_guard lock(mutex);
    return codes;
  }
};

// Stands in for the real dispatcher, recording the code, the text, the thread and whether the
// mutex was held for each packet it is handed.
class RecordingDispatcher final : public IPacketDispatcher {
 public:
  RecordingDispatcher(CDataManager& dm, std::shared_ptr<Log> log, std::function<void(Packet&)> hook = {})
      : dm_(dm), log_(std::move(log)), hook_(std::move(hook)) {}
  void Dispatch(Packet& packet) override {
    // The hook runs before the log lock is taken. A hook that throws therefore leaves no trace of
    // its packet, and a hook that blocks does not keep the test's Count and Codes calls waiting.
    if (hook_) hook_(packet);
    std::lock_guard lock(log_->mutex);
    if (!dm_.DispatchMutex().HeldByCurrentThread()) log_->allUnderMutex = false;
    // An empty log marks the first dispatch, so its thread becomes the reference for every later
    // one.
    if (log_->codes.empty()) log_->worker = std::this_thread::get_id();
    if (log_->worker != std::this_thread::get_id()) log_->allOnOneOtherThread = false;
    log_->codes.push_back(packet.Gbn());
    log_->texts.push_back(packet.GetText());
  }

 private:
  CDataManager& dm_;
  std::shared_ptr<Log> log_;
  std::function<void(Packet&)> hook_;
};

// A stand-in for a scan record whose end the test can see: the data manager
// only owns records, it never looks inside them.
struct RecordProbe {
  // Holds a reference to the counter, so the counter must outlive every copy of the record.
  explicit RecordProbe(std::atomic<int>& freed) : freed(freed) {}
  ~RecordProbe() { ++freed; }
  std::atomic<int>& freed;
};
// Uses the aliasing constructor of shared_ptr: the result shares ownership of a RecordProbe but
// points to no CKJData. When the last owner lets go, the probe's destructor bumps the counter,
// which shows when the data manager frees a record.
std::shared_ptr<CKJData> FakeRecord(std::atomic<int>& freed) {
  return std::shared_ptr<CKJData>(std::make_shared<RecordProbe>(freed), static_cast<CKJData*>(nullptr));
}

// Each test gets a fresh data manager rooted in its own temporary directory, plus an empty log.
class DataManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dm_ = std::make_unique<CDataManager>(dir_.path());
    log_ = std::make_shared<Log>();
  }
  void StartRecording(std::function<void(Packet&)> hook = {}) {
    // The dispatcher must be in place before StartWorker, so no packet can be taken while there is
    // nothing to hand it to.
    dm_->SetDispatcher(std::make_unique<RecordingDispatcher>(*dm_, log_, std::move(hook)));
    ASSERT_TRUE(dm_->StartWorker());
  }
  void AddMaster(std::u16string_view code, std::u16string_view name) {
    // The master map and the name list are only touched under DispatchMutex, the same lock the
    // worker holds while it dispatches.
    CMyLock lock(dm_->DispatchMutex());
    std::u16string text = u"<PKT><GBN>0</GBN><SHCODE>";
    text.append(code).append(u"</SHCODE><HNAME>").append(name).append(u"</HNAME></PKT>");
    // The packet is stored in its map slot first and only then inserted, because the name list
    // keeps pointers to the stored packets (StockNamesLocked yields const Packet*), not copies of
    // them.
    auto& slot = dm_->StockMasterLocked()[std::u16string(code)];
    slot = std::make_unique<Packet>(std::u16string_view(text));
    dm_->InsertStockSorted(*slot);
  }
  std::vector<std::u16string> NamesInOrder() {
    CMyLock lock(dm_->DispatchMutex());
    std::vector<std::u16string> codes;
    // Reports the SHCODE of each entry in the name list's order, so the tests can compare orders
    // by code even where names repeat.
    for (const Packet* p : dm_->StockNamesLocked()) codes.push_back(p->GetValue(tag::SHCODE));
    return codes;
  }

  TempDir dir_;
  std::unique_ptr<CDataManager> dm_;
  std::shared_ptr<Log> log_;
};

TEST_F(DataManagerTest, StartsWithTheDefaults) {
  EXPECT_EQ(dm_->GetSearchKind(), 3007);
  EXPECT_EQ(dm_->GetViewMode(), 0);
  EXPECT_TRUE(dm_->IsFirstLogin());
  EXPECT_EQ(dm_->GetStrengthOption(), 1);
  EXPECT_EQ(dm_->GetMarketFilter(), 2);
  EXPECT_TRUE(dm_->GetPastMinute().empty());
  EXPECT_TRUE(dm_->GetScanTimeStamp().empty());
  EXPECT_FALSE(dm_->IsWorkerRunning());
  // Today in Korea, whatever the machine's zone.
  UseExchangeTimeZone();
  EXPECT_EQ(dm_->GetBusinessDate(), TodayYmd());
  // The server time is unknown until the server tells it.
  EXPECT_EQ(dm_->GetServerTime(), 0);
  EXPECT_FALSE(dm_->HasServerTime());
}

TEST_F(DataManagerTest, WorkerDispatchesInOrderOnItsThreadUnderTheMutex) {
  StartRecording();
  // The return value tells whether this call started a worker; with one already running it must be
  // false.
  EXPECT_FALSE(dm_->StartWorker()) << "a second start must not start a second worker";
  std::vector<std::int32_t> sent;
  // The 200 distinct codes 5000 to 5199 make any reordering, loss or duplicate visible in the
  // recorded sequence.
  for (int i = 0; i < 200; ++i) {
    sent.push_back(5000 + i);
    dm_->PushReceived(Make(5000 + i));
  }
  ASSERT_TRUE(Eventually([&] { return log_->Count() == sent.size(); }));
  EXPECT_EQ(log_->Codes(), sent);
  EXPECT_TRUE(log_->allUnderMutex);
  EXPECT_TRUE(log_->allOnOneOtherThread);
  EXPECT_NE(log_->worker, std::this_thread::get_id());
  // Once all 200 have been dispatched, none may be left waiting.
  EXPECT_EQ(dm_->ReceiveQueueSize(), 0u);
}

TEST_F(DataManagerTest, DoneQueueNeverHoldsMoreThanItsBound) {
  std::atomic<std::size_t> largest{0};
  // The hook samples the done queue's size from inside each dispatch, that is, while the worker is
  // between parking packets.
  StartRecording([&](Packet&) {
    const std::size_t n = dm_->DoneQueueSize();
    if (n > largest) largest = n;
  });
  // After these 1000 packets the done queue reaches 1000 and stays there, so the count cap is at
  // least 1000.
  for (int i = 0; i < 1000; ++i) dm_->PushReceived(Make(7000));
  ASSERT_TRUE(Eventually([&] { return dm_->DoneQueueSize() == 1000; }));
  EXPECT_EQ(log_->Count(), 1000u);
  // The UI side parks too (dropped recent entries) while the worker runs.
  for (int i = 0; i < 600; ++i) {
    dm_->PushReceived(Make(7001));
    // Every tenth round adds a different code (0, 10, ... 590), 60 in all. With the recent list
    // capped at 30, thirty of them push older entries out, and those get parked from the UI
    // thread.
    if (i % 10 == 0) {
      auto stock = Make(3002, u"<SHCODE>" + IntToText(i) + u"</SHCODE>");
      dm_->AddRecentStock(*stock);
    }
    // Checked on every round from the UI thread while the worker parks at the same time.
    EXPECT_LE(dm_->DoneQueueSize(), CDataManager::kDoneQueueBound);
  }
  ASSERT_TRUE(Eventually([&] { return log_->Count() == 1600; }));
  // After 1600 handled packets the count stays at 1000, so older parked packets have been let go.
  EXPECT_EQ(dm_->DoneQueueSize(), 1000u);
  EXPECT_LE(largest.load(), 1000u);
}

TEST_F(DataManagerTest, ADispatcherErrorDoesNotStopTheWorker) {
  StartRecording([](Packet& p) {
    // Code 13 throws before the log lock is taken, so only 14 is ever recorded.
    if (p.Gbn() == 13) throw std::runtime_error("bad packet");
  });
  dm_->PushReceived(Make(13));
  dm_->PushReceived(Make(14));
  ASSERT_TRUE(Eventually([&] { return log_->Count() == 1; }));
  // Code 14 being dispatched after the throw shows that the worker caught the error and went on to
  // the next packet.
  EXPECT_EQ(log_->Codes(), std::vector<std::int32_t>{14});
}

TEST_F(DataManagerTest, ClearRecvQueueFreesWhatWaits) {
  // No worker is running, so all five packets stay in the receive queue.
  for (int i = 0; i < 5; ++i) dm_->PushReceived(Make(2002));
  EXPECT_EQ(dm_->ReceiveQueueSize(), 5u);
  dm_->ClearRecvQueue();
  EXPECT_EQ(dm_->ReceiveQueueSize(), 0u);
  StartRecording();
  dm_->PushReceived(Make(1));
  ASSERT_TRUE(Eventually([&] { return log_->Count() == 1; }));
  // None of the five cleared packets reaches the dispatcher once the worker starts; only the new
  // one does.
  EXPECT_EQ(log_->Codes(), std::vector<std::int32_t>{1});
}

TEST_F(DataManagerTest, DoneQueueKeepsNoMoreThanItsByteBudget) {
  // Packets of 4 MB with a code the dispatcher does not handle: 1000 of them
  // would keep 4 GB alive after their handling.
  StartRecording();
  // The two million char16_t code units take about 4 MB, so twenty of these packets hold about 80
  // MB.
  const std::u16string text = u"<PKT><GBN>7777</GBN><D>" + std::u16string(2'000'000, u'x') + u"</D></PKT>";
  constexpr int kPackets = 20;
  for (int i = 0; i < kPackets; ++i) dm_->PushReceived(std::make_unique<Packet>(std::u16string_view(text)));
  ASSERT_TRUE(Eventually([&] { return log_->Count() == kPackets && dm_->ReceiveQueueSize() == 0; }));
  // Packets are parked only after their dispatch returns, so a moment can pass between the last
  // dispatch and the first parked packet.
  ASSERT_TRUE(Eventually([&] { return dm_->DoneQueueSize() > 0; }));
  // Measured on a fresh packet built from the same text, so it equals the size of each queued
  // packet.
  const std::size_t one = ReceiveBudget::BytesOf(Packet(std::u16string_view(text)));
  EXPECT_LE(dm_->DoneQueueBytes(), CDataManager::kDoneQueueByteBudget);
  // Together with the line above this bounds the kept bytes: within one packet of the budget, but
  // never over it.
  EXPECT_GT(dm_->DoneQueueBytes(), CDataManager::kDoneQueueByteBudget - one) << "the newest ones are still kept";
  // Fewer than twenty kept shows that the byte budget, not the count cap, dropped the oldest ones.
  EXPECT_LT(dm_->DoneQueueSize(), static_cast<std::size_t>(kPackets));
  // The receive budget counts only what still waits in the receive queue, so it is back to zero
  // once the worker has taken everything.
  EXPECT_EQ(dm_->Budget().Bytes(), 0u);
}

TEST_F(DataManagerTest, TheReceiveBudgetFollowsEveryWayOutOfTheQueue) {
  std::size_t expected = 0;
  for (std::int32_t code : {2002, 3007, 3014, 1}) {
    // The DATA value is as long as the code number (2002, 3007, 3014 and 1 units), so each packet
    // has its own byte size and a partial removal shows in the total.
    auto p = Make(code, u"<DATA>" + std::u16string(static_cast<std::size_t>(code), u'd') + u"</DATA>");
    expected += ReceiveBudget::BytesOf(*p);
    dm_->PushReceived(std::move(p));
  }
  EXPECT_EQ(dm_->Budget().Bytes(), expected);
  dm_->SetSearchKind(3004);  // the result and the scan end go
  // The 2002 and 1 packets stay; with the 3007 and 3014 ones gone, the budget must shrink by their
  // bytes.
  EXPECT_EQ(dm_->ReceiveQueueSize(), 2u);
  EXPECT_LT(dm_->Budget().Bytes(), expected);
  dm_->ClearRecvQueue();
  EXPECT_EQ(dm_->Budget().Bytes(), 0u);
  StartRecording();
  for (int i = 0; i < 50; ++i) dm_->PushReceived(Make(2002));
  ASSERT_TRUE(Eventually([&] { return log_->Count() == 50; }));
  // The worker path must also return each packet's bytes; after 50 dispatches the budget is back
  // at zero.
  EXPECT_TRUE(Eventually([&] { return dm_->Budget().Bytes() == 0 && dm_->ReceiveQueueSize() == 0; }));
}

// A reconnection empties the receive queue without the dispatch mutex: it
// returns while the worker is inside a packet, and the packets of the old
// connection that the worker had already taken are dropped, not dispatched.
TEST_F(DataManagerTest, ClearRecvQueueNeverWaitsForTheDispatchAndTheOldPacketsAreDropped) {
  // Flags shared with the hook and the clearing thread, so each step can be waited on in order.
  std::atomic<bool> inside{false}, release{false}, cleared{false};
  // Queued before the worker starts, so it takes them all in one batch.
  dm_->PushReceived(Make(777));
  for (int i = 0; i < 20; ++i) dm_->PushReceived(Make(2002));
  // The hook holds the worker inside packet 777, with DispatchMutex held, until release is set.
  StartRecording([&](Packet& p) {
    if (p.Gbn() != 777) return;
    inside = true;
    while (!release) std::this_thread::sleep_for(1ms);
  });
  ASSERT_TRUE(Eventually([&] { return inside.load(); }));
  // These twenty are pushed while the worker is blocked, so they sit in the receive queue itself
  // rather than in the worker's batch.
  for (int i = 0; i < 20; ++i) dm_->PushReceived(Make(2002));  // still in the queue itself
  // The clear runs on its own thread, so that if it did block on the dispatch, the test would only
  // fail on the next check instead of deadlocking.
  std::thread connect([&] {
    dm_->ClearRecvQueue();
    cleared = true;
  });
  // The dispatch cannot end before `release`: the clear returned during it.
  EXPECT_TRUE(Eventually([&] { return cleared.load(); })) << "the clear waited for the dispatch";
  // Pushed after the clear, these stand for packets of the new connection and must survive.
  for (int i = 0; i < 3; ++i) dm_->PushReceived(Make(1));  // the new connection
  release = true;
  connect.join();
  ASSERT_TRUE(Eventually([&] { return log_->Count() == 4; }));
  EXPECT_TRUE(Eventually([&] { return dm_->ReceiveQueueSize() == 0 && dm_->Budget().Bytes() == 0; }));
  // Only 777, already in hand, and the three new packets are dispatched. The twenty batched 2002
  // packets and the twenty queued ones never reach the dispatcher.
  EXPECT_EQ(log_->Codes(), (std::vector<std::int32_t>{777, 1, 1, 1}));
}

// ---- SetSearchKind ----

TEST_F(DataManagerTest, SetSearchKindReturnsTheOldCodesAndFreesTheRecords) {
  std::atomic<int> freed{0};
  // With no scan results the returned code list is empty.
  EXPECT_EQ(dm_->SetSearchKind(3004), u"") << "no results, no codes";
  {
    CMyLock lock(dm_->DispatchMutex());
    // Written under DispatchMutex; the map is the only owner of each fake record.
    for (auto code : {u"005930", u"000660", u"035720"}) dm_->ScanResultsLocked()[code] = FakeRecord(freed);
  }
  // Switching to the kind already set still clears.
  const std::u16string codes = dm_->SetSearchKind(3004);
  // All three probes were destroyed, so the switch released the map's records.
  EXPECT_EQ(freed.load(), 3);
  EXPECT_EQ(dm_->GetSearchKind(), 3004);
  // Each code comes back as six characters followed by '|', seven units per entry. The order is
  // not fixed, so the codes are compared as a set.
  ASSERT_EQ(codes.size(), 3u * 7u);
  std::set<std::u16string> got;
  for (std::size_t i = 0; i < codes.size(); i += 7) {
    EXPECT_EQ(codes[i + 6], u'|');
    got.insert(codes.substr(i, 6));
  }
  EXPECT_EQ(got, (std::set<std::u16string>{u"005930", u"000660", u"035720"}));
  CMyLock lock(dm_->DispatchMutex());
  EXPECT_TRUE(dm_->ScanResultsLocked().empty());
}

TEST_F(DataManagerTest, SetSearchKindDiscardsOnlyTheWaitingPacketsOfTheScan) {
  // The worker is not started yet: everything waits.
  const std::int32_t waiting[] = {3002, 3007, 3014, 1, 2002, 3016, 3009, 3010, 999, 3004, 3012, 3005, 3006, 3023};
  // Fourteen packets wait, and none has been dispatched yet.
  for (std::int32_t code : waiting) dm_->PushReceived(Make(code));
  // The six codes 3007, 3014, 3016, 3004, 3005 and 3006 are taken out of the receive queue and
  // parked without a dispatch.
  dm_->SetSearchKind(3005);
  EXPECT_EQ(dm_->DoneQueueSize(), 6u) << "results of every search kind and the scan end are parked";
  StartRecording();
  // The eight remaining codes are dispatched in the order they were pushed.
  const std::vector<std::int32_t> kept = {3002, 1, 2002, 3009, 3010, 999, 3012, 3023};
  ASSERT_TRUE(Eventually([&] { return log_->Count() == kept.size(); }));
  EXPECT_EQ(log_->Codes(), kept);
  // The last packet is parked just after its dispatch returns.
  EXPECT_TRUE(Eventually([&] { return dm_->DoneQueueSize() == std::size(waiting); }));
}

TEST_F(DataManagerTest, NoResultOfTheOldScanIsDispatchedAfterTheSwitch) {
  // While the worker is busy with one packet, results of the old scan queue
  // up behind it and the switch waits for the mutex. Results handled before
  // the switch are fine; none may reach the dispatcher after it.
  std::atomic<bool> inside{false}, release{false}, switched{false};
  // Counts scan results that reach the dispatcher after SetSearchKind has returned.
  std::atomic<int> late{0};
  // Queued before the worker starts, so it takes them all in one batch.
  dm_->PushReceived(Make(2002));
  // Fifty results of kind 3007 stand in line behind the blocking 2002 packet, inside the same
  // batch.
  for (int i = 0; i < 50; ++i) dm_->PushReceived(Make(3007));
  dm_->PushReceived(Make(3014));
  dm_->PushReceived(Make(3013));
  StartRecording([&](Packet& p) {
    if (p.Gbn() == 2002) {
      inside = true;
      while (!release) std::this_thread::sleep_for(1ms);
    }
    // switched is set only after SetSearchKind returns, so a hit here is a result dispatched after
    // the switch completed.
    if ((p.Gbn() == 3007 || p.Gbn() == 3014) && switched) ++late;
  });
  ASSERT_TRUE(Eventually([&] { return inside.load(); }));
  // The switch waits on the mutex while the worker holds it in packet 2002. Release comes next, so
  // the switch and the rest of the batch compete for the mutex.
  std::thread switcher([&] {
    dm_->SetSearchKind(3007);
    switched = true;
  });
  release = true;
  switcher.join();
  // 3013 was pushed last and is not one of the dropped codes, so its dispatch marks the end of the
  // batch.
  ASSERT_TRUE(Eventually([&] { 
    const auto codes = log_->Codes();
    return !codes.empty() && codes.back() == 3013;
  }));
  EXPECT_EQ(late.load(), 0);
  const auto codes = log_->Codes();
  EXPECT_EQ(codes.front(), 2002);
  // 3013 is neither dropped nor repeated by the switch.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 3013), 1);
}

// ---- Recent stocks ----

std::unique_ptr<Packet> Stock(std::u16string_view code, std::u16string_view name) {
  // Builds a 3002 packet with six values, KPRC among them, so the test can see which ones the
  // recent list copies.
  std::u16string extra = u"<SHCODE>";
  extra.append(code).append(u"</SHCODE><HNAME>").append(name);
  extra.append(u"</HNAME><MARKET>1</MARKET><KPRC>100</KPRC><ETFGUBUN>0</ETFGUBUN><ET_SJKRATE>0.5</ET_SJKRATE>");
  return Make(3002, extra);
}

std::vector<std::u16string> RecentCodes(const CDataManager& dm) {
  std::vector<std::u16string> codes;
  // Lists the recent stocks oldest first, as the front and back expectations below show.
  for (const auto& p : dm.RecentStocks()) codes.push_back(p->GetValue(tag::SHCODE));
  return codes;
}

TEST_F(DataManagerTest, RecentStockCopiesFiveValuesAndMovesAKnownOneUnchanged) {
  dm_->AddRecentStock(*Stock(u"A", u"에이"));
  // The stored copy gets GBN 0 and keeps only SHCODE, HNAME, MARKET, ETFGUBUN and ET_SJKRATE; KPRC
  // is left out.
  EXPECT_EQ(dm_->RecentStocks().back()->GetText(),
            u"<PKT><GBN>0</GBN><SHCODE>A</SHCODE><HNAME>에이</HNAME><MARKET>1</MARKET><ETFGUBUN>0</ETFGUBUN>"
            u"<ET_SJKRATE>0.5</ET_SJKRATE></PKT>");
  dm_->AddRecentStock(*Stock(u"B", u"비"));
  dm_->AddRecentStock(*Stock(u"C", u"씨"));
  // The front entry is the oldest, A.
  const Packet* a = dm_->RecentStocks().front().get();
  // A is known already, so its entry moves to the back as the same object and its stored values
  // are kept; the new name is ignored.
  dm_->AddRecentStock(*Stock(u"A", u"renamed"));
  EXPECT_EQ(RecentCodes(*dm_), (std::vector<std::u16string>{u"B", u"C", u"A"}));
  EXPECT_EQ(dm_->RecentStocks().back().get(), a);
  EXPECT_EQ(a->GetValue(tag::HNAME), u"에이") << "the stored values stay";
  // Neither the copies nor the move parked anything.
  EXPECT_EQ(dm_->DoneQueueSize(), 0u);
}

TEST_F(DataManagerTest, TheThirtyFirstRecentStockDropsTheOldest) {
  // Codes "1" to "31" arrive in order, so the 31st push exceeds the cap of 30 by one.
  for (int i = 1; i <= 31; ++i) dm_->AddRecentStock(*Stock(IntToText(i), u"n"));
  const auto codes = RecentCodes(*dm_);
  ASSERT_EQ(codes.size(), 30u);
  EXPECT_EQ(codes.front(), u"2");
  EXPECT_EQ(codes.back(), u"31");
  // Only "1", the oldest, was dropped, and it went to the done queue.
  EXPECT_EQ(dm_->DoneQueueSize(), 1u) << "the dropped entry is parked";
}

TEST_F(DataManagerTest, AddRecentStockReadsAMasterEntryWhileTheWorkerRewritesIt) {
  AddMaster(u"005930", u"삼성전자");
  Packet* entry = nullptr;
  {
    CMyLock lock(dm_->DispatchMutex());
    // The pointer stays valid after the lock is released because ReplaceMasterText keeps the
    // entry's object, as the rename test below shows.
    entry = dm_->FindMasterEntryLocked(u"005930");
  }
  ASSERT_NE(entry, nullptr);
  // The writer flips the entry's name under DispatchMutex until it is told to stop, racing the
  // reads in AddRecentStock on this thread.
  std::jthread writer([&](std::stop_token stop) {
    for (int i = 0; !stop.stop_requested(); ++i) {
      CMyLock lock(dm_->DispatchMutex());
      // Both texts keep SHCODE 005930, so every AddRecentStock below adds the same code.
      dm_->ReplaceMasterText(*entry, i % 2 ? u"<PKT><SHCODE>005930</SHCODE><HNAME>삼성전자</HNAME></PKT>"
                                           : u"<PKT><SHCODE>005930</SHCODE><HNAME>삼성전자우</HNAME></PKT>");
    }
  });
  for (int i = 0; i < 300; ++i) dm_->AddRecentStock(*entry);
  writer.request_stop();
  writer.join();
  // Three hundred adds of one code leave a single recent entry.
  ASSERT_EQ(dm_->RecentStocks().size(), 1u);
}

// ---- Sorted stock names ----

TEST_F(DataManagerTest, StockNamesKeepArrivalOrderUntilTheFirstLogin) {
  AddMaster(u"1", u"다");
  AddMaster(u"2", u"가");
  AddMaster(u"3", u"나");
  // Before ClearFirstLogin, insertion appends, so the names 다, 가, 나 stay in arrival order.
  EXPECT_EQ(NamesInOrder(), (std::vector<std::u16string>{u"1", u"2", u"3"}));
}

TEST_F(DataManagerTest, StockNamesAfterTheFirstLoginGoInNameOrder) {
  // From here on, InsertStockSorted places each new entry by name.
  dm_->ClearFirstLogin();
  struct {
    std::u16string_view code, name;
  } inserts[] = {
      {u"b", u"b"},    {u"B", u"B"},   {u"a", u"a"}, {u"_", u"_"},   {u"[", u"["},
      {u"가", u"가"},  {u"A", u"A"},   {u"ab", u"ab"}, {u"empty", u""}, {u"b2", u"b"},
  };
  // Among the ASCII inserts, '[' is 0x5B and '_' is 0x5F, both below 'a' at 0x61. 가 is U+AC00,
  // above all ASCII.
  for (const auto& i : inserts) AddMaster(i.code, i.name);
  // ASCII letters fold, "[" and "_" sort by code unit below the folded
  // letters, Korean after ASCII, equal names after those already there.
  EXPECT_EQ(NamesInOrder(), (std::vector<std::u16string>{u"empty", u"[", u"_", u"a", u"A", u"ab", u"b", u"B", u"b2",
                                                          u"가"}));
}

TEST_F(DataManagerTest, SortedInsertionBehindAnArrivalOrderPrefixFindsTheFirstGreaterName) {
  AddMaster(u"c", u"c");
  AddMaster(u"a", u"a");
  dm_->ClearFirstLogin();
  AddMaster(u"b", u"b");
  // Starting from the front, c is the first name greater than b, so b goes to the front. The
  // arrival-order pair c, a behind it is left as it was.
  EXPECT_EQ(NamesInOrder(), (std::vector<std::u16string>{u"b", u"c", u"a"}));
}

TEST_F(DataManagerTest, RenamedMasterEntryKeepsItsObjectAndPlace) {
  dm_->ClearFirstLogin();
  AddMaster(u"a", u"a");
  AddMaster(u"c", u"c");
  AddMaster(u"e", u"e");
  {
    CMyLock lock(dm_->DispatchMutex());
    Packet* c = dm_->FindMasterEntryLocked(u"c");
    // The renamed entry keeps its code and object, but its name becomes z.
    dm_->ReplaceMasterText(*c, u"<PKT><SHCODE>c</SHCODE><HNAME>z</HNAME><KPRC>5%</KPRC></PKT>");
    EXPECT_EQ(dm_->FindMasterEntryLocked(u"c"), c);
    // The stored text has its '%' turned into the fullwidth '％'.
    EXPECT_EQ(c->GetValue(u"KPRC"), u"5％");
  }
  EXPECT_EQ(NamesInOrder(), (std::vector<std::u16string>{u"a", u"c", u"e"}));
  // The list is a, z, e now: the next name goes before the first greater one.
  AddMaster(u"d", u"d");
  EXPECT_EQ(NamesInOrder(), (std::vector<std::u16string>{u"a", u"d", u"c", u"e"}));
}

TEST(CompareStockNames, Rules) {
  // ASCII letters fold, so the two names compare equal.
  EXPECT_EQ(CompareStockNames(u"ABC", u"abc"), 0);
  // A proper prefix sorts before the longer name.
  EXPECT_LT(CompareStockNames(u"ab", u"abc"), 0);
  EXPECT_GT(CompareStockNames(u"b", u"ABC"), 0);
  EXPECT_LT(CompareStockNames(u"_", u"a"), 0);
  // 'Z' is 0x5A and 가 is U+AC00, so ASCII comes first.
  EXPECT_LT(CompareStockNames(u"Z", u"가"), 0);
  EXPECT_EQ(CompareStockNames(u"Ä", u"ä") != 0, true) << "only ASCII letters fold";
}

// ---- Master lookups for other threads ----

TEST_F(DataManagerTest, MasterEntriesAreCopiedByCode) {
  AddMaster(u"005930", u"삼성전자");
  // Returns a copy in an optional, which other threads can read without the mutex; a missing code
  // gives an empty optional.
  const auto copy = dm_->CopyMasterEntry(u"005930");
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->GetValue(tag::HNAME), u"삼성전자");
  EXPECT_FALSE(dm_->CopyMasterEntry(u"000000").has_value());
  EXPECT_EQ(dm_->GetMasterValue(u"005930", tag::HNAME), u"삼성전자");
  EXPECT_EQ(dm_->GetMasterValue(u"000000", tag::HNAME, u"?"), u"?");
  // The master entry has no KPRC, so the given default comes back just as it does for a missing
  // code.
  EXPECT_EQ(dm_->GetMasterValue(u"005930", tag::KPRC, u"0"), u"0");
}

// ---- Settings packet, market phase, server time ----

TEST_F(DataManagerTest, GetCfgPacketCreatesItOnceAndFindsAnExistingOne) {
  ASSERT_TRUE(dm_->Settings().empty());
  // The first call creates the settings packet with CFG 1.
  Packet& first = dm_->GetCfgPacket();
  EXPECT_EQ(first.GetText(), u"<PKT><GBN>0</GBN><CFG>1</CFG></PKT>");
  // The second call returns the same object and adds no second settings packet.
  EXPECT_EQ(&dm_->GetCfgPacket(), &first);
  EXPECT_EQ(dm_->Settings().size(), 1u);
}

TEST_F(DataManagerTest, IsMarketPhaseOn) {
  EXPECT_FALSE(dm_->IsMarketPhaseOn()) << "no market state yet";
  {
    CMyLock lock(dm_->DispatchMutex());
    // Only key 2 is set, and IsMarketPhaseOn looks at key 1 alone.
    dm_->MarketStateLocked()[2] = 61;
  }
  EXPECT_FALSE(dm_->IsMarketPhaseOn()) << "only key 1 counts";
  // Per the table, the phase is on for 21, 42 to 44, 61 and 99, and off for the other values
  // tried, -1 included.
  struct {
    std::int32_t value;
    bool on;
  } cases[] = {{0, false},  {20, false}, {21, true},  {22, false}, {41, false}, {42, true},  {43, true},
               {44, true},  {45, false}, {60, false}, {61, true},  {99, true},  {-1, false}};
  for (const auto& c : cases) {
    {
      CMyLock lock(dm_->DispatchMutex());
      dm_->MarketStateLocked()[1] = c.value;
    }
    EXPECT_EQ(dm_->IsMarketPhaseOn(), c.on) << c.value;
  }
  // GetMarketState returns the stored value, here the last case's -1, and no value for a key never
  // set.
  EXPECT_EQ(dm_->GetMarketState(1), -1);
  EXPECT_FALSE(dm_->GetMarketState(7).has_value());
}

TEST_F(DataManagerTest, ServerTimeIsTakenOnlyFromAValidStamp) {
  // Thirteen characters are one too few, so nothing is taken.
  dm_->SetServerDateTime(u"2014121510050");
  EXPECT_FALSE(dm_->HasServerTime()) << "13 characters";
  dm_->SetServerDateTime(u"20141215100500");
  // 2014-12-15 10:05:00 in Seoul is 01:05:00 UTC.
  EXPECT_EQ(dm_->GetServerTime(), 1418605500);
  // Non-digits and a month of 13 are both rejected, and the previous time stays.
  dm_->SetServerDateTime(u"2014121510xx00");
  dm_->SetServerDateTime(u"20141315100500");
  EXPECT_EQ(dm_->GetServerTime(), 1418605500) << "invalid stamps change nothing";
  // Only the first fourteen digits count: the extra "999" is ignored, giving 10:05:01, one second
  // after the earlier stamp.
  dm_->SetServerDateTime(u"20141215100501999");
  EXPECT_EQ(dm_->GetServerTime(), 1418605501);
}

// ---- Posting ----

TEST_F(DataManagerTest, PostsOnlyWithAPosterAndATarget) {
  // TopBar is now handle 7, but without a poster nothing can be sent.
  dm_->SetTopBar(7);
  EXPECT_FALSE(dm_->Post(dm_->TopBar(), WindowMessage(2027))) << "no poster";
  // The recorder treats only handle 7 as a live window.
  test::MessageRecorder poster([](WindowHandle target) { return target == 7; });
  dm_->SetPoster(&poster);
  EXPECT_TRUE(dm_->Post(dm_->TopBar(), WindowMessage(2027, 1, 0)));
  EXPECT_FALSE(dm_->Post(dm_->KJView(), WindowMessage(2027))) << "target not set";
  // Handle 9 is not live, so the post fails and its packet payload is released rather than
  // delivered.
  EXPECT_FALSE(dm_->Post(9, WindowMessage(2027).With(std::make_unique<Packet>(1)))) << "gone: payload freed";
  EXPECT_EQ(poster.Codes(), std::vector<std::uint32_t>{2027});
  // The poster is a local of the test body and is destroyed before the fixture's data manager, so
  // the pointer is cleared first.
  dm_->SetPoster(nullptr);
}

// ---- Destruction ----

TEST(DataManagerLifetime, DestructionWaitsForThePacketInHand) {
  TempDir dir;
  auto log = std::make_shared<Log>();
  std::atomic<bool> inside{false}, release{false}, finished{false}, destroyed{false};
  // Created with new so that another thread can delete it while the worker is still inside a
  // dispatch.
  auto* dm = new CDataManager(dir.path());
  // After release, the hook writes to the packet, the master and the name list, all of which must
  // still exist if the destructor waits for it.
  dm->SetDispatcher(std::make_unique<RecordingDispatcher>(*dm, log, [&](Packet& p) {
    if (p.Gbn() != 777) return;
    inside = true;
    while (!release) std::this_thread::sleep_for(1ms);
    // Everything the dispatcher touches must still be there.
    p.AddValue(tag::ERR, u"late");
    // No CMyLock here: the worker already holds DispatchMutex for the whole dispatch.
    auto& master = dm->StockMasterLocked();
    master[u"x"] = std::make_unique<Packet>(3002);
    dm->InsertStockSorted(*master[u"x"]);
    finished = true;
  }));
  dm->StartWorker();
  dm->PushReceived(Make(777));
  // Still in the queue when the destructor runs, so it is freed without being dispatched.
  dm->PushReceived(Make(778));  // still waiting at the end: freed, not dispatched
  ASSERT_TRUE(Eventually([&] { return inside.load(); }));
  std::thread destroyer([&] {
    delete dm;
    destroyed = true;
  });
  // Fifty milliseconds give the destructor time to return early, which it must not do while 777 is
  // in hand.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(destroyed.load()) << "the destructor must wait for the packet in hand";
  release = true;
  destroyer.join();
  EXPECT_TRUE(finished.load());
  EXPECT_EQ(log->Codes(), std::vector<std::int32_t>{777});
  // The destructor leaves kjx.cfg behind in the data manager's directory.
  EXPECT_TRUE(fs::exists(dir.path() / "kjx.cfg"));
}

// ---- Many threads at once (run under ThreadSanitizer) ----

// Acts on the data manager the way the packet dispatcher does, by code.
void LikeTheDispatcher(CDataManager& dm, Packet& p) {
  // Runs on the worker inside a dispatch, so DispatchMutex is held and the ...Locked accessors can
  // be used directly.
  const std::u16string code = p.GetValue(tag::SHCODE);
  switch (p.Gbn()) {
    case 1:
      dm.ClearFirstLogin();
      break;
    case 3002: {
      auto& master = dm.StockMasterLocked();
      // A known code has its text replaced in place, keeping its object and its spot in the name
      // list. A new code is stored and then placed in the list.
      if (Packet* known = dm.FindMasterEntryLocked(code)) {
        dm.ReplaceMasterText(*known, p.GetText());
      } else {
        auto& slot = master[code];
        slot = std::make_unique<Packet>(p);
        dm.InsertStockSorted(*slot);
      }
      break;
    }
    case 3007:
      // A null record is stored only while the current kind is 3007, so a switch to another kind
      // changes what results get kept.
      if (dm.GetSearchKind() == 3007) dm.ScanResultsLocked()[code] = std::shared_ptr<CKJData>();
      dm.MemosLocked()[code] = p.GetValue(tag::MEMO);
      break;
    case 999:
      dm.SetScanTimeStamp(p.GetValue(tag::DT));
      dm.SetServerDateTime(p.GetValue(tag::SVRTIME));
      break;
    case 3012:
      // Stores two business dates, the packet's and a fixed one, and takes the packet's date as
      // the business date.
      dm.BusinessDatesLocked().assign({p.GetValue(tag::DT), u"20240101"});
      dm.SetBusinessDate(ToInt32(p.GetValue(tag::DT)));
      break;
    case 2002:
      // The market state under key 1 comes from JIF, which the stress packets cycle from 0 to 69
      // through both phase-on and phase-off values.
      dm.MarketStateLocked()[1] = p.GetIntValue(tag::JIF);
      dm.IndexSnapshotsLocked()[u"001"] = std::make_unique<Packet>(p);
      break;
    case 3009:
      dm.StockGroupsLocked().push_back(std::make_unique<Packet>(p));
      // Keeps the group list at twenty by erasing the oldest entry.
      if (dm.StockGroupsLocked().size() > 20) dm.StockGroupsLocked().erase(dm.StockGroupsLocked().begin());
      break;
    default:
      break;
  }
}

TEST(DataManagerStress, UiCallsRaceAFedWorker) {
  TempDir dir;
  CDataManager dm(dir.path());
  auto log = std::make_shared<Log>();
  // The dispatcher mutates state the way the real dispatcher does, so the UI reads below race real
  // writes.
  dm.SetDispatcher(std::make_unique<RecordingDispatcher>(dm, log, [&dm](Packet& p) { LikeTheDispatcher(dm, p); }));
  dm.StartWorker();
  constexpr int kPackets = 6000;
  constexpr int kCodes = 400;
  std::atomic<int> pushed{0};
  std::thread socket([&] {
    // Eight codes in turn, so 3002 is every eighth packet: i is a multiple of 8, and so is its
    // stock code i % 400. At most 50 of the 400 codes can be mastered during the race.
    const std::int32_t codes[] = {3002, 3007, 999, 3012, 2002, 3009, 1, 3014};
    for (int i = 0; i < kPackets; ++i) {
      const std::u16string n = IntToText(i % kCodes);
      const std::int32_t c = codes[i % std::size(codes)];
      // SEQ lets the order and duplicate checks work, and MEMO "m" plus the code lets a damaged
      // packet be spotted.
      dm.PushReceived(Make(c, u"<SEQ>" + IntToText(i) + u"</SEQ><SHCODE>" + n + u"</SHCODE><HNAME>종목" + n +
                                   u"</HNAME><DT>2024010" + IntToText(i % 9 + 1) +
                                   u"0930</DT><SVRTIME>20240102093000</SVRTIME><JIF>" + IntToText(i % 70) +
                                   u"</JIF><MEMO>m" + n + u"</MEMO>"));
      pushed = i + 1;
    }
  });
  // The UI thread: every call races the worker; SetSearchKind and
  // ClearRecvQueue drop what still waits, so any pushed packet may be lost.
  std::size_t seen = 0;
  // Keeps racing until every packet has been pushed and nothing is left waiting in the receive
  // queue.
  for (int round = 0; pushed < kPackets || dm.ReceiveQueueSize() > 0; ++round) {
    const std::int32_t kinds[] = {3007, 3004, 3007, 3016};
    // Cycles through kinds, dropping waiting results on each switch and changing which 3007
    // results LikeTheDispatcher keeps.
    dm.SetSearchKind(kinds[round % 4]);
    // A copy is used, so AddRecentStock reads no master entry outside the mutex.
    if (auto entry = dm.CopyMasterEntry(IntToText(round % kCodes))) dm.AddRecentStock(*entry);
    seen += dm.GetScanTimeStamp().size() + dm.CopyBusinessDates().size() + dm.GetMemo(u"1").size();
    seen += dm.IsMarketPhaseOn() + dm.HasServerTime() + dm.CopyStockGroups().size();
    seen += dm.CopyIndexSnapshot(u"001").has_value() + dm.GetMasterValue(u"7", tag::HNAME).size();
    seen += (dm.GetBusinessDate() > 0) + (dm.GetSearchKind() > 0);
    {
      CMyLock lock(dm.DispatchMutex());
      // Entries in the name list belong to the master, which the worker rewrites, so they are read
      // only under the lock.
      for (const Packet* p : dm.StockNamesLocked()) seen += p->ViewValue(tag::HNAME).size();
      seen += dm.ScanResultsLocked().size();
    }
    EXPECT_LE(dm.DoneQueueSize(), CDataManager::kDoneQueueBound);
    // Every fiftieth round the waiting packets are dropped, the same way a reconnection drops
    // them.
    if (round % 50 == 0) dm.ClearRecvQueue();
  }
  socket.join();
  (void)seen;  // the reads race the worker; what they return is not the point
  // However many codes the recent list saw, it never grows beyond its cap.
  EXPECT_LE(dm.RecentStocks().size(), CDataManager::kMaxRecentStocks);

  // What reached the dispatcher during the race was pushed, whole, once
  // each and in the order pushed; every stock code it carried as 3002 is in
  // the master.
  std::set<std::u16string> mastered;
  {
    std::lock_guard lock(log->mutex);
    // Sequence numbers must rise strictly: a repeat or a step back fails the test at once.
    int last = -1;
    for (const std::u16string& text : log->texts) {
      const Packet p{std::u16string_view(text)};
      const int seq = p.GetIntValue(u"SEQ", -1);
      ASSERT_GT(seq, last) << "dispatched twice or out of order";
      ASSERT_LT(seq, kPackets);
      last = seq;
      EXPECT_EQ(p.GetValue(tag::MEMO), u"m" + p.GetValue(tag::SHCODE)) << "a packet arrived damaged";
      if (p.Gbn() == 3002) mastered.insert(p.GetValue(tag::SHCODE));
    }
  }
  {
    CMyLock lock(dm.DispatchMutex());
    // Every code that was dispatched as a 3002 must still be in the master, whatever switches and
    // clears happened.
    for (const auto& code : mastered) EXPECT_NE(dm.FindMasterEntryLocked(code), nullptr);
  }

  // Once the UI lets the queue be, everything pushed is dispatched: every
  // code ends up in the master under its newest name, once in the name
  // list, and the newest business date holds.
  const std::size_t before = log->Count();
  for (int i = 0; i < kCodes; ++i) {
    const std::u16string n = IntToText(i);
    // Every code gets a 3002 here with the new name "최종" plus the code, so each of the 400 codes
    // is inserted or renamed.
    dm.PushReceived(Make(3002, u"<SHCODE>" + n + u"</SHCODE><HNAME>최종" + n + u"</HNAME>"));
  }
  dm.PushReceived(Make(3012, u"<DT>20240109</DT>"));
  // 400 stock packets plus one date packet, with nothing dropped now that the UI thread no longer
  // clears or switches.
  ASSERT_TRUE(Eventually([&] { return log->Count() == before + kCodes + 1; })) << "the worker stopped dispatching";
  EXPECT_EQ(dm.GetBusinessDate(), 20240109);
  CMyLock lock(dm.DispatchMutex());
  // Four hundred in the master and four hundred in the name list: renaming a code never adds it to
  // the list a second time.
  EXPECT_EQ(dm.StockMasterLocked().size(), static_cast<std::size_t>(kCodes));
  EXPECT_EQ(dm.StockNamesLocked().size(), static_cast<std::size_t>(kCodes));
  for (int i = 0; i < kCodes; ++i) {
    const Packet* entry = dm.FindMasterEntryLocked(IntToText(i));
    ASSERT_NE(entry, nullptr) << i;
    EXPECT_EQ(entry->GetValue(tag::HNAME), u"최종" + IntToText(i));
  }
}

}  // namespace
}  // namespace yul
