#pragma once
// Packets already handled (or discarded unhandled) are kept a while before
// they are freed: the newest kPackets of them, and no more than kBytes
// together, so that a run of very large packets cannot keep gigabytes alive.
// The oldest beyond either limit go. Any thread parks; the worker's parks
// hand what goes to its Returner, other threads free it at once.

#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "session/packet.h"
#include "session/packet_recycler.h"

namespace yul {

class DoneQueue {
 public:
  DoneQueue(std::size_t maxPackets, std::size_t maxBytes) : maxPackets_(maxPackets), maxBytes_(maxBytes) {}
  DoneQueue(const DoneQueue&) = delete;
  DoneQueue& operator=(const DoneQueue&) = delete;

  // Parks `packet`; what the limits push out goes to `spent`, or is freed
  // when `spent` is null.
  void Park(std::unique_ptr<Packet> packet, PacketRecycler::Returner* spent);
  // Parks every packet of `packets` in order under one take of the lock, as
  // that many Parks would, and empties it.
  void ParkAll(std::vector<std::unique_ptr<Packet>>& packets, PacketRecycler::Returner* spent);
  // Takes every packet, oldest first.
  std::vector<std::unique_ptr<Packet>> Drain();

  std::size_t Size() const { return size_.load(std::memory_order_relaxed); }
  std::size_t Bytes() const { return bytes_.load(std::memory_order_relaxed); }

 private:
  struct Parked {
    std::unique_ptr<Packet> packet;
    std::size_t bytes;
  };

  void ParkLocked(std::unique_ptr<Packet> packet, PacketRecycler::Returner* spent,
                  std::vector<std::unique_ptr<Packet>>& freed);

  const std::size_t maxPackets_;
  const std::size_t maxBytes_;
  std::mutex mutex_;
  std::deque<Parked> items_;  // mutex_
  std::size_t held_ = 0;      // mutex_: the bytes of items_
  // Copies for readers that take no lock.
  std::atomic<std::size_t> size_{0};
  std::atomic<std::size_t> bytes_{0};
};

}  // namespace yul
