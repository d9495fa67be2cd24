#pragma once
// A window's place in the event loop: registered by Attach, given up by
// Detach or destruction, after which no message or timer reaches it. Every
// window that takes messages or timers (panes and the children they own)
// holds one and keeps its handle.

#include <chrono>
#include <cstdint>

#include "platform/core/event_loop.h"

namespace yul {

class LoopRegistration {
 public:
  LoopRegistration() = default;
  LoopRegistration(const LoopRegistration&) = delete;
  LoopRegistration& operator=(const LoopRegistration&) = delete;
  ~LoopRegistration() { Detach(); }

  WindowHandle Attach(IEventLoop& loop, IMessageTarget& target) {
    Detach();
    loop_ = &loop;
    handle_ = loop.Register(&target);
    return handle_;
  }
  void Detach() {
    if (loop_ != nullptr && handle_ != kNoWindow) loop_->Unregister(handle_);
    loop_ = nullptr;
    handle_ = kNoWindow;
  }

  WindowHandle Handle() const { return handle_; }
  IEventLoop* Loop() const { return loop_; }
  bool IsAttached() const { return handle_ != kNoWindow; }

  // Timers of this window; nothing once detached.
  void SetTimer(std::uint32_t id, std::chrono::milliseconds period) {
    if (IsAttached()) loop_->SetTimer(handle_, id, period);
  }
  void KillTimer(std::uint32_t id) {
    if (IsAttached()) loop_->KillTimer(handle_, id);
  }

 private:
  IEventLoop* loop_ = nullptr;
  WindowHandle handle_ = kNoWindow;
};

}  // namespace yul
