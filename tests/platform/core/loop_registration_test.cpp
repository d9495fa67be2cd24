/*
 * Checks that LoopRegistration attaches an IMessageTarget to a HeadlessLoop under a handle, arms
 * timers for it, and that Detach or its destruction unregisters the handle so no later timer or
 * queued message reaches the target.
 */
#include "platform/core/loop_registration.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/headless_loop.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

// Counts deliveries so the tests can tell whether the loop still calls the target.
struct Ticking : IMessageTarget {
  void OnMessage(WindowMessage&) override { ++messages; }
  void OnTimer(std::uint32_t) override { ++ticks; }
  int messages = 0;
  int ticks = 0;
};

TEST(LoopRegistration, DetachStopsMessagesAndTimers) {
  HeadlessLoop loop;
  Ticking window;
  LoopRegistration reg;
  const WindowHandle handle = reg.Attach(loop, window);
  ASSERT_NE(handle, kNoWindow);
  reg.SetTimer(1, 5ms);
  // Two ticks show the timer really was armed before the detach.
  ASSERT_TRUE(loop.RunUntil([&] { return window.ticks >= 2; }, 2000ms));
  // The message is queued but the loop is not run, so the detach must drop it.
  ASSERT_TRUE(loop.Post(handle, WindowMessage(1)));

  reg.Detach();
  EXPECT_EQ(reg.Handle(), kNoWindow);
  EXPECT_FALSE(loop.IsRegistered(handle));
  const int ticks = window.ticks;
  loop.RunUntil([] { return false; }, 50ms);
  EXPECT_EQ(window.ticks, ticks) << "no timer after detaching";
  EXPECT_EQ(window.messages, 0) << "a message queued before detaching is dropped";
  EXPECT_FALSE(loop.Post(handle, WindowMessage(1)));
  // Arming a timer after the detach must be a no-op.
  reg.SetTimer(1, 5ms);  // a detached window arms nothing
  loop.RunUntil([] { return false; }, 30ms);
  EXPECT_EQ(window.ticks, ticks);
}

// Leaving the scope alone, without calling Detach, must unregister the handle.
TEST(LoopRegistration, EndingUnregisters) {
  HeadlessLoop loop;
  Ticking window;
  WindowHandle handle = kNoWindow;
  {
    LoopRegistration reg;
    handle = reg.Attach(loop, window);
    EXPECT_TRUE(loop.IsRegistered(handle));
  }
  EXPECT_FALSE(loop.IsRegistered(handle));
}

}  // namespace
}  // namespace yul
