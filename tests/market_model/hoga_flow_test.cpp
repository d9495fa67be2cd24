// The order book behind a slow UI thread, over a real socket on the headless
// loop: what the socket reads stays charged to the receive budget until the
// windows have handled what was made of it, so the socket stops reading
// instead of the post queue growing, and nothing is lost or applied twice.
// Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "market/model/hoga_worker.h"
#include "market/model/quote_notice.h"
#include "market_model/hoga_worker_fixture.h"
#include "platform/core/headless_loop.h"
#include "session/hoga_view_link.h"
#include "session/kj_socket.h"
#include "session/window_messages.h"
#include "session/wire_test_support.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

// The socket's view of the order book: the worker itself.
class WorkerLink final : public IHogaViewLink {
 public:
  explicit WorkerLink(CHogaWorker& worker) : worker_(worker) {}
  void PushPacket(std::unique_ptr<Packet> packet) override { worker_.PushPacket(std::move(packet)); }
  std::u16string GetCurrentCode() const override { return worker_.GetCurrentCode(); }
  WindowHandle GetReplayWindow() const override { return worker_.GetReplayWindow(); }

 private:
  CHogaWorker& worker_;
};

// A window that takes its time over every message; the chart pane's also
// keeps the volume of every quote it is told of.
class SlowWindow final : public IMessageTarget {
 public:
  explicit SlowWindow(std::chrono::microseconds delay) : delay_(delay) {}
  void OnMessage(WindowMessage& m) override {
    ++handled;
    if (const QuoteNotice* notice = m.Peek<QuoteNotice>()) volumes.push_back(notice->quote.dayVolume);
    std::this_thread::sleep_for(delay_);
  }
  std::vector<std::int32_t> volumes;
  std::size_t handled = 0;

 private:
  const std::chrono::microseconds delay_;
};

// The price push of the stock with its own day volume.
Packet OwnPush(std::int32_t volume) {
  QuoteFields q;
  q.code = u"000100";
  q.price = 10000 + volume % 50;
  q.dayVolume = volume;
  return PricePush(u"000100", q.Line());
}

class HogaFlowTest : public ::testing::Test {
 protected:
  HogaFlowTest() : dm(dir.path()) {
    // Small marks, so that a few thousand pushes show the hold-back.
    dm.Budget().SetWaterMarks(kHigh, kHigh / 2);
    dm.StartWorker();  // no dispatcher: the data manager's copies are only parked
    targets.m_pTopBar = loop.Register(&topBar);
    targets.m_pChartView = loop.Register(&chart);
    targets.m_pRatioView = loop.Register(&ratio);
    worker = std::make_unique<CHogaWorker>(dm, loop, targets, loop.Register(&view));
    worker->SetTileWindow(loop.Register(&tile));
    link = std::make_unique<WorkerLink>(*worker);
    socket = std::make_unique<CKJSocket>(loop, dm, u"tester");
    socket->SetHogaView(link.get());
  }
  ~HogaFlowTest() override {
    socket.reset();
    worker.reset();
    dm.StopWorker();
  }

  static constexpr std::size_t kHigh = 64u << 10;

  ScratchFolder dir;
  CDataManager dm;
  HeadlessLoop loop;
  SlowWindow view{0us}, topBar{0us}, tile{0us}, ratio{0us}, chart{300us};
  HogaTargets targets;
  std::unique_ptr<CHogaWorker> worker;
  std::unique_ptr<WorkerLink> link;
  std::unique_ptr<CKJSocket> socket;
  Listener server;
};

TEST_F(HogaFlowTest, ASlowUiPausesTheSocketAndEveryPushIsAppliedOnceInOrder) {
  constexpr int kPushes = 3000;
  std::atomic<bool> sent{false};
  std::thread peer([&] {
    const int fd = server.Accept();
    ASSERT_GE(fd, 0);
    ReadUntilNul(fd);  // the opening packet
    SendAll(fd, Wire(Snapshot({.code = u"000100"}).GetText()));
    // Pushes for the stock once the book shows it, as fast as the socket
    // takes them.
    while (worker->GetCurrentCode() != u"000100") std::this_thread::sleep_for(1ms);
    std::string burst;
    for (int i = 1; i <= kPushes; ++i) burst += Wire(OwnPush(i).GetText());
    SendAll(fd, burst);
    sent = true;
    ReadUntilNul(fd);  // until the program closes
    ::close(fd);
  });
  ASSERT_EQ(socket->ConnectServer(u"127.0.0.1", server.port()), 0);
  const bool caughtUp = loop.RunUntil([&] { return chart.volumes.size() == kPushes; }, 180s);
  socket.reset();
  peer.join();
  ASSERT_TRUE(caughtUp) << chart.volumes.size() << " of " << kPushes;
  EXPECT_TRUE(sent.load());

  // Each push reached the chart pane once, in the order sent.
  for (int i = 0; i < kPushes; ++i) ASSERT_EQ(chart.volumes[static_cast<std::size_t>(i)], i + 1) << "at " << i;
  // The socket stopped reading while the chart pane fell behind, and what
  // was held stayed within a few times the mark (a queued packet becomes
  // its messages), far below the megabytes the pushes made.
  const ReceiveBudget& budget = dm.Budget();
  EXPECT_GT(budget.HoldBacks(), 0u) << "the socket never paused";
  EXPECT_LT(budget.Peak(), 8 * kHigh);
  // Every tick row and every notice was handled: nothing stays charged.
  ASSERT_TRUE(loop.RunUntil([&] { return budget.Bytes() == 0; }, 20s)) << budget.Bytes();
  EXPECT_GE(view.handled, static_cast<std::size_t>(kPushes));
  EXPECT_GE(topBar.handled, static_cast<std::size_t>(kPushes));
  EXPECT_GE(tile.handled, static_cast<std::size_t>(kPushes));
}

// Book pushes tell the ratio pane by one waiting notice at most, while the
// chart pane's price notices are never merged; and messages still queued
// for windows that go release their charges.
TEST_F(HogaFlowTest, TheRatioNoticeIsCoalescedAndAGoneWindowKeepsNoCharge) {
  worker->PushPacket(std::make_unique<Packet>(Snapshot({.code = u"000100"})));
  ASSERT_TRUE(loop.RunUntil([&] { return worker->Processed() == 1; }, 20s));
  loop.RunOnce(0ms);
  // The windows are not served while the worker handles 200 book pushes
  // and 100 price pushes.
  for (int i = 0; i < 200; ++i) worker->PushPacket(std::make_unique<Packet>(Push(u"HOGA", u"000100", SimpleBook(u"093001", 100 + i))));
  for (int i = 1; i <= 100; ++i) worker->PushPacket(std::make_unique<Packet>(OwnPush(i)));
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (worker->Processed() < 301 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  ASSERT_EQ(worker->Processed(), 301u);
  EXPECT_GT(dm.Budget().Bytes(), 100 * ReceiveBudget::kMessageBytes) << "the waiting messages are charged";

  // The chart pane goes with its notices queued; the rest are handled.
  loop.Unregister(targets.m_pChartView.load());
  ASSERT_TRUE(loop.RunUntil([&] { return dm.Budget().Bytes() == 0; }, 20s)) << dm.Budget().Bytes();
  EXPECT_EQ(ratio.handled, 1u) << "one notice for 200 book pushes";
  EXPECT_TRUE(chart.volumes.empty());
  EXPECT_GE(view.handled, 100u);
  // A later book push tells the ratio pane again.
  worker->PushPacket(std::make_unique<Packet>(Push(u"HOGA", u"000100", SimpleBook(u"093002", 7))));
  ASSERT_TRUE(loop.RunUntil([&] { return ratio.handled == 2; }, 20s));
}

}  // namespace
}  // namespace yul::test
