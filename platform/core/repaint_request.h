#pragma once
// A worker that changed what a window shows asks the UI thread to repaint it;
// no thread other than the UI thread paints. Requests are coalesced: while one
// waits, further requests post nothing. No wx header here.

#include <atomic>
#include <cstdint>

#include "platform/core/window_message.h"

namespace yul {

class RepaintRequest {
 public:
  // The code of the message the window receives; above every UM_* number.
  static constexpr std::uint32_t kRepaintMessage = 0x7FFF0001u;

  // Any thread. True when a message was posted now; false when one was
  // already waiting (or the window is gone).
  bool Request(IMessagePoster& poster, WindowHandle window) {
    if (pending_.exchange(true, std::memory_order_acq_rel)) return false;
    if (poster.Post(window, WindowMessage(kRepaintMessage))) return true;
    pending_.store(false, std::memory_order_release);
    return false;
  }

  // UI thread, in the window's OnMessage: true for the repaint message, which
  // the window answers with its repaint; later changes ask again.
  bool Take(const WindowMessage& message) {
    if (message.code != kRepaintMessage) return false;
    pending_.store(false, std::memory_order_release);
    return true;
  }

  bool IsPending() const { return pending_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> pending_{false};
};

}  // namespace yul
