#include "platform/core/headless_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/notice_merge_cases.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
constexpr auto kLimit = 10s;  // only so that a broken loop fails instead of hanging

struct Counted {
  explicit Counted(std::atomic<int>* freed) : freed(freed) {}
  ~Counted() { ++*freed; }
  std::atomic<int>* freed;
};

class Recorder : public IMessageTarget {
 public:
  void OnMessage(WindowMessage& m) override {
    codes.push_back(static_cast<int>(m.code));
    if (onMessage) onMessage(m);
  }
  void OnTimer(std::uint32_t id) override {
    timers.push_back(id);
    if (onTimer) onTimer(id);
  }
  std::vector<int> codes;
  std::vector<std::uint32_t> timers;
  std::function<void(WindowMessage&)> onMessage;
  std::function<void(std::uint32_t)> onTimer;
};

TEST(HeadlessLoop, PostsFromOtherThreadsArriveInOrderWithTasks) {
  HeadlessLoop loop;
  Recorder r;
  const WindowHandle h = loop.Register(&r);
  std::thread producer([&] {
    for (int i = 1; i <= 500; ++i) {
      ASSERT_TRUE(loop.Post(h, WindowMessage(static_cast<std::uint32_t>(i))));
      if (i == 250) loop.RunOnLoop([&] { r.codes.push_back(-1); });
    }
  });
  EXPECT_TRUE(loop.RunUntil([&] { return r.codes.size() == 501; }, kLimit));
  producer.join();
  std::vector<int> want;
  for (int i = 1; i <= 500; ++i) {
    want.push_back(i);
    if (i == 250) want.push_back(-1);
  }
  EXPECT_EQ(r.codes, want);
}

TEST(HeadlessLoop, BurstOfPostsWakesOncePerBatch) {
  HeadlessLoop loop;
  Recorder r;
  const WindowHandle h = loop.Register(&r);
  for (int i = 0; i < 100; ++i) loop.Post(h, WindowMessage(7));
  EXPECT_EQ(loop.WakeCount(), 1u);
  // A drain ends after its time budget, so a slow machine may take the
  // batch in more than one turn.
  EXPECT_TRUE(loop.RunUntil([&] { return r.codes.size() == 100u; }, kLimit));
  EXPECT_EQ(r.codes.size(), 100u);
}

TEST(HeadlessLoop, PayloadOwnershipAcrossUnregister) {
  std::atomic<int> freed{0};
  HeadlessLoop loop;
  Recorder r;
  const WindowHandle h = loop.Register(&r);

  // To a handle that was never registered: refused, payload freed at once.
  EXPECT_FALSE(loop.Post(h + 100, WindowMessage(1).With(std::make_unique<Counted>(&freed))));
  EXPECT_EQ(freed, 1);

  // Queued, then the window goes: the queued payloads are freed, not delivered.
  EXPECT_TRUE(loop.Post(h, WindowMessage(2).With(std::make_unique<Counted>(&freed))));
  EXPECT_TRUE(loop.Post(h, WindowMessage(3).With(std::make_unique<Counted>(&freed))));
  loop.Unregister(h);
  EXPECT_EQ(freed, 3);
  EXPECT_FALSE(loop.Post(h, WindowMessage(4).With(std::make_unique<Counted>(&freed))));
  EXPECT_EQ(freed, 4);
  loop.RunOnce(0ms);
  EXPECT_TRUE(r.codes.empty());

  // The receiver takes the payload: freed once, by the receiver.
  Recorder taker;
  std::unique_ptr<Counted> got;
  taker.onMessage = [&](WindowMessage& m) { got = m.Take<Counted>(); };
  const WindowHandle t = loop.Register(&taker);
  loop.Post(t, WindowMessage(5).With(std::make_unique<Counted>(&freed)));
  loop.RunOnce(0ms);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(freed, 4);
  got.reset();
  EXPECT_EQ(freed, 5);
}

TEST(HeadlessLoop, HandlerThatUnregistersAnotherTargetDropsItsRestOfBatch) {
  HeadlessLoop loop;
  Recorder a, b;
  const WindowHandle ha = loop.Register(&a);
  const WindowHandle hb = loop.Register(&b);
  a.onMessage = [&](WindowMessage&) { loop.Unregister(hb); };
  loop.Post(ha, WindowMessage(1));
  loop.Post(hb, WindowMessage(2));
  loop.RunOnce(0ms);
  EXPECT_EQ(a.codes, std::vector<int>{1});
  EXPECT_TRUE(b.codes.empty());
}

TEST(HeadlessLoop, TimersRepeatUntilKilledAndStopWithTheirWindow) {
  HeadlessLoop loop;
  Recorder r;
  const WindowHandle h = loop.Register(&r);
  loop.SetTimer(h, 10, 1ms);
  loop.SetTimer(h, 11, 1ms);
  r.onTimer = [&](std::uint32_t id) {
    if (id == 10 && std::count(r.timers.begin(), r.timers.end(), 10u) == 3) loop.KillTimer(h, 10);
  };
  ASSERT_TRUE(loop.RunUntil([&] { return std::count(r.timers.begin(), r.timers.end(), 11u) >= 6; }, kLimit));
  EXPECT_EQ(std::count(r.timers.begin(), r.timers.end(), 10u), 3);
  loop.Unregister(h);
  const auto before = r.timers.size();
  loop.RunOnce(20ms);
  EXPECT_EQ(r.timers.size(), before);
  // A timer for a handle that is not registered never fires.
  loop.SetTimer(h, 12, 1ms);
  loop.RunOnce(20ms);
  EXPECT_EQ(r.timers.size(), before);
}

TEST(HeadlessLoop, FdWatchReportsReadinessAndAnUnwatchInsideATurnHolds) {
  HeadlessLoop loop;
  int p1[2], p2[2];
  ASSERT_EQ(::pipe(p1), 0);
  ASSERT_EQ(::pipe(p2), 0);
  int calls1 = 0, calls2 = 0;
  IEventLoop::WatchId w2 = 0;
  IEventLoop::WatchId w1 = loop.WatchFd(p1[0], FdEvents::kRead, [&](bool readable, bool, bool) {
    EXPECT_TRUE(readable);
    ++calls1;
    loop.UnwatchFd(w1);  // itself
    loop.UnwatchFd(w2);  // and the other one, ready in the same turn
  });
  w2 = loop.WatchFd(p2[0], FdEvents::kRead, [&](bool, bool, bool) { ++calls2; });
  ASSERT_EQ(::write(p1[1], "x", 1), 1);
  ASSERT_EQ(::write(p2[1], "y", 1), 1);
  loop.RunOnce(100ms);
  loop.RunOnce(0ms);
  EXPECT_EQ(calls1, 1);
  EXPECT_EQ(calls2, 0);

  // Write readiness, switched off by ModifyFd.
  int writes = 0;
  auto w3 = loop.WatchFd(p1[1], FdEvents::kWrite, [&](bool, bool writable, bool) { writes += writable; });
  loop.RunOnce(100ms);
  EXPECT_EQ(writes, 1);
  loop.ModifyFd(w3, FdEvents::kRead);
  loop.RunOnce(0ms);
  EXPECT_EQ(writes, 1);
  loop.UnwatchFd(w3);
  for (int fd : {p1[0], p1[1], p2[0], p2[1]}) ::close(fd);
}

// What a message holds is let go once its handler has run, or with the
// message when the post is refused or its window goes.
TEST(HeadlessLoop, AHoldLastsUntilTheHandlerHasRunOrTheMessageIsDropped) {
  struct CountedHold final : MessageHold {
    explicit CountedHold(std::atomic<int>* released) : released(released) {}
    ~CountedHold() override { ++*released; }
    std::atomic<int>* released;
  };
  auto held = [](std::atomic<int>* released) {
    WindowMessage m(7);
    m.Hold(std::make_unique<CountedHold>(released));
    return m;
  };
  HeadlessLoop loop;
  Recorder target;
  const WindowHandle h = loop.Register(&target);
  std::atomic<int> released{0};
  int releasedInHandler = -1;
  target.onMessage = [&](WindowMessage& m) {
    EXPECT_TRUE(m.IsHeld());
    releasedInHandler = released.load();
  };
  ASSERT_TRUE(loop.Post(h, held(&released)));
  EXPECT_EQ(released, 0);
  loop.RunOnce(0ms);
  EXPECT_EQ(releasedInHandler, 0) << "released before its handler ran";
  EXPECT_EQ(released, 1);

  // Refused: the window is not there.
  EXPECT_FALSE(loop.Post(h + 100, held(&released)));
  EXPECT_EQ(released, 2);
  // Queued when the window goes, or when the loop goes.
  ASSERT_TRUE(loop.Post(h, held(&released)));
  loop.Unregister(h);
  EXPECT_EQ(released, 3);
  {
    HeadlessLoop other;
    Recorder t2;
    ASSERT_TRUE(other.Post(other.Register(&t2), held(&released)));
  }
  EXPECT_EQ(released, 4);
}

// A coalesced notice waits once per window, code and parameters; once it has
// been taken for its handler, the next one is queued again.
TEST(HeadlessLoop, ACoalescedNoticeWaitsOnceAndIsPostedAgainOnceTaken) {
  HeadlessLoop loop;
  Recorder target, other;
  const WindowHandle h = loop.Register(&target);
  const WindowHandle h2 = loop.Register(&other);
  std::vector<std::uintptr_t> seen;
  target.onMessage = [&](WindowMessage& m) {
    seen.push_back(m.wParam);
    // Posted while its like is being handled: it must come again.
    if (seen.size() == 1) {
      EXPECT_TRUE(loop.Post(h, WindowMessage(5, 1).Coalesced()));
    }
  };
  for (int i = 0; i < 100; ++i) {
    EXPECT_TRUE(loop.Post(h, WindowMessage(5, 1).Coalesced()));
    EXPECT_TRUE(loop.Post(h, WindowMessage(5, 2).Coalesced()));
    EXPECT_TRUE(loop.Post(h2, WindowMessage(5, 1).Coalesced()));
  }
  ASSERT_TRUE(loop.Post(h, WindowMessage(6, 9)));  // plain posts are never merged
  ASSERT_TRUE(loop.Post(h, WindowMessage(6, 9)));
  ASSERT_TRUE(loop.RunUntil([&] { return seen.size() == 5; }, kLimit));
  loop.RunOnce(0ms);
  EXPECT_EQ(seen, (std::vector<std::uintptr_t>{1, 2, 9, 9, 1}));
  EXPECT_EQ(other.codes.size(), 1u);
}

// The merge orders of NoticeMergeCases, in this loop.
TEST(HeadlessLoop, AMergedNoticeNeverOvertakesALaterMessageForItsWindow) {
  for (const test::NoticeMergeCase& c : test::NoticeMergeCases()) {
    SCOPED_TRACE(c.name);
    HeadlessLoop loop;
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
    loop.RunOnce(0ms);
    loop.RunOnce(0ms);
    EXPECT_EQ(handled, c.handled);
  }
}

// A socket that stays readable is not read while the posted messages that
// were waiting before it wait: 200 of them are all handled first.
TEST(HeadlessLoop, PostedMessagesAreServedBeforeAReadableSocket) {
  HeadlessLoop loop;
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ASSERT_EQ(::write(p[1], "x", 1), 1);  // never read: readable for good
  int readiness = 0;
  const auto watch = loop.WatchFd(p[0], FdEvents::kRead, [&](bool readable, bool, bool) { readiness += readable; });
  Recorder target;
  const WindowHandle h = loop.Register(&target);
  int readinessWhileWaiting = 0;
  target.onMessage = [&](WindowMessage&) { readinessWhileWaiting += readiness; };
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(loop.Post(h, WindowMessage(1, i)));
  ASSERT_TRUE(loop.RunUntil([&] { return target.codes.size() == 200 && readiness > 0; }, kLimit));
  EXPECT_EQ(readinessWhileWaiting, 0);
  loop.UnwatchFd(watch);
  ::close(p[0]);
  ::close(p[1]);
}

// A turn takes only the posts that were waiting when it began: what their
// handlers post waits for the next turn, after the sockets and the timers,
// so a chain of posts that post again cannot keep a turn going. Counted by
// turn: no post is handled in the turn that made it.
TEST(HeadlessLoop, ATurnTakesOnlyThePostsThatWereWaitingWhenItBegan) {
  HeadlessLoop loop;
  Recorder target;
  const WindowHandle h = loop.Register(&target);
  int turn = 0, handled = 0, inTheirOwnTurn = 0;
  target.onMessage = [&](WindowMessage& m) {
    ++handled;
    inTheirOwnTurn += m.lParam == turn;
    if (handled < 300) loop.Post(h, WindowMessage(1, 0, turn));
  };
  for (int i = 0; i < 3; ++i) loop.Post(h, WindowMessage(1, 0, -1));
  const auto end = std::chrono::steady_clock::now() + kLimit;
  while (handled < 300 && std::chrono::steady_clock::now() < end) {
    ++turn;
    loop.RunOnce(0ms);
  }
  EXPECT_GE(handled, 300);
  EXPECT_EQ(inTheirOwnTurn, 0) << "a turn took posts made during it";
  EXPECT_GE(turn, 100);  // three chains, one post of each a turn
}

TEST(HeadlessLoop, QuitFromAnotherThreadEndsRun) {
  HeadlessLoop loop;
  std::thread t([&] {
    std::this_thread::sleep_for(5ms);
    loop.Quit();
  });
  loop.Run();  // returns only through the Quit
  t.join();
  // A Quit before Run makes Run return at once, and is used up.
  loop.Quit();
  loop.Run();
  EXPECT_FALSE(loop.RunUntil([] { return false; }, 1ms));
}

}  // namespace
}  // namespace yul
