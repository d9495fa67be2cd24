#include "session/locks.h"

namespace yul {

void CMyMutex::Lock() {
  const auto me = std::this_thread::get_id();
  if (owner_.load(std::memory_order_acquire) == me) {
    ++depth_;
    return;
  }
  {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t ticket = nextTicket_++;
    turn_.wait(lock, [&] { return serving_ == ticket; });
  }
  owner_.store(me, std::memory_order_release);
  depth_ = 1;
}

bool CMyMutex::TryLock() {
  const auto me = std::this_thread::get_id();
  if (owner_.load(std::memory_order_acquire) == me) {
    ++depth_;
    return true;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (serving_ != nextTicket_) return false;  // held, or others wait first
    ++nextTicket_;
  }
  owner_.store(me, std::memory_order_release);
  depth_ = 1;
  return true;
}

void CMyMutex::Unlock() {
  if (owner_.load(std::memory_order_acquire) != std::this_thread::get_id()) return;
  if (--depth_ > 0) return;
  owner_.store(std::thread::id{}, std::memory_order_release);
  bool waiting;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++serving_;
    waiting = serving_ != nextTicket_;
  }
  if (waiting) turn_.notify_all();
}

bool CMyMutex::HeldByCurrentThread() const {
  return owner_.load(std::memory_order_acquire) == std::this_thread::get_id();
}

}  // namespace yul
