#pragma once
// Spent packets of the stream go back to the thread that makes packets, which
// refills them in place instead of allocating new ones. The stream's packets
// are made on one thread (the socket's framing and routing, on the UI thread)
// and spent on others (the data manager's worker, later the order-book
// view's): with glibc every block freed on another thread takes the arena
// lock of the thread that allocated it, while that thread keeps allocating
// from the same arena, and both slow down. Returned packets never meet the
// allocator at all.
//
// One thread at a time makes packets (Make, MakeCopy, Kept). Every other
// thread returns its spent packets through a Returner of its own, which
// gathers them and hands each full batch over under one lock. At most kBound
// packets are kept for reuse; the maker frees whatever a batch brings beyond
// that. A packet whose text holds far more than a push's is freed when it is
// returned: a stock master or chart text can be megabytes.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "session/packet.h"

namespace yul {

class PacketRecycler {
 public:
  static constexpr std::size_t kBatch = 256;
  static constexpr std::size_t kBound = 2000;
  // Texts with more storage than this (UTF-16 units) are not kept.
  static constexpr std::size_t kMaxKeptChars = 4096;

  PacketRecycler() = default;
  ~PacketRecycler();
  PacketRecycler(const PacketRecycler&) = delete;
  PacketRecycler& operator=(const PacketRecycler&) = delete;

  // Maker: a packet with what the received-bytes constructor makes of the
  // bytes; a returned one when there is one.
  std::unique_ptr<Packet> Make(const char* bytes, std::size_t count);
  // Maker: a packet with what the text constructor makes of `text` (every
  // "%" turned into "％").
  std::unique_ptr<Packet> MakeCopy(std::u16string_view text);
  // Maker: the packets kept for reuse, its own and those handed over.
  std::size_t Kept() const;
  // Frees what the returners handed over beyond the bound. Any thread may
  // call it; the thread that made the packets is the one that should (the
  // data manager's push does, for a maker that makes new packets and never
  // comes for returned ones).
  void FreeSurplus();

  // A worker's gatherer of spent packets; it lives on that worker and never
  // longer than the recycler.
  class Returner {
   public:
    explicit Returner(PacketRecycler& recycler) : recycler_(recycler) { batch_.reserve(kBatch); }
    // Frees what it has gathered and not yet handed over.
    ~Returner() = default;
    Returner(const Returner&) = delete;
    Returner& operator=(const Returner&) = delete;

    void Return(std::unique_ptr<Packet> packet);
    // Hands over what it has gathered without waiting for a full batch.
    void Flush();

   private:
    PacketRecycler& recycler_;
    std::vector<std::unique_ptr<Packet>> batch_;
  };

 private:
  std::unique_ptr<Packet> Take();
  void HandOver(std::vector<std::unique_ptr<Packet>>& batch);

  std::vector<std::unique_ptr<Packet>> stock_;  // the maker's
  // stock_.size(), for a handover to know the room left.
  std::atomic<std::size_t> stockSize_{0};
  std::atomic<bool> surplusWaiting_{false};
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Packet>> handed_;   // mutex_; ready for the maker
  std::vector<std::unique_ptr<Packet>> surplus_;  // mutex_; for the maker to free
};

}  // namespace yul
