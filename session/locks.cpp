#include "session/locks.h"

namespace yul {

void CMyMutex::Lock() {
  const auto me = std::this_thread::get_id();
  if (owner_.load(std::memory_order_acquire) == me) {
    ++depth_;
    return;
  }
  // Sequentially consistent with Unlock: either the release sees this
  // ticket drawn and wakes the waiters, or this take sees its turn served.
  const std::uint32_t ticket = nextTicket_.fetch_add(1);
  for (std::uint32_t now = serving_.load(); now != ticket; now = serving_.load()) serving_.wait(now);
  owner_.store(me, std::memory_order_release);
  depth_ = 1;
}

bool CMyMutex::TryLock() {
  const auto me = std::this_thread::get_id();
  if (owner_.load(std::memory_order_acquire) == me) {
    ++depth_;
    return true;
  }
  std::uint32_t free = serving_.load();
  // Held, or others wait first, when the next ticket is not the one served.
  if (!nextTicket_.compare_exchange_strong(free, free + 1)) return false;
  owner_.store(me, std::memory_order_release);
  depth_ = 1;
  return true;
}

void CMyMutex::Unlock() {
  if (owner_.load(std::memory_order_acquire) != std::this_thread::get_id()) return;
  if (--depth_ > 0) return;
  owner_.store(std::thread::id{}, std::memory_order_release);
  const std::uint32_t next = serving_.fetch_add(1) + 1;
  if (nextTicket_.load() != next) serving_.notify_all();
}

bool CMyMutex::HeldByCurrentThread() const {
  return owner_.load(std::memory_order_acquire) == std::this_thread::get_id();
}

}  // namespace yul
