#include "session/receive_budget.h"

#include <algorithm>

namespace yul {

ReceiveBudget::ReceiveBudget(std::size_t highWater, std::size_t lowWater)
    : high_(highWater), low_(std::min(lowWater, highWater)) {}

void ReceiveBudget::Charge(std::size_t bytes) {
  const std::size_t now = bytes_.fetch_add(bytes) + bytes;
  std::size_t peak = peak_.load(std::memory_order_relaxed);
  while (now > peak && !peak_.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void ReceiveBudget::Release(std::size_t bytes) {
  // Sequentially consistent with HoldBack: either this release sees the
  // hold-back, or the hold-back sees this release's bytes gone.
  const std::size_t now = bytes_.fetch_sub(bytes) - bytes;
  if (now > low_ || !holding_.load()) return;
  std::lock_guard lock(mutex_);
  if (!holding_.load() || bytes_.load() > low_) return;
  holding_.store(false);
  if (listener_ != nullptr) listener_->OnBelowLowWater();
}

bool ReceiveBudget::HoldBack() {
  if (bytes_.load() <= high_) return false;
  std::lock_guard lock(mutex_);
  holding_.store(true);
  if (bytes_.load() > low_) {
    holdBacks_.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  // Released down to the low-water mark meanwhile: nothing to hold back.
  holding_.store(false);
  return false;
}

void ReceiveBudget::SetListener(IListener* listener) {
  std::lock_guard lock(mutex_);
  listener_ = listener;
}

void ReceiveBudget::RemoveListener(IListener* listener) {
  std::lock_guard lock(mutex_);
  if (listener_ == listener) listener_ = nullptr;
}

}  // namespace yul
