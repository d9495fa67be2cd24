#include "session/receive_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace yul {
namespace {

struct CountingListener : ReceiveBudget::IListener {
  void OnBelowLowWater() override { ++calls; }
  std::atomic<int> calls{0};
};

TEST(ReceiveBudget, HoldsBackAboveHighWaterUntilTheLowWaterMark) {
  ReceiveBudget budget(100, 50);
  CountingListener listener;
  budget.SetListener(&listener);
  budget.Charge(100);
  EXPECT_FALSE(budget.HoldBack()) << "at the mark is not above it";
  budget.Charge(20);
  EXPECT_TRUE(budget.HoldBack());
  budget.Release(60);
  EXPECT_EQ(listener.calls, 0) << "60 is still above the low-water mark";
  budget.Release(10);
  EXPECT_EQ(listener.calls, 1);
  budget.Release(50);
  EXPECT_EQ(listener.calls, 1) << "one call per hold-back";
  EXPECT_EQ(budget.Bytes(), 0u);
  EXPECT_EQ(budget.Peak(), 120u);
  EXPECT_EQ(budget.HoldBacks(), 1u);
  // A listener that is no longer the current one cannot remove the current.
  CountingListener other;
  budget.SetListener(&other);
  budget.RemoveListener(&listener);
  budget.Charge(200);
  EXPECT_TRUE(budget.HoldBack());
  budget.Release(200);
  EXPECT_EQ(other.calls, 1);
  EXPECT_EQ(listener.calls, 1);
}

// A release racing the hold-back never leaves a hold-back without its end:
// once everything is released, every hold-back has been ended exactly once.
TEST(ReceiveBudgetThreads, EveryHoldBackEndsOnceWhateverTheRace) {
  ReceiveBudget budget(1000, 500);
  CountingListener listener;
  budget.SetListener(&listener);
  std::atomic<long> queued{0};
  std::atomic<bool> done{false};
  int holds = 0;
  std::thread worker([&] {
    while (!done || queued > 0) {
      if (queued.load() > 0) {
        --queued;
        budget.Release(10);
      } else {
        std::this_thread::yield();
      }
    }
  });
  for (int round = 0; round < 2000; ++round) {
    for (int i = 0; i < 120; ++i) {
      budget.Charge(10);
      ++queued;
    }
    if (budget.HoldBack()) {
      ++holds;
      // The socket reads nothing until the listener has been told.
      while (listener.calls < holds) std::this_thread::yield();
    }
  }
  done = true;
  worker.join();
  EXPECT_EQ(budget.Bytes(), 0u);
  EXPECT_EQ(listener.calls, holds);
}

}  // namespace
}  // namespace yul

namespace yul {
namespace {

// A posted message's charge goes where the message goes and ends with it,
// also after the budget itself is gone.
TEST(ReceiveBudget, AMessagesChargeTravelsWithItAndEndsWithIt) {
  auto budget = std::make_unique<ReceiveBudget>(1000, 500);
  CountingListener listener;
  budget->SetListener(&listener);
  std::optional<WindowMessage> queued;
  {
    WindowMessage m(1);
    budget->ChargeMessage(m, 900);
    EXPECT_TRUE(m.IsHeld());
    EXPECT_EQ(budget->Bytes(), ReceiveBudget::kMessageBytes + 900);
    queued.emplace(std::move(m));  // into a loop's queue: still one charge
    EXPECT_FALSE(m.IsHeld());
  }
  EXPECT_EQ(budget->Bytes(), ReceiveBudget::kMessageBytes + 900);
  EXPECT_TRUE(budget->HoldBack());
  queued.reset();  // handled
  EXPECT_EQ(budget->Bytes(), 0u);
  EXPECT_EQ(listener.calls, 1) << "the socket hears that it may read again";

  WindowMessage late(2);
  budget->ChargeMessage(late, 10);
  budget.reset();  // the data manager goes first; the message is freed later
}

}  // namespace
}  // namespace yul
