// The rules the UI loop's bounds rest on, each on the real toolkit loop and
// each shown where it decides the outcome: a drain takes only the posts
// that were waiting when it began; posts that waited through a tick are
// drained before the next; a tick that falls due during a hold is kept; and
// a timer re-armed or killed meanwhile forgets that tick. What is counted is
// work (turns, ticks, posts) or the UI thread's own processor time, so that
// a loaded machine does not fail them.
#include "platform/ui/wx_event_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include <glib.h>

#include <wx/event.h>

#include "support/thread_cpu_clock.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
// Only so that a broken loop fails instead of hanging.
constexpr auto kLimit = 10s;

void Spin(Clock::duration d) {
  const auto end = Clock::now() + d;
  while (Clock::now() < end) {
  }
}

long long Ms(std::chrono::nanoseconds d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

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

// One GLib iteration at a time, as the toolkit's own loop runs them, until
// `done` or the limit.
bool Iterate(const std::function<bool()>& done, const std::function<void()>& before = {}) {
  const auto end = Clock::now() + kLimit;
  while (!done() && Clock::now() < end) {
    if (before) before();
    g_main_context_iteration(nullptr, TRUE);
  }
  return done();
}

constexpr std::uint32_t kBusy = 1, kProbe = 2;

// Three chains of posts whose handlers post again: each drain takes the
// three that were waiting, and what they post waits for the next drain,
// after input, timers and painting. Counted by GLib iteration: no post is
// handled in the iteration that made it.
TEST(WxEventLoopRules, ADrainTakesOnlyThePostsThatWereWaitingWhenItBegan) {
  WxEventLoop loop;
  Window w;
  const WindowHandle h = loop.Register(&w);
  int iteration = 0, handled = 0, inTheirOwnDrain = 0;
  w.onMessage = [&](WindowMessage& m) {
    ++handled;
    inTheirOwnDrain += m.lParam == iteration;
    if (handled < 300) loop.Post(h, WindowMessage(1, 0, iteration));
  };
  for (int i = 0; i < 3; ++i) loop.Post(h, WindowMessage(1, 0, -1));
  ASSERT_TRUE(Iterate([&] { return handled >= 300; }, [&] { ++iteration; }));
  EXPECT_EQ(inTheirOwnDrain, 0) << "a drain took posts made during it";
  loop.Unregister(h);
}

// A timer whose ticks outlast its period is due again as soon as a tick
// ends, and GLib serves the timers before the posts. Each tick posts one
// message: it has been handled before the next tick runs, held or not.
TEST(WxEventLoopRules, PostsThatWaitedThroughATickAreDrainedBeforeTheNext) {
  WxEventLoop loop;
  Window w;
  const WindowHandle h = loop.Register(&w);
  int ticks = 0, posted = 0, handled = 0, ticksWithAPostWaiting = 0;
  w.onMessage = [&](WindowMessage&) { ++handled; };
  w.onTimer = [&](std::uint32_t) {
    ++ticks;
    ticksWithAPostWaiting += handled != posted;
    Spin(3ms);
    loop.Post(h, WindowMessage(1));
    ++posted;
  };
  loop.SetTimer(h, kBusy, 1ms);
  ASSERT_TRUE(Iterate([&] { return ticks >= 100; }));
  loop.KillTimer(h, kBusy);
  EXPECT_EQ(ticksWithAPostWaiting, 0) << "of " << ticks << " ticks";
  loop.Unregister(h);
}

// Ticks of 12 ms every millisecond: each outlasts the yield point's wait, so
// the timers hold back right after it and every other timer that falls due
// meanwhile is served in a hold. The probe's tick is kept then, and runs
// when the hold ends: it comes about once a period (plus the busy ticks
// around it), counted in the UI thread's processor time.
TEST(WxEventLoopRules, ATickThatFallsDueDuringAHoldIsKept) {
  WxEventLoop loop;
  Window w;
  const WindowHandle h = loop.Register(&w);
  const test::ThreadCpuClock ui;  // this thread runs the loop
  int busyTicks = 0, probeTicks = 0;
  std::chrono::nanoseconds last = ui.Now(), longest{};
  w.onTimer = [&](std::uint32_t id) {
    if (id == kBusy) {
      ++busyTicks;
      Spin(12ms);
      return;
    }
    ++probeTicks;
    longest = std::max(longest, ui.Now() - last);
    last = ui.Now();
  };
  loop.SetTimer(h, kBusy, 1ms);
  loop.SetTimer(h, kProbe, 20ms);
  ASSERT_TRUE(Iterate([&] { return busyTicks >= 50; }));
  longest = std::max(longest, ui.Now() - last);
  loop.KillTimer(h, kBusy);
  loop.KillTimer(h, kProbe);
  std::printf("[rules] probe of 20 ms: %d ticks beside %d busy ticks, longest gap %lld ms of UI time\n", probeTicks,
              busyTicks, Ms(longest));
  // Twice what the loop needs, so that a loaded machine's scheduling does
  // not count; a tick dropped in a hold would leave the probe waiting for
  // the rest of the run.
  EXPECT_LE(longest, 100ms) << "the probe's ticks were dropped";
  loop.Unregister(h);
}

// Busy ticks make holds; a deferred call of the toolkit (which runs only
// during a hold here, since the timers are due at every other turn) changes
// a second timer while a tick of it is kept: re-armed for a minute, killed
// and set again for a minute, or killed. It ticks no more: its new period
// starts at the change, and a kept tick is forgotten with it.
TEST(WxEventLoopRules, ReArmingOrKillingATimerForgetsATickKeptDuringAHold) {
  enum class Change { kReArm, kKillAndSet, kKill };
  struct Case {
    const char* name;
    Change change;
  };
  const Case cases[] = {
      {"re-armed", Change::kReArm},
      {"killed and set again", Change::kKillAndSet},
      {"killed", Change::kKill},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WxEventLoop loop;
    Window w;
    const WindowHandle h = loop.Register(&w);
    wxEvtHandler deferred;
    bool asked = false, changed = false;
    int busyTicks = 0, busyAfter = 0, probeAfter = 0;
    w.onTimer = [&](std::uint32_t id) {
      if (id != kBusy) {
        probeAfter += changed;
        return;
      }
      ++busyTicks;
      busyAfter += changed;
      Spin(8ms);
      if (busyTicks >= 3 && !asked) {  // the yield point has been armed
        asked = true;
        deferred.CallAfter([&] {
          switch (c.change) {
            case Change::kReArm:
              loop.SetTimer(h, kProbe, 60s);
              break;
            case Change::kKillAndSet:
              loop.KillTimer(h, kProbe);
              loop.SetTimer(h, kProbe, 60s);
              break;
            case Change::kKill:
              loop.KillTimer(h, kProbe);
              break;
          }
          changed = true;
        });
      }
    };
    loop.SetTimer(h, kBusy, 1ms);
    loop.SetTimer(h, kProbe, 1ms);
    ASSERT_TRUE(Iterate([&] { return busyAfter >= 10; }));
    loop.KillTimer(h, kBusy);
    loop.KillTimer(h, kProbe);
    EXPECT_EQ(probeAfter, 0) << "the changed timer ticked at once";
    loop.Unregister(h);
  }
}

}  // namespace
}  // namespace yul
