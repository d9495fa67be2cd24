#pragma once
// The one thread that runs windows, timers and socket events. In the program
// this is the wx UI thread (platform/ui); in session tests and benchmarks a
// headless poll() loop (HeadlessLoop). Everything except Post and Quit is
// called on the loop's own thread.

#include <chrono>
#include <cstdint>
#include <functional>

#include "platform/core/window_message.h"

namespace yul {

enum class FdEvents : std::uint8_t { kRead = 1, kWrite = 2, kReadWrite = 3 };

class IEventLoop : public IMessagePoster {
 public:
  using FdCallback = std::function<void(bool readable, bool writable, bool error)>;
  using WatchId = std::uint64_t;

  virtual WindowHandle Register(IMessageTarget* target) = 0;
  // Pending messages for the handle are dropped (their payloads freed) and its
  // timers stop.
  virtual void Unregister(WindowHandle handle) = 0;

  // SetTimer/KillTimer semantics: one timer per (handle, id), re-arming
  // replaces it; it fires every `period` until killed.
  virtual void SetTimer(WindowHandle handle, std::uint32_t id, std::chrono::milliseconds period) = 0;
  virtual void KillTimer(WindowHandle handle, std::uint32_t id) = 0;

  // Socket readiness on the loop's thread. It is reported after the posted
  // messages that were waiting before it (and, in the program, after
  // painting), but once it has waited some milliseconds posts that came in
  // since do not hold it back: a socket that stays readable cannot grow the
  // queue of what the windows have yet to handle, and a stream of posts
  // cannot starve the socket. A callback is never entered again while it
  // runs (a nested loop it runs does not call it).
  virtual WatchId WatchFd(int fd, FdEvents events, FdCallback callback) = 0;
  virtual void ModifyFd(WatchId id, FdEvents events) = 0;
  virtual void UnwatchFd(WatchId id) = 0;

  // Runs `task` on the loop's thread, in order with posted messages.
  virtual void RunOnLoop(std::function<void()> task) = 0;
};

}  // namespace yul
