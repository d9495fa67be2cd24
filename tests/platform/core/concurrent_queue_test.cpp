/*
 * Tests ConcurrentQueue with move-only unique_ptr items, so every call that passes items in or out
 * must move ownership rather than copy. The single-thread tests check FIFO order and what each
 * call returns. The threaded tests check that a blocking Pop wakes on a push or on a stop request,
 * and that four producers feeding one consumer lose nothing and keep each producer's order.
 */
#include "platform/core/concurrent_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <numeric>
#include <thread>
#include <vector>

namespace yul {
namespace {

using Queue = ConcurrentQueue<std::unique_ptr<int>>;

// Dereferences every pointer so that whole results compare in one EXPECT_EQ; every item must be
// non-null.
std::vector<int> Values(const std::vector<std::unique_ptr<int>>& items) {
  std::vector<int> out;
  for (const auto& p : items) out.push_back(*p);
  return out;
}

TEST(ConcurrentQueue, KeepsOrderAndOwnership) {
  Queue q;
  EXPECT_FALSE(q.TryPop().has_value());
  for (int i = 0; i < 5; ++i) q.Push(std::make_unique<int>(i));
  EXPECT_EQ(q.Size(), 5u);
  auto first = q.TryPop();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(**first, 0);
  EXPECT_EQ(Values(q.Drain()), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(q.Empty());
}

TEST(ConcurrentQueue, DrainIntoAppendsInOrderToAnEmptyOrAFilledDeque) {
  Queue q;
  std::deque<std::unique_ptr<int>> out;
  for (int i = 0; i < 3; ++i) q.Push(std::make_unique<int>(i));
  q.DrainInto(out);  // into an empty deque: the two trade contents
  EXPECT_TRUE(q.Empty());
  for (int i = 3; i < 5; ++i) q.Push(std::make_unique<int>(i));
  q.DrainInto(out);  // behind what is there
  EXPECT_TRUE(q.Empty());
  q.Push(std::make_unique<int>(5));
  EXPECT_EQ(**q.TryPop(), 5);
  std::vector<int> values;
  for (const auto& p : out) values.push_back(*p);
  EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ConcurrentQueue, RemoveIfKeepsTheOthersInOrder) {
  Queue q;
  for (int i = 0; i < 10; ++i) q.Push(std::make_unique<int>(i));
  auto odd = q.RemoveIf([](const std::unique_ptr<int>& p) { return *p % 2 == 1; });
  EXPECT_EQ(Values(odd), (std::vector<int>{1, 3, 5, 7, 9}));
  EXPECT_EQ(Values(q.Drain()), (std::vector<int>{0, 2, 4, 6, 8}));
}

TEST(ConcurrentQueue, PushBoundedGivesBackTheOldest) {
  Queue q;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(q.PushBounded(std::make_unique<int>(i), 3).has_value());
  auto evicted = q.PushBounded(std::make_unique<int>(3), 3);
  ASSERT_TRUE(evicted.has_value());
  // The limit of 3 is already reached, so the fourth push hands back the front item, 0, and the
  // size stays 3.
  EXPECT_EQ(**evicted, 0);
  EXPECT_EQ(q.Size(), 3u);
  EXPECT_EQ(Values(q.Drain()), (std::vector<int>{1, 2, 3}));
}

TEST(ConcurrentQueue, BlockingPopWakesOnPushAndOnStop) {
  Queue q;
  std::jthread consumer([&](std::stop_token stop) {
    auto item = q.Pop(stop);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(**item, 42);
    // Nothing more comes: only the stop request ends this wait.
    EXPECT_FALSE(q.Pop(stop).has_value());
    EXPECT_FALSE(q.WaitForItem(stop));
  });
  q.Push(std::make_unique<int>(42));
  while (!q.Empty()) std::this_thread::yield();
  consumer.request_stop();
  consumer.join();
}

TEST(ConcurrentQueue, ProducersAndOneConsumerLoseNothing) {
  constexpr int kProducers = 4;
  constexpr int kEach = 5000;
  Queue q;
  std::vector<int> seen;
  std::vector<int> lastOfProducer(kProducers, -1);
  bool inOrder = true;
  std::jthread consumer([&](std::stop_token stop) {
    while (static_cast<int>(seen.size()) < kProducers * kEach) {
      auto item = q.Pop(stop);
      if (!item) return;
      const int v = **item;
      // Producer p pushes p*5000+i, so v/5000 gives the producer and v%5000 its sequence; for
      // example, 12345 is producer 2, item 2345.
      const int producer = v / kEach;
      if (v % kEach <= lastOfProducer[producer]) inOrder = false;
      lastOfProducer[producer] = v % kEach;
      seen.push_back(v);
    }
  });
  {
    // These jthreads join when the block ends, so all 20000 pushes are done before the consumer is
    // joined.
    std::vector<std::jthread> producers;
    for (int p = 0; p < kProducers; ++p)
      producers.emplace_back([&q, p] {
        for (int i = 0; i < kEach; ++i) q.Push(std::make_unique<int>(p * kEach + i));
      });
  }
  // The consumer returns by itself after 20000 items and no stop is requested, so a lost item
  // would hang here.
  consumer.join();
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kProducers * kEach));
  EXPECT_TRUE(inOrder) << "one producer's items came out of order";
  std::sort(seen.begin(), seen.end());
  std::vector<int> all(kProducers * kEach);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(seen, all);
}

}  // namespace
}  // namespace yul
