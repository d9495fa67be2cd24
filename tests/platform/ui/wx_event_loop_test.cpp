#include "platform/ui/wx_event_loop.h"

#include "platform/core/repaint_request.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include <glib.h>

#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

// A payload that counts its own destruction.
struct Counted {
  explicit Counted(std::atomic<int>& d) : destroyed(d) {}
  ~Counted() { ++destroyed; }
  std::atomic<int>& destroyed;
};

class Recorder : public IMessageTarget {
 public:
  void OnMessage(WindowMessage& m) override {
    codes.push_back(m.code);
    params.push_back(m.wParam);
    onUiThread = onUiThread && wxThread::IsMain();
    if (onMessage) onMessage(m);
  }
  void OnTimer(std::uint32_t id) override {
    timers.push_back(id);
    if (onTimer) onTimer(id);
  }
  std::vector<std::uint32_t> codes;
  std::vector<std::uintptr_t> params;
  std::vector<std::uint32_t> timers;
  bool onUiThread = true;
  std::function<void(WindowMessage&)> onMessage;
  std::function<void(std::uint32_t)> onTimer;
};

class WxEventLoopTest : public ::testing::Test {
 protected:
  WxEventLoop loop;
  Recorder target;
  WindowHandle handle = loop.Register(&target);
};

TEST_F(WxEventLoopTest, PostsFromManyThreadsArriveInOrderOnTheUiThread) {
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) ASSERT_TRUE(loop.Post(handle, WindowMessage(100 + t, i)));
    });
  }
  for (auto& p : producers) p.join();
  ASSERT_TRUE(test::PumpUntil([&] { return target.codes.size() == kThreads * kEach; }));
  std::vector<std::uintptr_t> next(kThreads, 0);
  for (std::size_t i = 0; i < target.codes.size(); ++i) {
    const int t = static_cast<int>(target.codes[i]) - 100;
    EXPECT_EQ(target.params[i], next[t]++) << "thread " << t;
  }
  EXPECT_TRUE(target.onUiThread);
}

TEST_F(WxEventLoopTest, ABurstOfPostsWakesTheUiThreadOnce) {
  const auto before = loop.WakeCount();
  std::thread producer([&] {
    for (int i = 0; i < 1000; ++i) loop.Post(handle, WindowMessage(1, i));
  });
  producer.join();
  EXPECT_EQ(loop.WakeCount(), before + 1);
  ASSERT_TRUE(test::PumpUntil([&] { return target.codes.size() == 1000; }));
}

TEST_F(WxEventLoopTest, PayloadOfAMessageToAGoneWindowIsFreedOnce) {
  std::atomic<int> destroyed{0};
  loop.Unregister(handle);
  EXPECT_FALSE(loop.Post(handle, WindowMessage(7).With(std::make_unique<Counted>(destroyed))));
  EXPECT_EQ(destroyed, 1);
  EXPECT_FALSE(loop.Post(kNoWindow, WindowMessage(7)));
}

TEST_F(WxEventLoopTest, UnregisterDropsQueuedMessagesAndFreesTheirPayloads) {
  std::atomic<int> destroyed{0};
  Recorder other;
  const WindowHandle otherHandle = loop.Register(&other);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(loop.Post(handle, WindowMessage(1).With(std::make_unique<Counted>(destroyed))));
    ASSERT_TRUE(loop.Post(otherHandle, WindowMessage(2)));
  }
  loop.Unregister(handle);
  EXPECT_EQ(destroyed, 3);
  ASSERT_TRUE(test::PumpUntil([&] { return other.codes.size() == 3; }));
  test::PumpFor(20ms);
  EXPECT_TRUE(target.codes.empty());
  EXPECT_EQ(destroyed, 3);
}

TEST_F(WxEventLoopTest, ReceiverTakesThePayloadOrItIsFreedAfterDelivery) {
  std::atomic<int> destroyed{0};
  std::unique_ptr<Counted> kept;
  target.onMessage = [&](WindowMessage& m) {
    if (m.code == 1) kept = m.Take<Counted>();
  };
  loop.Post(handle, WindowMessage(1).With(std::make_unique<Counted>(destroyed)));
  loop.Post(handle, WindowMessage(2).With(std::make_unique<Counted>(destroyed)));
  ASSERT_TRUE(test::PumpUntil([&] { return target.codes.size() == 2; }));
  EXPECT_EQ(destroyed, 1);
  ASSERT_NE(kept, nullptr);
  kept.reset();
  EXPECT_EQ(destroyed, 2);
}

TEST_F(WxEventLoopTest, TasksRunInOrderWithMessages) {
  std::vector<int> seen;
  target.onMessage = [&](WindowMessage& m) { seen.push_back(static_cast<int>(m.code)); };
  loop.Post(handle, WindowMessage(1));
  loop.RunOnLoop([&] { seen.push_back(2); });
  loop.Post(handle, WindowMessage(3));
  std::thread([&] { loop.RunOnLoop([&] { seen.push_back(4); }); }).join();
  ASSERT_TRUE(test::PumpUntil([&] { return seen.size() == 4; }));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

// A handler that runs a modal loop (a message box, a dialog) while messages
// wait: what it posts and what waited arrive in the order of posting.
TEST_F(WxEventLoopTest, OrderHoldsAcrossANestedLoop) {
  target.onMessage = [&](WindowMessage& m) {
    if (m.code != 1) return;
    loop.Post(handle, WindowMessage(9));
    wxGUIEventLoop nested;
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (target.codes.back() == 9 || target.codes.size() > 10) nested.Exit();
    });
    watchdog.Start(5);
    nested.Run();
  };
  for (std::uint32_t c = 1; c <= 3; ++c) loop.Post(handle, WindowMessage(c));
  ASSERT_TRUE(test::PumpUntil([&] { return target.codes.size() == 4; }));
  EXPECT_EQ(target.codes, (std::vector<std::uint32_t>{1, 2, 3, 9}));
}

TEST_F(WxEventLoopTest, TimerFiresUntilKilledAndReArmingReplacesIt) {
  loop.SetTimer(handle, 10003, 5ms);
  loop.SetTimer(handle, 10003, 5ms);  // the same timer again, not a second one
  loop.SetTimer(handle, 10004, 5ms);
  target.onTimer = [&](std::uint32_t id) {
    if (id == 10004) loop.KillTimer(handle, 10004);  // from inside its own tick
  };
  ASSERT_TRUE(test::PumpUntil([&] { return std::count(target.timers.begin(), target.timers.end(), 10003u) >= 5; }));
  EXPECT_EQ(std::count(target.timers.begin(), target.timers.end(), 10004u), 1);
  loop.KillTimer(handle, 10003);
  const auto fired = target.timers.size();
  test::PumpFor(40ms);
  EXPECT_EQ(target.timers.size(), fired);
}

TEST_F(WxEventLoopTest, UnregisterStopsTheWindowsTimers) {
  loop.SetTimer(handle, 1, 2ms);
  ASSERT_TRUE(test::PumpUntil([&] { return !target.timers.empty(); }));
  loop.Unregister(handle);
  const auto fired = target.timers.size();
  test::PumpFor(30ms);
  EXPECT_EQ(target.timers.size(), fired);
  loop.SetTimer(handle, 2, 2ms);  // a gone window gets no timer
  test::PumpFor(20ms);
  EXPECT_EQ(target.timers.size(), fired);
}

// Workers asking for repaints: one message waits at a time, and the window
// paints on the UI thread.
TEST_F(WxEventLoopTest, RepaintRequestsFromWorkersAreCoalesced) {
  RepaintRequest repaint;
  int repaints = 0;
  target.onMessage = [&](WindowMessage& m) {
    if (repaint.Take(m)) ++repaints;
  };
  std::atomic<int> posted{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < 250; ++i) posted += repaint.Request(loop, handle);
    });
  for (auto& w : workers) w.join();
  EXPECT_EQ(posted, 1);
  ASSERT_TRUE(test::PumpUntil([&] { return repaints == 1; }));
  EXPECT_FALSE(repaint.IsPending());
  EXPECT_TRUE(repaint.Request(loop, handle));  // a later change asks again
  ASSERT_TRUE(test::PumpUntil([&] { return repaints == 2; }));
  loop.Unregister(handle);
  EXPECT_FALSE(repaint.Request(loop, handle));
  EXPECT_FALSE(repaint.IsPending());
  EXPECT_TRUE(target.onUiThread);
}

class FdWatchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(fds), 0); }
  void TearDown() override {
    close(fds[0]);
    close(fds[1]);
  }
  WxEventLoop loop;
  int fds[2] = {-1, -1};
};

TEST_F(FdWatchTest, ReadinessIsReportedOnTheUiThreadAndCanBeChanged) {
  int reads = 0, writes = 0;
  bool uiThread = true;
  const auto id = loop.WatchFd(fds[0], FdEvents::kRead, [&](bool r, bool w, bool) {
    uiThread = uiThread && wxThread::IsMain();
    if (r) {
      char c;
      ASSERT_EQ(read(fds[0], &c, 1), 1);
      ++reads;
    }
    if (w) ++writes;
  });
  test::PumpFor(10ms);
  EXPECT_EQ(reads, 0);
  std::thread([&] { ASSERT_EQ(write(fds[1], "x", 1), 1); }).join();
  ASSERT_TRUE(test::PumpUntil([&] { return reads == 1; }));

  // A writer asks for write readiness only while it has bytes to send.
  int writable = 0;
  IEventLoop::WatchId out = 0;
  out = loop.WatchFd(fds[1], FdEvents::kRead, [&](bool, bool w, bool) {
    if (!w) return;
    ++writable;
    loop.ModifyFd(out, FdEvents::kRead);
  });
  test::PumpFor(10ms);
  EXPECT_EQ(writable, 0);
  loop.ModifyFd(out, FdEvents::kWrite);
  ASSERT_TRUE(test::PumpUntil([&] { return writable > 0; }));
  test::PumpFor(10ms);
  EXPECT_EQ(writable, 1);
  loop.UnwatchFd(out);
  loop.UnwatchFd(id);
  EXPECT_TRUE(uiThread);
  EXPECT_EQ(writes, 0);
}

TEST_F(FdWatchTest, ACallbackMayUnwatchItself) {
  int calls = 0;
  IEventLoop::WatchId id = 0;
  id = loop.WatchFd(fds[0], FdEvents::kRead, [&](bool, bool, bool) {
    ++calls;
    loop.UnwatchFd(id);
  });
  ASSERT_EQ(write(fds[1], "xy", 2), 2);
  ASSERT_TRUE(test::PumpUntil([&] { return calls == 1; }));
  test::PumpFor(20ms);
  EXPECT_EQ(calls, 1);
}

// A notice that only says "look again" waits once; after it is taken for its
// handler, the next one is queued again.
TEST_F(WxEventLoopTest, ACoalescedNoticeWaitsOnceAndIsPostedAgainOnceTaken) {
  int handled = 0;
  target.onMessage = [&](WindowMessage&) {
    if (++handled == 1) {
      EXPECT_TRUE(loop.Post(handle, WindowMessage(5, 1).Coalesced()));
    }
  };
  std::thread producer([&] {
    for (int i = 0; i < 500; ++i) EXPECT_TRUE(loop.Post(handle, WindowMessage(5, 1).Coalesced()));
  });
  producer.join();
  ASSERT_TRUE(test::PumpUntil([&] { return handled == 2; }));
  test::PumpFor(20ms);
  EXPECT_EQ(handled, 2);
}

// A peer that keeps the socket readable: the UI thread still handles every
// posted message before it reads again, and it still paints.
TEST_F(FdWatchTest, PostedMessagesAndPaintingComeBeforeAReadableSocket) {
  wxFrame frame(nullptr, wxID_ANY, "paint", wxPoint(40, 40), wxSize(200, 150));
  int paints = 0;
  frame.Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
    wxPaintDC dc(&frame);
    ++paints;
  });
  frame.Show();
  ASSERT_TRUE(test::PumpUntil([&] { return frame.IsShownOnScreen() && paints > 0; }));

  ASSERT_EQ(write(fds[1], "x", 1), 1);  // never read: readable for good
  int readiness = 0;
  const auto watch = loop.WatchFd(fds[0], FdEvents::kRead, [&](bool r, bool, bool) { readiness += r; });
  Recorder chain;
  const WindowHandle h = loop.Register(&chain);
  int readinessDuringChain = 0;
  chain.onMessage = [&](WindowMessage& m) {
    readinessDuringChain += readiness;
    if (m.wParam < 199) loop.Post(h, WindowMessage(1, m.wParam + 1));
  };
  const int paintsBefore = paints;
  frame.Refresh();
  ASSERT_TRUE(loop.Post(h, WindowMessage(1, 0)));
  // wx's own pump would run for as long as the socket is readable: one
  // GLib iteration at a time instead.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while ((chain.codes.size() < 200 || paints == paintsBefore || readiness == 0) &&
         std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, FALSE);
  }
  EXPECT_EQ(chain.codes.size(), 200u);
  EXPECT_EQ(readinessDuringChain, 0) << "the socket was read while messages waited";
  EXPECT_GT(paints, paintsBefore) << "the readable socket starved the painting";
  EXPECT_GT(readiness, 0);
  loop.UnwatchFd(watch);
  loop.Unregister(h);
}

TEST_F(FdWatchTest, AClosedPeerIsReportedAsAnError) {
  bool error = false;
  IEventLoop::WatchId id = 0;
  id = loop.WatchFd(fds[0], FdEvents::kRead, [&](bool, bool, bool e) {
    error = error || e;
    if (e) loop.UnwatchFd(id);  // as a socket does when it closes
  });
  close(fds[1]);
  fds[1] = -1;
  ASSERT_TRUE(test::PumpUntil([&] { return error; }));
}

}  // namespace
}  // namespace yul
