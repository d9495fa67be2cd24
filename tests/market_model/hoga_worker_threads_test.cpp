// The order-book worker against the other threads: readers of its quote and
// code while pushes flow, the replay selection's copies against the data
// manager's dispatcher, destruction with packets queued, and the receive
// budget that holds back a flood. Run under ThreadSanitizer too.
#include "market/model/hoga_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "market_model/hoga_worker_fixture.h"
#include "platform/core/text.h"
#include "session/packet_dispatcher_interface.h"
#include "session/window_messages.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

// A poster that keeps nothing: every message (and its payload) goes at once.
class CountingPoster final : public IMessagePoster {
 public:
  bool Post(WindowHandle, WindowMessage message) override {
    posts.fetch_add(1);
    if (message.HasPayload()) payloads.fetch_add(1);
    return true;
  }
  std::atomic<std::uint64_t> posts{0};
  std::atomic<std::uint64_t> payloads{0};
};

// Fails the whole program when `work` does not end in time: a deadlock
// cannot be joined.
void WithWatchdog(std::chrono::seconds limit, const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done.load()) {
      if (std::chrono::steady_clock::now() > until) {
        std::fprintf(stderr, "watchdog: the threads are stuck (a lock order fault)\n");
        std::abort();
      }
      std::this_thread::sleep_for(5ms);
    }
  });
  work();
  done.store(true);
  watchdog.join();
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit = 20s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class HogaWorkerThreadsTest : public HogaWorkerFixture {
 protected:
  void UseCountingPoster() {
    worker.reset();
    worker = std::make_unique<CHogaWorker>(*dm, counting, targets, kView);
    worker->SetTileWindow(kTile);
  }
  CountingPoster counting;
};

TEST_F(HogaWorkerThreadsTest, ReadersNeverSeeAHalfAppliedPush) {
  UseCountingPoster();
  constexpr int kPushes = 10000;
  constexpr std::int32_t kBase = 10000;
  AddMaster(u"000100", u"알파", 1, 0, kBase);
  worker->PushPacket(std::make_unique<Packet>(Snapshot({.code = u"000100"})));
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::atomic<std::uint64_t> copies{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const HogaQuoteCopy copy = worker->CopyQuote();
        // Every quote keeps price - change at the base price.
        if (!copy.code.empty() && copy.quote.price - copy.quote.change != kBase) torn.fetch_add(1);
        const std::u16string code = worker->GetCurrentCode();
        if (!code.empty() && code != u"000100") torn.fetch_add(1);
        copies.fetch_add(1);
      }
    });
  }
  for (int i = 0; i < kPushes; ++i) {
    const std::int32_t price = kBase + 50 * (i % 40) - 1000;
    worker->PushPacket(std::make_unique<Packet>(
        PricePush(u"000100", QuoteLine(u"000100", price, kBase, 93000 + i % 60), Num(price), Num(2 * price))));
    if (i % 16 == 0) worker->PushPacket(std::make_unique<Packet>(Push(u"HOGA", u"000100", SimpleBook(u"093001", 100 + i))));
  }
  EXPECT_TRUE(WaitFor([&] { return worker->Processed() == 1 + kPushes + (kPushes + 15) / 16; }));
  stop.store(true);
  for (auto& t : readers) t.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_GT(copies.load(), 0u);
  // Per price push: ticks, chart, top bar, tile (and the repaints).
  EXPECT_GE(counting.posts.load(), 4u * kPushes);
}

// The dispatcher holds the dispatch mutex and, in the allowed order, then
// reads the view's quote.
class ViewReadingDispatcher final : public IPacketDispatcher {
 public:
  explicit ViewReadingDispatcher(const CHogaWorker& worker) : worker_(worker) {}
  void Dispatch(Packet&) override {
    const HogaQuoteCopy copy = worker_.CopyQuote();
    if (!copy.code.empty()) seen.fetch_add(1);
    std::this_thread::yield();
  }
  std::atomic<int> seen{0};

 private:
  const CHogaWorker& worker_;
};

TEST_F(HogaWorkerThreadsTest, TheReplaySelectionTakesNoLockAgainstTheLockOrder) {
  UseCountingPoster();
  AddMaster(u"000100", u"알파");
  AddMaster(u"000200", u"베타");
  auto dispatcher = std::make_unique<ViewReadingDispatcher>(*worker);
  ViewReadingDispatcher* seen = dispatcher.get();
  dm->SetDispatcher(std::move(dispatcher));
  ASSERT_TRUE(dm->StartWorker());
  WithWatchdog(60s, [&] {
    std::atomic<bool> stop{false};
    std::atomic<int> selections{0};
    std::thread selector([&] {
      while (!stop.load()) {
        if (std::optional<WindowMessage> m = worker->MakePlayerSelection()) {
          const std::u16string name = m->Peek<Packet>()->GetValue(tag::HNAME);
          if (name == u"알파" || name == u"베타") selections.fetch_add(1);
        }
      }
    });
    for (int i = 0; i < 400; ++i) {
      const std::u16string code = i % 2 == 0 ? u"000100" : u"000200";
      worker->PushPacket(std::make_unique<Packet>(Snapshot({.code = code, .quote = QuoteLine(code, 10000)})));
      for (int k = 0; k < 5; ++k) dm->PushReceived(std::make_unique<Packet>(PricePushAt(10000 + k)));
    }
    EXPECT_TRUE(WaitFor([&] { return worker->Processed() == 400 && dm->ReceiveQueueSize() == 0; }));
    stop.store(true);
    selector.join();
    EXPECT_GT(selections.load(), 0);
  });
  dm->StopWorker();
  EXPECT_GT(seen->seen.load(), 0);
}

TEST_F(HogaWorkerThreadsTest, DestructionWithAThousandPacketsQueuedWaitsAndReturnsThemAll) {
  AddMaster(u"000100", u"알파");
  std::future<void> destroyed;
  {
    // The worker waits in the snapshot's master copy while the rest queues.
    CMyLock hold(dm->DispatchMutex());
    worker->PushPacket(std::make_unique<Packet>(Snapshot({.code = u"000100"})));
    for (int i = 0; i < 1000; ++i) {
      worker->PushPacket(std::make_unique<Packet>(i % 3 == 0   ? Push(u"HOGA", u"000100", SimpleBook(u"093001", 100 + i))
                                                  : i % 3 == 1 ? Push(u"HOGA", u"999999", SimpleBook(u"093001", 100 + i))
                                                               : Packet(8888)));
    }
    EXPECT_GT(dm->Budget().Bytes(), 0u);
    // The owner goes while the worker is inside a packet: it must wait.
    destroyed = std::async(std::launch::async, [&] { worker.reset(); });
    EXPECT_EQ(destroyed.wait_for(100ms), std::future_status::timeout);
  }
  WithWatchdog(30s, [&] { destroyed.get(); });
  // The snapshot was finished and every packet went back; once the
  // snapshot's messages are handled, none is charged.
  EXPECT_EQ(dm->Recycler().Kept(), 1001u);
  EXPECT_TRUE(recorder.Has(UM_QUOTE_CHANGED, kView, 0));
  EXPECT_GT(dm->Budget().Bytes(), 0u);
  recorder.Clear();
  EXPECT_EQ(dm->Budget().Bytes(), 0u);
}

TEST_F(HogaWorkerThreadsTest, AFloodOfOtherStocksBooksIsHeldBackAtTheBudget) {
  AddMaster(u"000100", u"알파");
  const std::string bytes = Utf16ToUtf8(Push(u"HOGA", u"777777", SimpleBook(u"093001", 12345)).GetText());
  std::size_t pushed = 0;
  std::size_t largest = 0;
  {
    // The worker is stuck inside a snapshot (waiting for the dispatch
    // mutex), as behind a long paint; the socket goes on reading until the
    // budget tells it to stop.
    CMyLock hold(dm->DispatchMutex());
    worker->PushPacket(std::make_unique<Packet>(Snapshot({.code = u"000100"})));
    while (!dm->Budget().HoldBack()) {
      std::unique_ptr<Packet> p = dm->Recycler().Make(bytes.c_str(), bytes.size() + 1);
      largest = std::max(largest, ReceiveBudget::BytesOf(*p));
      worker->PushPacket(std::move(p));
      ++pushed;
      ASSERT_LT(pushed, 10'000'000u) << "never held back";
    }
    EXPECT_LE(dm->Budget().Bytes(), dm->Budget().HighWater() + largest);
    EXPECT_GT(dm->Budget().Bytes(), dm->Budget().HighWater());
    EXPECT_GT(pushed, dm->Budget().HighWater() / (4 * largest));
  }
  // Once the worker runs again it drops the other stock's books, returns
  // them, and the budget empties.
  ASSERT_TRUE(WaitFor([&] { return worker->Processed() == pushed + 1; }, 120s));
  // No book push of another stock reached anyone.
  EXPECT_EQ(recorder.Count(UM_QUOTE_CHANGED), 1u);  // the snapshot's, to the top bar
  recorder.Clear();  // the windows are done with the snapshot's messages
  ASSERT_TRUE(WaitFor([&] { return dm->Budget().Bytes() == 0; }));
  EXPECT_LE(dm->Budget().Peak(), dm->Budget().HighWater() + largest + ReceiveBudget::BytesOf(Snapshot({.code = u"000100"})));
  worker->Stop();
  worker->Drain();
  EXPECT_EQ(dm->Recycler().Kept(), PacketRecycler::kBound);
}

}  // namespace
}  // namespace yul::test
