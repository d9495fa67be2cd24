/*
 * Keeps handled or discarded packets in arrival order and drops the oldest whenever the count or
 * byte cap is passed. Park and ParkAll share ParkLocked and refresh the relaxed size and byte
 * copies under the mutex. Drain hands every packet out and zeroes both.
 */
#include "session/done_queue.h"

#include "session/receive_budget.h"

namespace yul {

void DoneQueue::Park(std::unique_ptr<Packet> packet, PacketRecycler::Returner* spent) {
  if (!packet) return;
  // Declared outside the locked block, so packets pushed out are destroyed only after the mutex is
  // released.
  std::vector<std::unique_ptr<Packet>> freed;  // only when spent is null
  {
    std::lock_guard lock(mutex_);
    ParkLocked(std::move(packet), spent, freed);
    size_.store(items_.size(), std::memory_order_relaxed);
    bytes_.store(held_, std::memory_order_relaxed);
  }
}

void DoneQueue::ParkAll(std::vector<std::unique_ptr<Packet>>& packets, PacketRecycler::Returner* spent) {
  std::vector<std::unique_ptr<Packet>> freed;  // only when spent is null
  {
    std::lock_guard lock(mutex_);
    for (auto& packet : packets) {
      if (packet) ParkLocked(std::move(packet), spent, freed);
    }
    size_.store(items_.size(), std::memory_order_relaxed);
    bytes_.store(held_, std::memory_order_relaxed);
  }
  packets.clear();
}

void DoneQueue::ParkLocked(std::unique_ptr<Packet> packet, PacketRecycler::Returner* spent,
                           std::vector<std::unique_ptr<Packet>>& freed) {
  const std::size_t bytes = ReceiveBudget::BytesOf(*packet);
  items_.push_back(Parked{std::move(packet), bytes});
  held_ += bytes;
  // With a bound of 1000, the 1001st park pushes out one packet. A single packet larger than the
  // byte cap pushes itself out too, leaving the queue empty.
  while (!items_.empty() && (items_.size() > maxPackets_ || held_ > maxBytes_)) {
    Parked& oldest = items_.front();
    held_ -= oldest.bytes;
    if (spent != nullptr) {
      spent->Return(std::move(oldest.packet));
    } else {
      freed.push_back(std::move(oldest.packet));
    }
    items_.pop_front();
  }
}

std::vector<std::unique_ptr<Packet>> DoneQueue::Drain() {
  std::vector<std::unique_ptr<Packet>> out;
  std::lock_guard lock(mutex_);
  out.reserve(items_.size());
  for (auto& item : items_) out.push_back(std::move(item.packet));
  items_.clear();
  held_ = 0;
  size_.store(0, std::memory_order_relaxed);
  bytes_.store(0, std::memory_order_relaxed);
  return out;
}

}  // namespace yul
