#include "session/done_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/text_number.h"
#include "session/receive_budget.h"

namespace yul {
namespace {

std::unique_ptr<Packet> Numbered(int i, std::size_t pad) {
  return std::make_unique<Packet>(u"<PKT><GBN>" + IntToText(i) + u"</GBN><D>" + std::u16string(pad, u'x') +
                                  u"</D></PKT>");
}

// The worker parks a run at a time: the same packets, in the same order,
// stay as when they are parked one by one, under either limit.
TEST(DoneQueue, ParkingARunKeepsWhatParkingOneByOneKeeps) {
  const std::size_t one = ReceiveBudget::BytesOf(*Numbered(10, 100));
  struct Case {
    std::size_t maxPackets;
    std::size_t maxBytes;
    int parked;
    int runs;
    std::size_t kept;
  } cases[] = {{5, 1u << 20, 3, 1, 3}, {5, 1u << 20, 12, 1, 5}, {5, 1u << 20, 12, 4, 5}, {100, one * 4 + 1, 9, 2, 4}};
  for (const Case& c : cases) {
    DoneQueue single(c.maxPackets, c.maxBytes);
    DoneQueue run(c.maxPackets, c.maxBytes);
    std::vector<std::unique_ptr<Packet>> batch;
    for (int i = 0; i < c.parked; ++i) {
      single.Park(Numbered(10 + i, 100), nullptr);
      batch.push_back(Numbered(10 + i, 100));
      if (i % c.runs == c.runs - 1 || i == c.parked - 1) {
        batch.push_back(nullptr);  // a hole is skipped
        run.ParkAll(batch, nullptr);
        EXPECT_TRUE(batch.empty());
      }
    }
    EXPECT_EQ(single.Size(), c.kept);
    EXPECT_EQ(run.Size(), single.Size());
    EXPECT_EQ(run.Bytes(), single.Bytes());
    const auto a = single.Drain();
    const auto b = run.Drain();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->Gbn(), b[i]->Gbn());
  }
}

}  // namespace
}  // namespace yul
