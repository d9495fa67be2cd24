/*
 * Keeps the budget's counts in a State shared with every Hold, so a message's charge can outlive
 * the budget. Charge and Release move the byte count with atomics and raise the peak. HoldBack
 * marks a hold-back under the mutex. The Release that brings the bytes to the low-water mark
 * clears that mark and tells the listener.
 */
#include "session/receive_budget.h"

#include <algorithm>

namespace yul {

class ReceiveBudget::Hold final : public MessageHold {
 public:
  // The shared State stays alive for as long as this hold, and the destructor releases exactly the
  // bytes charged here.
  Hold(std::shared_ptr<State> state, std::size_t bytes) : state_(std::move(state)), bytes_(bytes) {
    state_->Charge(bytes_);
  }
  ~Hold() override { state_->Release(bytes_); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  const std::shared_ptr<State> state_;
  const std::size_t bytes_;
};

ReceiveBudget::ReceiveBudget(std::size_t highWater, std::size_t lowWater) : state_(std::make_shared<State>()) {
  SetWaterMarks(highWater, lowWater);
}

ReceiveBudget::~ReceiveBudget() {
  // Holds still out release into the state alone.
  std::lock_guard lock(state_->mutex);
  state_->listener = nullptr;
}

void ReceiveBudget::SetWaterMarks(std::size_t highWater, std::size_t lowWater) {
  state_->high.store(highWater, std::memory_order_relaxed);
  // Low is clamped to high: marks of 10 and 20 store a low of 10.
  state_->low.store(std::min(lowWater, highWater), std::memory_order_relaxed);
}

void ReceiveBudget::State::Charge(std::size_t n) {
  const std::size_t now = bytes.fetch_add(n) + n;
  std::size_t was = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads `was`, so the loop ends once any thread has stored a peak at least
  // as high.
  while (now > was && !peak.compare_exchange_weak(was, now, std::memory_order_relaxed)) {
  }
}

void ReceiveBudget::State::Release(std::size_t n) {
  // Sequentially consistent with HoldBack: either this release sees the
  // hold-back, or the hold-back sees this release's bytes gone.
  const std::size_t now = bytes.fetch_sub(n) - n;
  const std::size_t lowMark = low.load(std::memory_order_relaxed);
  if (now > lowMark || !holding.load()) return;
  std::lock_guard lock(mutex);
  // Rechecked under the lock: another release may already have ended the hold-back, or new charges
  // may have lifted the bytes above the mark. This keeps the listener to one call per hold-back.
  if (!holding.load() || bytes.load() > lowMark) return;
  holding.store(false);
  if (listener != nullptr) listener->OnBelowLowWater();
}

void ReceiveBudget::Charge(std::size_t bytes) { state_->Charge(bytes); }
void ReceiveBudget::Release(std::size_t bytes) { state_->Release(bytes); }

void ReceiveBudget::ChargeMessage(WindowMessage& message, std::size_t payloadBytes) const {
  message.Hold(std::make_unique<Hold>(state_, kMessageBytes + payloadBytes));
}

bool ReceiveBudget::HoldBack() {
  State& s = *state_;
  if (s.bytes.load() <= s.high.load(std::memory_order_relaxed)) return false;
  std::lock_guard lock(s.mutex);
  s.holding.store(true);
  if (s.bytes.load() > s.low.load(std::memory_order_relaxed)) {
    s.holdBacks.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  // Released down to the low-water mark meanwhile: nothing to hold back.
  s.holding.store(false);
  return false;
}

void ReceiveBudget::SetListener(IListener* listener) {
  std::lock_guard lock(state_->mutex);
  state_->listener = listener;
}

void ReceiveBudget::RemoveListener(IListener* listener) {
  std::lock_guard lock(state_->mutex);
  if (state_->listener == listener) state_->listener = nullptr;
}

}  // namespace yul
