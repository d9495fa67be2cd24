#include "session/locks.h"

namespace yul {

void CMyMutex::Lock() {
  const auto me = std::this_thread::get_id();
  if (owner_.load(std::memory_order_acquire) == me) {
    ++depth_;
    return;
  }
  mutex_.lock();
  owner_.store(me, std::memory_order_release);
  depth_ = 1;
}

bool CMyMutex::TryLock() {
  const auto me = std::this_thread::get_id();
  if (owner_.load(std::memory_order_acquire) == me) {
    ++depth_;
    return true;
  }
  if (!mutex_.try_lock()) return false;
  owner_.store(me, std::memory_order_release);
  depth_ = 1;
  return true;
}

void CMyMutex::Unlock() {
  if (owner_.load(std::memory_order_acquire) != std::this_thread::get_id()) return;
  if (--depth_ > 0) return;
  owner_.store(std::thread::id{}, std::memory_order_release);
  mutex_.unlock();
}

bool CMyMutex::HeldByCurrentThread() const {
  return owner_.load(std::memory_order_acquire) == std::this_thread::get_id();
}

}  // namespace yul
