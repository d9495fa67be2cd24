#pragma once
// The program's event loop over wx: the window handle registry, posting from
// any thread with in-order delivery on the UI thread, timers by (handle, id),
// socket readiness and tasks on the UI thread.
//
// Make one on the UI thread once wx has started (in wxApp::OnInit, or after
// wxEntryStart in tests) and keep it until the last window is gone; it runs
// inside wx's own loop (and inside modal loops), so there is no Run of its own.
// Posted messages are served from a GLib source of their own, after input,
// timers and painting, in the order of posting on every path (a drain inside
// a modal loop included); socket readiness comes last, after wx's idle work.
// What it gives (the constants are in platform/core/loop_bounds.h, the top
// of wx_event_loop.cpp says how). Each wait is on top of the handler that
// is running when the work falls due; handlers are expected to take a few
// milliseconds at most:
// - a drain takes only the posts that were waiting when it began and ends
//   after them or kDrainBudget (5 ms) after its first handler; posts that
//   waited through a timer's tick are drained before its next tick, for
//   twice as long as that tick took at most;
// - a post waits for the posts ahead of it and, whatever keeps the toolkit
//   busy, at most kOverdue (10 ms) after the last drain ended before a
//   drain is given: posts that come faster than they are handled wait
//   their turn;
// - once the ticks and the drains have taken a quarter of the thread for
//   kYieldAfter (10 ms), they hold back until painting, input, wx's idle
//   work and CallAfter have had their turn, for kHoldLongest (20 ms) at
//   most: a tick that falls due meanwhile is kept and runs when the hold
//   ends (forgotten if its timer is re-armed or killed first), a drain stays
//   due. So those wait kYieldAfter plus the tick or drain that is running
//   and, for the timers, the kept ticks ahead of theirs;
// - a readable socket gets a turn at least every kOverdue after the posts
//   that were waiting before it (posts that come in meanwhile do not hold
//   it back), and within kSocketLongest (30 ms) when those posts outrun the
//   thread;
// - a watch's callback is never entered again while it runs (a modal loop
//   it opens does not call it);
// - idle costs no wake-up.
// Under the loads of the loop's bounds test (6 ms ticks every 5 ms, floods
// and chains of posts, 15 ms handlers) the longest waits come to some 10 to
// 40 ms of the UI thread's time.
// No wx header here: non-window code may include this.

#include <cstdint>
#include <memory>

#include "platform/core/event_loop.h"

namespace yul {

class WxEventLoop final : public IEventLoop {
 public:
  WxEventLoop();
  ~WxEventLoop() override;
  WxEventLoop(const WxEventLoop&) = delete;
  WxEventLoop& operator=(const WxEventLoop&) = delete;

  // Any thread. The UI thread is woken once per batch: when the pending list
  // goes from empty to non-empty.
  bool Post(WindowHandle target, WindowMessage message) override;

  WindowHandle Register(IMessageTarget* target) override;
  void Unregister(WindowHandle handle) override;
  bool IsRegistered(WindowHandle handle) const;

  void SetTimer(WindowHandle handle, std::uint32_t id, std::chrono::milliseconds period) override;
  void KillTimer(WindowHandle handle, std::uint32_t id) override;

  WatchId WatchFd(int fd, FdEvents events, FdCallback callback) override;
  void ModifyFd(WatchId id, FdEvents events) override;
  void UnwatchFd(WatchId id) override;

  void RunOnLoop(std::function<void()> task) override;

  // How often producers have woken the UI thread so far (tests check that a
  // burst of posts costs one wake).
  std::uint64_t WakeCount() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace yul
