#pragma once
// The event loop without a toolkit: one thread in poll(), woken through an
// eventfd. Session tests and benchmarks run the socket, the posted messages
// and the timers on it exactly as the program runs them on the UI thread,
// with the same bounds: a turn handles the posts that were waiting when it
// began, for 5 ms at most, then the sockets and the timers; a readable
// socket gets a turn at least every 10 ms after the posts that were waiting
// before it (within 30 ms when the posts outrun the thread); a watch's
// callback is never entered again by a turn that it runs itself.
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
