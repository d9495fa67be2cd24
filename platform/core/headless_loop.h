#pragma once
// The event loop without a toolkit: one thread in poll(), woken through an
// eventfd. Session tests and benchmarks run the socket, the posted messages
// and the timers on it as the program runs them on the UI thread. A turn
// waits for a post, a socket or the next timer, then handles, in this
// order (the constants are in platform/core/loop_bounds.h):
// - the posts that were waiting when it began, in the order of posting,
//   for kDrainBudget (5 ms), or for twice as long as the last turn's ticks
//   took when that is longer; the rest, and what their handlers post, wait
//   for the next turn;
// - the ready sockets; while posts wait, only once they have had no turn
//   for kOverdue (10 ms), and then after the posts that were waiting when
//   the turn began, or after kSocketLongest (30 ms) at most when even those
//   take longer than the budget;
// - every timer that is due, once (one that fell behind skips the ticks it
//   missed; re-arming restarts the period).
// So posts, sockets and timers each get their turn every turn or two, and
// what one waits is what the handlers in those turns take. Unlike the UI
// loop there is no hold and no guard: nothing cuts a turn short but the
// posts' budget. A watch's callback is never entered again by a turn that
// it runs itself.
//
// The loop's thread is the one that calls Run/RunUntil. Post, RunOnLoop and
// Quit may be called from any thread; everything else on the loop's thread
// (or before the loop first runs).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/event_loop.h"

namespace yul {

class HeadlessLoop final : public IEventLoop {
 public:
  HeadlessLoop();
  ~HeadlessLoop() override;
  HeadlessLoop(const HeadlessLoop&) = delete;
  HeadlessLoop& operator=(const HeadlessLoop&) = delete;

  // Runs until Quit. A Quit that came before Run makes it return at once;
  // either way the request is used up when Run returns.
  void Run();
  // Runs until `done()` holds or `limit` has passed; returns done(). `done`
  // is checked after every turn and at least every 2 ms, so it may watch
  // other threads. Tests use the limit only to fail instead of hang.
  bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
  // One turn: waits at most `wait` for something to happen, then handles
  // everything that is ready.
  void RunOnce(std::chrono::milliseconds wait);
  // Any thread.
  void Quit();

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

  // How often producers have woken the loop so far (one wake per batch).
  std::uint64_t WakeCount() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace yul
