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
// The bounds it gives (each on top of the one handler that is running; the
// top of wx_event_loop.cpp says how):
// - input, timers and painting wait at most one drain of the posts, which
//   ends after the posts that were waiting when it began or after 5 ms;
// - painting, input, timers and wx's idle work and CallAfter get a turn at
//   least about every 10 ms however busy the timers or the posts keep the
//   loop (the timers and the drains then hold back for up to 20 ms);
// - a post waits at most about 10 ms plus the posts ahead of it: posts that
//   come faster than they are handled wait their turn;
// - a readable socket gets a turn at least every 10 ms after the posts that
//   were waiting before it (posts that come in meanwhile do not hold it
//   back), and within 30 ms when those posts outrun the thread;
// - a watch's callback is never entered again while it runs (a modal loop
//   it opens does not call it);
// - idle costs no wake-up.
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
