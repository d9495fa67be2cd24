#include "platform/ui/wx_event_loop.h"

#include "platform/core/repaint_request.h"
#include "platform/core/tcp_socket.h"
#include "session/receive_budget.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <glib.h>

#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "ui_support/pump.h"
#include "support/notice_merge_cases.h"
#include "support/thread_cpu_clock.h"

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

// Posting order on every path at once: drains cut by their time budget (a
// flood of 300 us handlers), drains given by the guard and between the ticks
// of a busy timer, drains inside a modal loop two deep, handlers that post
// again, a window unregistered in the middle of a drain and a thread posting
// meanwhile. Every post is numbered in the order Post was called; what is
// delivered arrives in that order, and nothing arrives for the gone window.
TEST_F(WxEventLoopTest, PostingOrderHoldsOnEveryPath) {
  using Clock = std::chrono::steady_clock;
  std::mutex numbering;
  std::uintptr_t lastNumber = 0;
  // Numbered and posted under one lock, so the numbers give the posting order.
  auto post = [&](WindowHandle h, std::uint32_t code) {
    std::lock_guard lock(numbering);
    loop.Post(h, WindowMessage(code, ++lastNumber));
  };
  auto task = [&](std::vector<std::uintptr_t>& into) {
    std::lock_guard lock(numbering);
    const std::uintptr_t n = ++lastNumber;
    loop.RunOnLoop([&into, n] { into.push_back(n); });
  };
  auto spin = [](Clock::duration d) {
    const auto end = Clock::now() + d;
    while (Clock::now() < end) {
    }
  };
  std::vector<std::uintptr_t> delivered;
  Recorder gone, busy;
  const WindowHandle goneHandle = loop.Register(&gone);
  const WindowHandle busyHandle = loop.Register(&busy);
  bool goneUnregistered = false;
  int afterUnregister = 0, depth = 0, deepest = 0;
  std::atomic<bool> stop{false};
  gone.onMessage = [&](WindowMessage& m) {
    afterUnregister += goneUnregistered;
    delivered.push_back(m.wParam);
  };
  busy.onTimer = [&](std::uint32_t) { spin(6ms); };
  const auto start = Clock::now();
  target.onMessage = [&](WindowMessage& m) {
    delivered.push_back(m.wParam);
    spin(300us);
    if (m.wParam % 7 == 0 && !stop) post(handle, 2);  // a handler that posts again
    if (m.code == 3 && depth < 2) {
      // A message box, and inside it another.
      ++depth;
      deepest = std::max(deepest, depth);
      wxGUIEventLoop modal;
      wxTimer end;
      const auto until = Clock::now() + 40ms;
      end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (Clock::now() >= until && modal.IsRunning()) modal.Exit();  // the inner one ends first
      });
      end.Start(2);
      modal.Run();
      --depth;
    }
    if (!goneUnregistered && Clock::now() - start > 250ms) {
      loop.Unregister(goneHandle);  // its messages still queued are dropped
      goneUnregistered = true;
    }
  };
  std::thread producer([&] {
    for (int i = 0; !stop; ++i) {
      post(i % 5 == 0 ? goneHandle : handle, (i == 101 || i == 102) ? 3 : 1);
      if (i % 11 == 0) task(delivered);
      if (i % 4 == 0) std::this_thread::sleep_for(1ms);
    }
  });
  loop.SetTimer(busyHandle, 1, 5ms);
  while (Clock::now() - start < 500ms) g_main_context_iteration(nullptr, TRUE);
  stop = true;
  producer.join();
  loop.KillTimer(busyHandle, 1);
  ASSERT_TRUE(loop.Post(handle, WindowMessage(99, ~std::uintptr_t{0})));
  ASSERT_TRUE(test::PumpUntil([&] { return !delivered.empty() && delivered.back() == ~std::uintptr_t{0}; }, 20s))
      << delivered.size() << " last " << (delivered.empty() ? 0 : delivered.back()) << " depth " << depth;
  EXPECT_TRUE(std::is_sorted(delivered.begin(), delivered.end()));
  EXPECT_EQ(std::adjacent_find(delivered.begin(), delivered.end()), delivered.end());
  EXPECT_TRUE(goneUnregistered);
  EXPECT_EQ(afterUnregister, 0);
  EXPECT_EQ(deepest, 2);
  loop.Unregister(busyHandle);
}

// The client end of a local connection, read as the program's socket reads:
// after each read it asks the receive budget, pauses above the high-water
// mark and reads again once the budget says the bytes have fallen.
class BudgetedReader : public TcpSocket::Events, public ReceiveBudget::IListener {
 public:
  BudgetedReader(IEventLoop& loop, ReceiveBudget& budget) : loop_(loop), budget_(budget), socket_(loop, *this) {
    budget_.SetListener(this);
  }
  ~BudgetedReader() override { budget_.RemoveListener(this); }

  // Connects to a listening socket of its own on 127.0.0.1; returns the
  // server's end of the connection, or -1.
  int Connect() {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(server, 1) != 0 ||
        ::getsockname(server, reinterpret_cast<sockaddr*>(&a), &len) != 0 ||
        !socket_.Connect("127.0.0.1", ntohs(a.sin_port))) {
      ::close(server);
      return -1;
    }
    pollfd p{server, POLLIN, 0};
    const int peer = ::poll(&p, 1, 10000) == 1 ? ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC) : -1;
    ::close(server);
    return peer;
  }

  void OnConnect(int error) override { connected = error == 0; }
  void OnReceive() override {
    char chunk[256];
    const long n = socket_.Receive(chunk, sizeof chunk);
    if (n > 0) received.append(chunk, static_cast<std::size_t>(n));
    if (!socket_.IsReadingPaused() && budget_.HoldBack()) socket_.PauseReading(true);
  }
  void OnClose(int) override { connected = false; }
  void OnBelowLowWater() override {
    loop_.RunOnLoop([this] { socket_.PauseReading(false); });
  }
  bool IsPaused() const { return socket_.IsReadingPaused(); }

  bool connected = false;
  std::string received;

 private:
  IEventLoop& loop_;
  ReceiveBudget& budget_;
  TcpSocket socket_;
};

// A handler that opens a modal loop while more messages wait behind it: they
// are delivered inside the modal loop, in order, with no new post to wake
// it. Among them a charged message, which the receive budget keeps counted
// until it is handled: the socket that paused for it reads again before the
// modal loop ends.
TEST_F(WxEventLoopTest, MessagesWaitingBehindAModalLoopAreDeliveredInsideIt) {
  ReceiveBudget budget(1000, 500);
  BudgetedReader reader(loop, budget);
  const int peer = reader.Connect();
  ASSERT_GE(peer, 0);
  ASSERT_TRUE(test::PumpUntil([&] { return reader.connected; }));

  WindowMessage charged(2);
  budget.ChargeMessage(charged, 2000);
  ASSERT_EQ(write(peer, "A", 1), 1);
  ASSERT_TRUE(test::PumpUntil([&] { return reader.received == "A"; }));
  ASSERT_TRUE(reader.IsPaused()) << "the charged message holds the socket back";
  ASSERT_EQ(write(peer, "B", 1), 1);

  std::vector<std::uint32_t> codesInModal;
  std::string receivedInModal;
  std::size_t bytesInModal = 0;
  bool modalEnded = false;
  target.onMessage = [&](WindowMessage& m) {
    if (m.code != 1) return;
    wxGUIEventLoop modal;
    wxTimer watch;
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (reader.received == "AB" || std::chrono::steady_clock::now() > deadline) modal.Exit();
    });
    watch.Start(5);
    modal.Run();
    codesInModal = target.codes;
    receivedInModal = reader.received;
    bytesInModal = budget.Bytes();
    modalEnded = true;
  };
  ASSERT_TRUE(loop.Post(handle, WindowMessage(1)));
  ASSERT_TRUE(loop.Post(handle, std::move(charged)));
  ASSERT_TRUE(loop.Post(handle, WindowMessage(3)));
  ASSERT_TRUE(test::PumpUntil([&] { return modalEnded && target.codes.size() == 3; }));
  EXPECT_EQ(codesInModal, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_LT(bytesInModal, budget.HighWater());
  EXPECT_EQ(receivedInModal, "AB") << "the socket was not read while the modal loop was open";
  close(peer);
}

// What a message holds is let go once its handler has run, or with the
// message when the post is refused, its window goes or the loop goes.
TEST_F(WxEventLoopTest, AHoldLastsUntilTheHandlerHasRunOrTheMessageIsDropped) {
  struct CountedHold final : MessageHold {
    explicit CountedHold(std::atomic<int>& released) : released(released) {}
    ~CountedHold() override { ++released; }
    std::atomic<int>& released;
  };
  std::atomic<int> released{0};
  auto held = [&released] {
    WindowMessage m(7);
    m.Hold(std::make_unique<CountedHold>(released));
    return m;
  };
  bool heldInHandler = false;
  int releasedInHandler = -1;
  target.onMessage = [&](WindowMessage& m) {
    heldInHandler = m.IsHeld();
    releasedInHandler = released.load();
  };
  ASSERT_TRUE(loop.Post(handle, held()));
  EXPECT_EQ(released, 0);
  ASSERT_TRUE(test::PumpUntil([&] { return released == 1; }));
  EXPECT_TRUE(heldInHandler);
  EXPECT_EQ(releasedInHandler, 0) << "released before its handler ran";

  EXPECT_FALSE(loop.Post(handle + 100, held()));
  EXPECT_EQ(released, 2);
  ASSERT_TRUE(loop.Post(handle, held()));
  loop.Unregister(handle);
  EXPECT_EQ(released, 3);
  {
    WxEventLoop other;
    Recorder t2;
    ASSERT_TRUE(other.Post(other.Register(&t2), held()));
  }
  EXPECT_EQ(released, 4);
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

// The merge orders of NoticeMergeCases, in this loop.
TEST_F(WxEventLoopTest, AMergedNoticeNeverOvertakesALaterMessageForItsWindow) {
  for (const test::NoticeMergeCase& c : test::NoticeMergeCases()) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> handled;
    Recorder windows[2];
    WindowHandle handles[2];
    for (int w = 0; w < 2; ++w) {
      windows[w].onMessage = [&, w](WindowMessage& m) {
        handled.push_back(std::to_string(w) + ":" + std::to_string(m.code));
        if (c.repostWhileHandling && m.code == 6) {
          EXPECT_TRUE(loop.Post(handles[w], WindowMessage(5, 1).Coalesced()));
        }
      };
      handles[w] = loop.Register(&windows[w]);
    }
    for (const test::NoticeMergeStep& s : c.posts) {
      WindowMessage m(s.code, 1);
      ASSERT_TRUE(loop.Post(handles[s.window], s.notice ? std::move(m).Coalesced() : std::move(m)));
    }
    // Delivered in order: once the last post is in, so is all before it.
    ASSERT_TRUE(loop.Post(handle, WindowMessage(99)));
    ASSERT_TRUE(test::PumpUntil([&] { return !target.codes.empty(); }));
    test::PumpFor(20ms);  // and a notice queued again by a handler
    target.codes.clear();
    EXPECT_EQ(handled, c.handled);
    for (WindowHandle h : handles) loop.Unregister(h);
  }
}

// A timer whose tick outlasts its period is due again as soon as it ends,
// and GLib serves only the most urgent of what is ready. Posts from another
// thread and a socket that stays readable are still each served within the
// bound, and a timer that leaves room is served as before.
TEST_F(FdWatchTest, ABusyTimerStarvesNeitherThePostsNorTheSocket) {
  // The loop keeps each wait within about 50 ms; twice that here. Waits and
  // the timer's share are counted in the UI thread's own processor time,
  // which a loaded machine's scheduling does not stretch.
  constexpr auto kBound = 100ms;
  constexpr auto kRun = 2s;
  struct Case {
    const char* name;
    std::chrono::milliseconds period;
    std::chrono::milliseconds tick;
  };
  const Case cases[] = {
      {"10 ms period, 11 ms tick", 10ms, 11ms},
      {"5 ms period, 6 ms tick", 5ms, 6ms},
      {"control: 10 ms period, 4 ms tick", 10ms, 4ms},
  };
  using Clock = std::chrono::steady_clock;
  using Tick = std::chrono::nanoseconds;  // the UI thread's processor time
  const test::ThreadCpuClock ui;          // made on the UI thread
  ASSERT_EQ(write(fds[1], "x", 1), 1);  // never read: readable for good
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder busy, posts;
    const WindowHandle timerWindow = loop.Register(&busy);
    const WindowHandle postWindow = loop.Register(&posts);
    int ticks = 0;
    busy.onTimer = [&](std::uint32_t) {
      ++ticks;
      const auto end = Clock::now() + c.tick;
      while (Clock::now() < end) {
      }
    };
    Tick longestPostWait{};
    posts.onMessage = [&](WindowMessage& m) { longestPostWait = std::max(longestPostWait, ui.Now() - Tick(m.lParam)); };
    int reads = 0;
    Tick lastRead = ui.Now();
    Tick longestReadGap{};
    const auto watch = loop.WatchFd(fds[0], FdEvents::kRead, [&](bool r, bool, bool) {
      if (!r) return;
      ++reads;
      longestReadGap = std::max(longestReadGap, ui.Now() - lastRead);
      lastRead = ui.Now();
    });

    std::atomic<bool> stop{false};
    std::atomic<std::size_t> posted{0};
    std::thread producer([&] {
      while (!stop) {
        ASSERT_TRUE(loop.Post(postWindow, WindowMessage(1, 0, static_cast<std::intptr_t>(ui.Now().count()))));
        ++posted;
        std::this_thread::sleep_for(20ms);
      }
    });
    loop.SetTimer(timerWindow, 1, c.period);
    // One GLib iteration at a time, as the toolkit's own loop runs them.
    const auto start = Clock::now();
    const Tick cpuStart = ui.Now();
    lastRead = cpuStart;
    while (Clock::now() - start < kRun) g_main_context_iteration(nullptr, TRUE);
    stop = true;
    producer.join();
    const int readsInRun = reads;
    const int ticksInRun = ticks;
    const Tick cpuRun = ui.Now() - cpuStart;
    const Tick readGap = std::max(longestReadGap, ui.Now() - lastRead);
    loop.KillTimer(timerWindow, 1);
    loop.UnwatchFd(watch);
    ASSERT_TRUE(test::PumpUntil([&] { return posts.codes.size() == posted; }));

    // Those still waiting when the run ended count too, handled just after.
    EXPECT_LE(longestPostWait, kBound) << "posts waited for the timer";
    EXPECT_GT(readsInRun, 0) << "the socket was never read";
    EXPECT_LE(readGap, kBound) << "the socket waited for the timer";
    // The timer keeps most of its turns in the time the UI thread ran.
    EXPECT_GE(ticksInRun, cpuRun / std::max(c.period, c.tick) / 2)
        << "in " << std::chrono::duration_cast<std::chrono::milliseconds>(cpuRun).count() << " ms of the UI thread";
    loop.Unregister(timerWindow);
    loop.Unregister(postWindow);
  }
}

// A peer that keeps the socket readable: the UI thread still handles every
// posted message that was waiting before it reads again, and it still
// paints.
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
  Recorder waiting;
  const WindowHandle h = loop.Register(&waiting);
  int readinessWhileWaiting = 0;
  waiting.onMessage = [&](WindowMessage&) { readinessWhileWaiting += readiness; };
  const int paintsBefore = paints;
  frame.Refresh();
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(loop.Post(h, WindowMessage(1, i)));
  // wx's own pump would run for as long as the socket is readable: one
  // GLib iteration at a time instead.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while ((waiting.codes.size() < 200 || paints == paintsBefore || readiness == 0) &&
         std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, FALSE);
  }
  EXPECT_EQ(waiting.codes.size(), 200u);
  EXPECT_EQ(readinessWhileWaiting, 0) << "the socket was read while messages waited";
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
