// Every kind of work gets its turn within the bound, whatever load keeps the
// UI thread busy: one table of load shapes, each run on the real toolkit loop
// while probes measure the wait of a post, a readable socket, a paint, a
// timer and a deferred call (the toolkit's CallAfter). Waits are counted in
// the UI thread's own processor time (the loads keep it busy throughout),
// so that a loaded machine that takes the processor away does not count.
#include "platform/ui/wx_event_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <glib.h>

#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "support/thread_cpu_clock.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The loop keeps each wait within about 50 ms; twice that here, so that a
// loaded machine's scheduling does not fail the test.
constexpr auto kBound = 100ms;
// Long enough for each fault to show (a starved kind waits the whole run).
constexpr auto kRun = 600ms;

void Spin(Clock::duration d) {
  const auto end = Clock::now() + d;
  while (Clock::now() < end) {
  }
}

using Tick = std::chrono::nanoseconds;  // the UI thread's processor time

long long Ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }


// One kind of work asked for and then served: the longest wait from the ask
// to the turn; an ask still waiting at the end counts up to then.
struct Asked {
  std::optional<Tick> since;
  Tick lastServed{};
  Tick longest{};
  void Ask(Tick now) {
    if (!since) since = now;
  }
  void Serve(Tick now) {
    if (since) longest = std::max(longest, now - *since);
    since.reset();
    lastServed = now;
  }
  void End(Tick now) {
    if (since) longest = std::max(longest, now - *since);
  }
  // A new ask a few milliseconds after the last turn, so that the probe
  // itself does not keep the loop busy.
  bool MayAsk(Tick now) const { return !since && now - lastServed >= 3ms; }
};

// Work that comes on its own (a readable socket, a timer): the longest gap
// between two turns, from the start to the end of the run.
struct Gaps {
  Tick last{};
  Tick longest{};
  int turns = 0;
  void Start(Tick now) { last = now; }
  void Turn(Tick now) {
    longest = std::max(longest, now - last);
    last = now;
    ++turns;
  }
  void End(Tick now) { longest = std::max(longest, now - last); }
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

enum class Load { kBusyTimer, kBusyTimerAndPosts, kPostingTimer, kChain, kFlood, kSlowPosts, kModalSocket };

struct Shape {
  const char* name;
  Load load;
  bool postsBounded;  // posts that come faster than they are handled wait
};

class LoopBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(probeFds), 0);
    ASSERT_EQ(pipe(loadFds), 0);
    // Never read: readable for good.
    ASSERT_EQ(write(probeFds[1], "x", 1), 1);
    ASSERT_EQ(write(loadFds[1], "x", 1), 1);
    frame = new wxFrame(nullptr, wxID_ANY, "bounds", wxPoint(40, 40), wxSize(200, 150));
    frame->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(frame);
      ++paints;
      paint.Serve(ui.Now());
      Ask();
    });
    frame->Show();
    ASSERT_TRUE(test::PumpUntil([&] { return frame->IsShownOnScreen() && paints > 0; }));
  }
  void TearDown() override {
    frame->Destroy();
    test::PumpFor(20ms);
    for (int fd : {probeFds[0], probeFds[1], loadFds[0], loadFds[1]}) close(fd);
  }

  // Called from every handler that runs: asks for a paint and a deferred
  // call when none is waiting.
  void Ask() {
    if (!running) return;
    const Tick now = ui.Now();
    if (paint.MayAsk(now)) {
      paint.Ask(now);
      frame->Refresh(false);
    }
    if (deferred.MayAsk(now)) {
      deferred.Ask(now);
      frame->CallAfter([this] {
        deferred.Serve(ui.Now());
        Ask();
      });
    }
  }

  WxEventLoop loop;
  test::ThreadCpuClock ui;  // made on the UI thread
  wxFrame* frame = nullptr;
  int probeFds[2] = {-1, -1};
  int loadFds[2] = {-1, -1};
  int paints = 0;
  bool running = false;
  Asked paint, deferred;
};

TEST_F(LoopBoundsTest, EveryKindOfWorkGetsItsTurnUnderEveryLoad) {
  const Shape shapes[] = {
      {"busy timer (5 ms, 6 ms ticks)", Load::kBusyTimer, true},
      {"busy timer + posts every 0.5 ms", Load::kBusyTimerAndPosts, true},
      {"busy timer whose ticks post", Load::kPostingTimer, true},
      {"chain of self-reposting posts", Load::kChain, true},
      {"flood of posts beyond capacity", Load::kFlood, false},
      {"15 ms handlers, a post every 5 ms", Load::kSlowPosts, false},
      {"socket callback with a modal loop", Load::kModalSocket, true},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    paint = Asked{};
    deferred = Asked{};
    Gaps socket, timer;
    Tick longestPost{};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;

    // The probes: a post every 5 ms from a thread, a readable socket, a
    // cheap 5 ms timer, and (through Ask) a paint and a deferred call.
    Window probe, busy, poster;
    const WindowHandle probeWindow = loop.Register(&probe);
    const WindowHandle busyWindow = loop.Register(&busy);
    const WindowHandle posterWindow = loop.Register(&poster);
    std::atomic<int> probePosted{0};
    int probeHandled = 0;
    probe.onMessage = [&](WindowMessage& m) {
      longestPost = std::max(longestPost, ui.Now() - Tick(m.lParam));
      ++probeHandled;
      Ask();
    };
    probe.onTimer = [&](std::uint32_t) {
      timer.Turn(ui.Now());
      Ask();
    };
    // With a modal loop the socket in question is the load's own, whose
    // callback must not be entered again; a second one would take every
    // turn the loop gives the sockets and hide that.
    const bool socketProbe = s.load != Load::kModalSocket;
    IEventLoop::WatchId probeWatch = 0;
    // Posts made on this thread (by the ticks) and handled: a socket never
    // goes ahead of a post that was waiting before its turn.
    int madeHere = 0, handledHere = 0, socketAhead = 0;
    if (socketProbe) {
      probeWatch = loop.WatchFd(probeFds[0], FdEvents::kRead, [&](bool r, bool, bool) {
        if (!r) return;
        socketAhead += handledHere != madeHere;
        socket.Turn(ui.Now());
        Ask();
      });
    }

    // The load.
    int depth = 0, deepest = 0;
    IEventLoop::WatchId loadWatch = 0;
    busy.onTimer = [&](std::uint32_t) {
      Spin(6ms);
      Ask();
    };
    switch (s.load) {
      case Load::kBusyTimerAndPosts:
        poster.onMessage = [&](WindowMessage&) {
          Spin(200us);
          Ask();
        };
        threads.emplace_back([&] {
          while (!stop) {
            loop.Post(posterWindow, WindowMessage(2));
            std::this_thread::sleep_for(500us);
          }
        });
        [[fallthrough]];
      case Load::kBusyTimer:
        loop.SetTimer(busyWindow, 1, 5ms);
        break;
      case Load::kPostingTimer:
        // Even under a busy timer a socket never goes ahead of a post that
        // waits: it is owed a turn while a tick's post waits for the drain
        // before the next tick, and must wait for that drain too.
        poster.onMessage = [&](WindowMessage&) {
          ++handledHere;
          Ask();
        };
        busy.onTimer = [&](std::uint32_t) {
          Spin(6ms);
          loop.Post(posterWindow, WindowMessage(5));
          ++madeHere;
          Ask();
        };
        loop.SetTimer(busyWindow, 1, 5ms);
        break;
      case Load::kChain:
        poster.onMessage = [&](WindowMessage&) {
          Spin(100us);
          if (!stop) loop.Post(posterWindow, WindowMessage(3));
          Ask();
        };
        loop.Post(posterWindow, WindowMessage(3));
        break;
      case Load::kFlood:
        // 3,000 posts a second at 600 us each: nearly twice what the UI
        // thread can take.
        poster.onMessage = [&](WindowMessage&) {
          Spin(600us);
          Ask();
        };
        threads.emplace_back([&] {
          while (!stop) {
            for (int i = 0; i < 3; ++i) loop.Post(posterWindow, WindowMessage(4));
            std::this_thread::sleep_for(1ms);
          }
        });
        break;
      case Load::kSlowPosts:
        // Posts three times faster than they are handled, each taking longer
        // than a post may wait: a drain takes one, and the posts behind it
        // wait from its end, so the next drain does not follow at once,
        // ahead of the timers and the painting.
        poster.onMessage = [&](WindowMessage&) {
          Spin(15ms);
          Ask();
        };
        threads.emplace_back([&] {
          while (!stop) {
            loop.Post(posterWindow, WindowMessage(6));
            std::this_thread::sleep_for(5ms);
          }
        });
        break;
      case Load::kModalSocket:
        loadWatch = loop.WatchFd(loadFds[0], FdEvents::kRead, [&](bool, bool, bool) {
          ++depth;
          deepest = std::max(deepest, depth);
          if (depth == 1 && !stop) {
            // A message box while the socket stays readable.
            wxGUIEventLoop modal;
            wxTimer end;
            const auto until = Clock::now() + 100ms;
            end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
              if (Clock::now() >= until) modal.Exit();
            });
            end.Start(5);
            socket.Turn(ui.Now());
            Ask();
            modal.Run();
          }
          --depth;
        });
        break;
    }
    threads.emplace_back([&] {
      while (!stop) {
        loop.Post(probeWindow, WindowMessage(1, 0, static_cast<std::intptr_t>(ui.Now().count())));
        ++probePosted;
        std::this_thread::sleep_for(5ms);
      }
    });
    loop.SetTimer(probeWindow, 7, 5ms);

    running = true;
    const auto start = Clock::now();
    socket.Start(ui.Now());
    timer.Start(ui.Now());
    Ask();
    // One GLib iteration at a time, as the toolkit's own loop runs them.
    while (Clock::now() - start < kRun) g_main_context_iteration(nullptr, TRUE);
    stop = true;
    const Tick end = ui.Now();
    for (auto& t : threads) t.join();
    socket.End(end);
    timer.End(end);
    paint.End(end);
    deferred.End(end);
    running = false;

    loop.KillTimer(busyWindow, 1);
    loop.KillTimer(probeWindow, 7);
    if (probeWatch != 0) loop.UnwatchFd(probeWatch);
    if (loadWatch != 0) loop.UnwatchFd(loadWatch);
    loop.Unregister(posterWindow);  // what the flood left is dropped
    // The probe's posts still waiting count too, handled just after.
    EXPECT_TRUE(test::PumpUntil([&] { return probeHandled == probePosted && !deferred.since; }));
    loop.Unregister(probeWindow);
    loop.Unregister(busyWindow);

    std::printf("[bounds] %-36s post %5lld  socket %5lld  paint %5lld  timer %5lld  deferred %5lld ms of UI time  depth %d  socket ahead %d\n",
                s.name, Ms(longestPost), Ms(socket.longest), Ms(paint.longest), Ms(timer.longest),
                Ms(deferred.longest), deepest, socketAhead);
    if (s.postsBounded) {
      EXPECT_LE(longestPost, kBound) << "a post waited";
    }
    if (socketProbe) {
      EXPECT_LE(socket.longest, kBound) << "the socket waited";
      EXPECT_EQ(socketAhead, 0) << "the socket went ahead of a post waiting before it";
    }
    EXPECT_LE(paint.longest, kBound) << "a paint waited";
    EXPECT_LE(timer.longest, kBound) << "a timer waited";
    EXPECT_LE(deferred.longest, kBound) << "a deferred call waited";
    if (s.load == Load::kModalSocket) {
      EXPECT_EQ(deepest, 1) << "the socket's callback was entered again inside its own modal loop";
    }
  }
}

}  // namespace
}  // namespace yul
