#pragma once
// The bytes that the socket has read and that no thread is done with yet:
// packets waiting in the queues the socket feeds (the data manager's receive
// queue and the order-book view's queue), and the window messages that carry
// them or what was made of them to the UI thread. A queue charges a packet
// when it is pushed and releases it when its worker takes it (or the queue
// drops it); a posted message carries its charge as a hold
// (ChargeMessage), released when the message is destroyed: after its
// handler has run, or when the post is refused, its window goes or the loop
// ends. Above the high-water mark the socket stops reading, so the server's
// sends block in TCP instead of the program's memory growing; once the bytes
// fall to the low-water mark the socket reads again. Nothing already
// received is dropped.
//
// Charge and Release are lock-free on any thread; only a release that ends a
// hold-back takes the lock. A hold may outlive the budget (a message still
// queued when the data manager goes): it then counts against nothing.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

#include "platform/core/window_message.h"
#include "session/packet.h"

namespace yul {

class ReceiveBudget {
 public:
  static constexpr std::size_t kHighWater = 64u << 20;
  static constexpr std::size_t kLowWater = 32u << 20;
  // What a posted message counts for besides its payload: the message, its
  // place in the loop's queue and its hold.
  static constexpr std::size_t kMessageBytes = 160;

  // Told once per hold-back, on the thread whose release ended it, while the
  // budget's lock is held: it must only hand the news on (RunOnLoop).
  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnBelowLowWater() = 0;
  };

  explicit ReceiveBudget(std::size_t highWater = kHighWater, std::size_t lowWater = kLowWater);
  ~ReceiveBudget();
  ReceiveBudget(const ReceiveBudget&) = delete;
  ReceiveBudget& operator=(const ReceiveBudget&) = delete;

  // What a queued packet counts for: the object and its text's storage.
  static std::size_t BytesOf(const Packet& packet) {
    return sizeof(Packet) + packet.GetText().capacity() * sizeof(char16_t);
  }

  void Charge(std::size_t bytes);
  void Release(std::size_t bytes);

  // Charges kMessageBytes + `payloadBytes` for as long as `message` lives:
  // the charge travels with it (moves with it, is released when it is
  // destroyed). Charge a message just before posting it.
  void ChargeMessage(WindowMessage& message, std::size_t payloadBytes) const;

  // The socket, after it has handed packets on: true when the bytes are above
  // the high-water mark; the listener then hears when they fall to the
  // low-water mark. False leaves nothing pending.
  bool HoldBack();

  // The one listener (the current socket). Removing a listener that is no
  // longer the current one changes nothing; once RemoveListener returns, the
  // listener is not being called and will not be.
  void SetListener(IListener* listener);
  void RemoveListener(IListener* listener);

  // Other marks, for tests and benchmarks that show the hold-back with
  // little data; set them before anything is charged.
  void SetWaterMarks(std::size_t highWater, std::size_t lowWater);

  std::size_t Bytes() const { return state_->bytes.load(); }
  // The most ever charged at once.
  std::size_t Peak() const { return state_->peak.load(std::memory_order_relaxed); }
  // How many hold-backs there have been.
  std::size_t HoldBacks() const { return state_->holdBacks.load(std::memory_order_relaxed); }
  std::size_t HighWater() const { return state_->high.load(std::memory_order_relaxed); }
  std::size_t LowWater() const { return state_->low.load(std::memory_order_relaxed); }

 private:
  // Shared with the holds that messages carry.
  struct State {
    void Charge(std::size_t bytes);
    void Release(std::size_t bytes);

    std::atomic<std::size_t> high;
    std::atomic<std::size_t> low;
    std::atomic<std::size_t> bytes{0};
    std::atomic<std::size_t> peak{0};
    std::atomic<std::size_t> holdBacks{0};
    std::atomic<bool> holding{false};
    std::mutex mutex;  // guards the end of a hold-back and listener
    IListener* listener = nullptr;
  };
  class Hold;

  const std::shared_ptr<State> state_;
};

}  // namespace yul
