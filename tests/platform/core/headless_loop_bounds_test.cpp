// The toolkit-free loop keeps the program loop's bounds: under each load
// shape a post, a readable socket and a timer each get their turn within
// the bound, and a socket's callback is never entered again while it runs.
// Waits are counted in the loop thread's own processor time (the loads keep
// it busy throughout), so that a loaded machine does not count.
#include "platform/core/headless_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "support/thread_cpu_clock.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The loop keeps each wait within about 50 ms; twice that here, so that a
// loaded machine (or the thread sanitizer) does not fail the test.
constexpr auto kBound = 100ms;
constexpr auto kRun = 500ms;

void Spin(Clock::duration d) {
  const auto end = Clock::now() + d;
  while (Clock::now() < end) {
  }
}

using Tick = std::chrono::nanoseconds;  // the loop thread's processor time

long long Ms(Tick d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

// The longest gap between two turns, from the start to the end of the run.
struct Gaps {
  Tick last{};
  Tick longest{};
  void Turn(Tick now) {
    longest = std::max(longest, now - last);
    last = now;
  }
};

class Window : public IMessageTarget {
 public:
  std::function<void(WindowMessage&)> onMessage;
  std::function<void(std::uint32_t)> onTimer;
  void OnMessage(WindowMessage& m) override {
    if (onMessage) onMessage(m);
  }
  void OnTimer(std::uint32_t id) override {
    if (onTimer) onTimer(id);
  }
};

enum class Load { kBusyTimerAndPosts, kChain, kFlood, kNestedSocket };

struct Shape {
  const char* name;
  Load load;
  bool postsBounded;  // posts that come faster than they are handled wait
};

TEST(HeadlessLoopBounds, EveryKindOfWorkGetsItsTurnUnderEveryLoad) {
  const Shape shapes[] = {
      {"busy timer + posts every 0.5 ms", Load::kBusyTimerAndPosts, true},
      {"chain of self-reposting posts", Load::kChain, true},
      {"flood of posts beyond capacity", Load::kFlood, false},
      {"socket callback running a nested turn", Load::kNestedSocket, true},
  };
  int probeFds[2], loadFds[2];
  ASSERT_EQ(::pipe(probeFds), 0);
  ASSERT_EQ(::pipe(loadFds), 0);
  // Never read: readable for good.
  ASSERT_EQ(::write(probeFds[1], "x", 1), 1);
  ASSERT_EQ(::write(loadFds[1], "x", 1), 1);
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    HeadlessLoop loop;
    const test::ThreadCpuClock cpu;  // this thread runs the loop
    Gaps socket, timer;
    Tick longestPost{};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;

    Window probe, busy, poster;
    const WindowHandle probeWindow = loop.Register(&probe);
    const WindowHandle busyWindow = loop.Register(&busy);
    const WindowHandle posterWindow = loop.Register(&poster);
    std::atomic<int> probePosted{0};
    int probeHandled = 0;
    probe.onMessage = [&](WindowMessage& m) {
      longestPost = std::max(longestPost, cpu.Now() - Tick(m.lParam));
      ++probeHandled;
    };
    probe.onTimer = [&](std::uint32_t) { timer.Turn(cpu.Now()); };
    // With a nested turn the socket in question is the load's own.
    const bool socketProbe = s.load != Load::kNestedSocket;
    IEventLoop::WatchId probeWatch = 0;
    if (socketProbe) {
      probeWatch = loop.WatchFd(probeFds[0], FdEvents::kRead, [&](bool r, bool, bool) {
        if (r) socket.Turn(cpu.Now());
      });
    }

    int depth = 0, deepest = 0;
    IEventLoop::WatchId loadWatch = 0;
    switch (s.load) {
      case Load::kBusyTimerAndPosts:
        busy.onTimer = [&](std::uint32_t) { Spin(6ms); };
        loop.SetTimer(busyWindow, 1, 5ms);
        poster.onMessage = [&](WindowMessage&) { Spin(200us); };
        threads.emplace_back([&] {
          while (!stop) {
            loop.Post(posterWindow, WindowMessage(2));
            std::this_thread::sleep_for(500us);
          }
        });
        break;
      case Load::kChain:
        poster.onMessage = [&](WindowMessage&) {
          Spin(100us);
          if (!stop) loop.Post(posterWindow, WindowMessage(3));
        };
        loop.Post(posterWindow, WindowMessage(3));
        break;
      case Load::kFlood:
        poster.onMessage = [&](WindowMessage&) { Spin(600us); };
        threads.emplace_back([&] {
          while (!stop) {
            for (int i = 0; i < 3; ++i) loop.Post(posterWindow, WindowMessage(4));
            std::this_thread::sleep_for(1ms);
          }
        });
        break;
      case Load::kNestedSocket:
        loadWatch = loop.WatchFd(loadFds[0], FdEvents::kRead, [&](bool, bool, bool) {
          ++depth;
          deepest = std::max(deepest, depth);
          socket.Turn(cpu.Now());
          if (depth == 1 && !stop) {
            const auto until = Clock::now() + 100ms;
            loop.RunUntil([&] { return Clock::now() >= until; }, 1s);
          }
          --depth;
        });
        break;
    }
    threads.emplace_back([&] {
      while (!stop) {
        loop.Post(probeWindow, WindowMessage(1, 0, static_cast<std::intptr_t>(cpu.Now().count())));
        ++probePosted;
        std::this_thread::sleep_for(5ms);
      }
    });
    loop.SetTimer(probeWindow, 7, 5ms);

    const auto start = Clock::now();
    socket.last = cpu.Now();
    timer.last = socket.last;
    loop.RunUntil([&] { return Clock::now() - start >= kRun; }, kRun + 1s);
    stop = true;
    const Tick end = cpu.Now();
    for (auto& t : threads) t.join();
    socket.Turn(end);
    timer.Turn(end);

    loop.KillTimer(busyWindow, 1);
    loop.KillTimer(probeWindow, 7);
    if (probeWatch != 0) loop.UnwatchFd(probeWatch);
    if (loadWatch != 0) loop.UnwatchFd(loadWatch);
    loop.Unregister(posterWindow);  // what the flood left is dropped
    // The probe's posts still waiting count too, handled just after.
    EXPECT_TRUE(loop.RunUntil([&] { return probeHandled == probePosted; }, 10s));

    std::printf("[headless bounds] %-38s post %5lld  socket %5lld  timer %5lld ms of loop time  depth %d\n", s.name,
                Ms(longestPost), Ms(socket.longest), Ms(timer.longest), deepest);
    if (s.postsBounded) {
      EXPECT_LE(longestPost, kBound) << "a post waited";
    }
    if (socketProbe) {
      EXPECT_LE(socket.longest, kBound) << "the socket waited";
    } else {
      EXPECT_EQ(deepest, 1) << "the socket's callback was entered again inside its own turn";
    }
    EXPECT_LE(timer.longest, kBound) << "a timer waited";
  }
  for (int fd : {probeFds[0], probeFds[1], loadFds[0], loadFds[1]}) ::close(fd);
}

}  // namespace
}  // namespace yul
