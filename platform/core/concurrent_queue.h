#pragma once
// A first-in first-out queue of owned items shared between threads: any
// thread pushes, a consumer waits on it (woken by a push or by its stop
// token, never by polling) and takes items one by one. Items are moved in and
// out whole, so a std::unique_ptr travels without copies and nothing is freed
// while the queue's lock is held by a caller that could be surprised by it:
// every operation that removes items hands them back to the caller.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace yul {

template <typename T>
class ConcurrentQueue {
 public:
  ConcurrentQueue() = default;
  ConcurrentQueue(const ConcurrentQueue&) = delete;
  ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

  void Push(T item) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      items_.push_back(std::move(item));
      wake = waiting_ > 0;
    }
    if (wake) ready_.notify_one();
  }

  // Pushes make(0) ... make(n - 1) in that order under one take of the lock,
  // waking a consumer once: for a producer that hands over a batch.
  template <typename Make>
  void PushEach(std::size_t n, Make make) {
    if (n == 0) return;
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      for (std::size_t i = 0; i < n; ++i) items_.push_back(make(i));
      wake = waiting_ > 0;
    }
    if (wake) ready_.notify_one();
  }

  // Pushes and, while more than `bound` items are queued, takes the oldest
  // out again. With a queue that never exceeds `bound`, at most one item comes
  // back; the caller frees it outside the lock. The bound holds at every
  // moment a reader can observe.
  std::optional<T> PushBounded(T item, std::size_t bound) {
    std::optional<T> evicted;
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      items_.push_back(std::move(item));
      while (items_.size() > bound) {
        evicted.emplace(std::move(items_.front()));
        items_.pop_front();
      }
      wake = waiting_ > 0 && !items_.empty();
    }
    if (wake) ready_.notify_one();
    return evicted;
  }

  std::optional<T> TryPop() {
    std::lock_guard lock(mutex_);
    return PopLocked();
  }

  // Blocks until an item is there (and takes it) or `stop` is requested
  // (nothing is taken, even when items wait).
  std::optional<T> Pop(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    if (!WaitLocked(lock, stop)) return std::nullopt;
    return PopLocked();
  }

  // Blocks until the queue holds an item, without taking it; false when
  // `stop` was requested. For a consumer that must take another lock before
  // it takes the item.
  bool WaitForItem(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    return WaitLocked(lock, stop);
  }

  // Takes every item, oldest first.
  std::vector<T> Drain() {
    std::vector<T> out;
    std::lock_guard lock(mutex_);
    out.reserve(items_.size());
    for (auto& item : items_) out.push_back(std::move(item));
    items_.clear();
    return out;
  }

  // Moves every item to the end of `out`, oldest first: one lock for a
  // whole batch. Into an empty `out` the two swap their contents, so a
  // consumer that drains under a lock of its own holds that lock for no time
  // however many items wait.
  void DrainInto(std::deque<T>& out) {
    std::lock_guard lock(mutex_);
    if (out.empty()) {
      out.swap(items_);
      return;
    }
    for (auto& item : items_) out.push_back(std::move(item));
    items_.clear();
  }

  // Takes every item for which `pred` holds, oldest first; the others stay in
  // their order.
  template <typename Pred>
  std::vector<T> RemoveIf(Pred pred) {
    std::vector<T> out;
    std::lock_guard lock(mutex_);
    std::deque<T> kept;
    for (auto& item : items_) {
      if (pred(static_cast<const T&>(item)))
        out.push_back(std::move(item));
      else
        kept.push_back(std::move(item));
    }
    items_.swap(kept);
    return out;
  }

  std::size_t Size() const {
    std::lock_guard lock(mutex_);
    return items_.size();
  }
  bool Empty() const { return Size() == 0; }

 private:
  std::optional<T> PopLocked() {
    if (items_.empty()) return std::nullopt;
    std::optional<T> item(std::move(items_.front()));
    items_.pop_front();
    return item;
  }

  bool WaitLocked(std::unique_lock<std::mutex>& lock, std::stop_token& stop) {
    ++waiting_;
    const bool ready = ready_.wait(lock, stop, [this] { return !items_.empty(); });
    --waiting_;
    return ready && !stop.stop_requested();
  }

  mutable std::mutex mutex_;
  std::condition_variable_any ready_;
  std::deque<T> items_;
  std::size_t waiting_ = 0;  // consumers inside a wait; guarded by mutex_
};

}  // namespace yul
