#pragma once
// The bytes held by received packets that wait in the queues the socket
// feeds: the data manager's receive queue and the order-book view's queue.
// Each queue charges a packet when it is pushed and releases it when its
// worker takes it (or the queue drops it). Above the high-water mark the
// socket stops reading, so the server's sends block in TCP instead of the
// program's memory growing; once the bytes fall to the low-water mark the
// socket reads again. Nothing already received is dropped.
//
// Charge and Release are lock-free on any thread; only a release that ends a
// hold-back takes the lock.

#include <atomic>
#include <cstddef>
#include <mutex>

#include "session/packet.h"

namespace yul {

class ReceiveBudget {
 public:
  static constexpr std::size_t kHighWater = 64u << 20;
  static constexpr std::size_t kLowWater = 32u << 20;

  // Told once per hold-back, on the thread whose release ended it, while the
  // budget's lock is held: it must only hand the news on (RunOnLoop).
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnBelowLowWater() = 0;
  };

  explicit ReceiveBudget(std::size_t highWater = kHighWater, std::size_t lowWater = kLowWater);
  ReceiveBudget(const ReceiveBudget&) = delete;
  ReceiveBudget& operator=(const ReceiveBudget&) = delete;

  // What a queued packet counts for: the object and its text's storage.
  static std::size_t BytesOf(const Packet& packet) {
    return sizeof(Packet) + packet.GetText().capacity() * sizeof(char16_t);
  }

  void Charge(std::size_t bytes);
  void Release(std::size_t bytes);

  // The socket, after it has handed packets on: true when the bytes are above
  // the high-water mark; the listener then hears when they fall to the
  // low-water mark. False leaves nothing pending.
  bool HoldBack();

  // The one listener (the current socket). Removing a listener that is no
  // longer the current one changes nothing; once RemoveListener returns, the
  // listener is not being called and will not be.
  void SetListener(IListener* listener);
  void RemoveListener(IListener* listener);

  std::size_t Bytes() const { return bytes_.load(); }
  // The most ever charged at once.
  std::size_t Peak() const { return peak_.load(std::memory_order_relaxed); }
  // How many hold-backs there have been.
  std::size_t HoldBacks() const { return holdBacks_.load(std::memory_order_relaxed); }
  std::size_t HighWater() const { return high_; }
  std::size_t LowWater() const { return low_; }

 private:
  const std::size_t high_;
  const std::size_t low_;
  std::atomic<std::size_t> bytes_{0};
  std::atomic<std::size_t> peak_{0};
  std::atomic<std::size_t> holdBacks_{0};
  std::atomic<bool> holding_{false};
  std::mutex mutex_;             // guards the end of a hold-back and listener_
  IListener* listener_ = nullptr;
};

}  // namespace yul
