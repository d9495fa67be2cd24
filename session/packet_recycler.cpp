#include "session/packet_recycler.h"

#include <algorithm>
#include <iterator>

namespace yul {

PacketRecycler::~PacketRecycler() = default;

void PacketRecycler::FreeSurplus() {
  if (!surplusWaiting_.load(std::memory_order_relaxed)) return;
  std::vector<std::unique_ptr<Packet>> surplus;
  {
    std::lock_guard lock(mutex_);
    surplus.swap(surplus_);
    surplusWaiting_.store(false, std::memory_order_relaxed);
  }
  // Freed here, on the thread that allocated them.
}

std::unique_ptr<Packet> PacketRecycler::Take() {
  FreeSurplus();
  if (stock_.empty()) {
    std::lock_guard lock(mutex_);
    stock_.swap(handed_);
    stockSize_.store(stock_.size(), std::memory_order_relaxed);
  }
  if (stock_.empty()) return nullptr;
  std::unique_ptr<Packet> packet = std::move(stock_.back());
  stock_.pop_back();
  stockSize_.store(stock_.size(), std::memory_order_relaxed);
  return packet;
}

std::unique_ptr<Packet> PacketRecycler::Make(const char* bytes, std::size_t count) {
  std::unique_ptr<Packet> packet = Take();
  if (!packet) return std::make_unique<Packet>(bytes, count);
  packet->Refill(bytes, count);
  return packet;
}

std::unique_ptr<Packet> PacketRecycler::MakeCopy(std::u16string_view text) {
  std::unique_ptr<Packet> packet = Take();
  if (!packet) return std::make_unique<Packet>(text);
  packet->SetText(text);
  return packet;
}

std::size_t PacketRecycler::Kept() const {
  std::lock_guard lock(mutex_);
  return stock_.size() + handed_.size();
}

void PacketRecycler::HandOver(std::vector<std::unique_ptr<Packet>>& batch) {
  {
    std::lock_guard lock(mutex_);
    // The maker's stock only shrinks between two looks at it under this lock,
    // so the room is never overstated.
    const std::size_t kept = handed_.size() + stockSize_.load(std::memory_order_relaxed);
    std::size_t room = kept < kBound ? kBound - kept : 0;
    auto from = batch.begin();
    const auto take = [&](std::vector<std::unique_ptr<Packet>>& to, std::size_t n) {
      n = std::min<std::size_t>(n, static_cast<std::size_t>(batch.end() - from));
      to.insert(to.end(), std::make_move_iterator(from), std::make_move_iterator(from + static_cast<std::ptrdiff_t>(n)));
      from += static_cast<std::ptrdiff_t>(n);
      return n;
    };
    take(handed_, room);
    // Beyond the bound the maker frees the packets, on its own thread. Only
    // when it has not yet come for earlier surplus are they freed here.
    room = surplus_.size() < kBound ? kBound - surplus_.size() : 0;
    if (take(surplus_, room) > 0) surplusWaiting_.store(true, std::memory_order_relaxed);
  }
  batch.clear();  // what is left: moved-from pointers and the surplus of the surplus
}

void PacketRecycler::Returner::Return(std::unique_ptr<Packet> packet) {
  if (!packet || packet->GetText().capacity() > kMaxKeptChars) return;
  batch_.push_back(std::move(packet));
  if (batch_.size() >= kBatch) Flush();
}

void PacketRecycler::Returner::Flush() {
  if (!batch_.empty()) recycler_.HandOver(batch_);
}

}  // namespace yul
