#pragma once
// The socket's receive buffer and packet splitter. Received bytes are
// appended as they arrive; Pop cuts complete packets off the front. A packet
// ends at a NUL byte that follows "T>" (the end of "</PKT>"); there is no
// escaping, so such bytes inside a value end the packet there.
//
// The scan resumes where the previous one stopped, so a packet that arrives
// in many small chunks is scanned once, and cut packets only move a read
// offset: the held bytes are moved to the front only when the buffer's end
// is reached.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "session/locks.h"
#include "session/packet.h"

namespace yul {

class PacketRecycler;

class CMyQueue {
 public:
  static constexpr std::int32_t kCapacity = 16 * 1024 * 1024;

  explicit CMyQueue(std::int32_t capacity = kCapacity);
  virtual ~CMyQueue();
  CMyQueue(const CMyQueue&) = delete;
  CMyQueue& operator=(const CMyQueue&) = delete;

  // Appends received bytes. When more than the capacity is held without a
  // packet end, those bytes are dropped together with everything up to the
  // next packet end, so the next packet cut is a whole one, never the tail of
  // another. (The buffer has room for one read beyond the capacity, so a
  // packet that ends within the read that crosses the capacity is kept.)
  void Push(const char* bytes, std::size_t count);

  // The first complete packet, or null. Call until null after each Push.
  std::unique_ptr<Packet> Pop();
  // The same cut without making the text: the packet's bytes up to and
  // including its end NUL, valid until the next Push or Clear.
  bool Cut(std::string_view& bytes);

  // Push, then every complete packet in order, under one take of the lock:
  // the same packets as Push followed by Pop until none. Packets that lie
  // whole inside `bytes` are cut where they lie instead of being copied into
  // the buffer; only a packet that spans reads is kept here. `each` gets a
  // packet's bytes up to and including its end NUL (std::string_view), valid
  // during the call only. Returns the number of packets.
  template <typename F>
  std::size_t PushAndCut(const char* bytes, std::size_t count, F&& each) {
    return PushAndCutWith(bytes, count, &CallEach<std::remove_reference_t<F>>, &each);
  }
  // PushAndCut that makes each packet and appends it to `out`.
  std::size_t PushAndPopAll(const char* bytes, std::size_t count, std::vector<std::unique_ptr<Packet>>& out);
  // The same with the packets refilled from spent ones (on the recycler's
  // maker thread).
  std::size_t PushAndPopAll(const char* bytes, std::size_t count, std::vector<std::unique_ptr<Packet>>& out,
                            PacketRecycler& recycler);

  // Drops everything held (a new connection starts clean).
  void Clear();

  std::int32_t GetLength() const;
  // True while bytes are being dropped after an overflow.
  bool IsDiscarding() const;

 private:
  // Skips NULs at the front, then finds the first packet end among the held
  // bytes, resuming the scan; on success scan_ points at its NUL byte.
  bool FindEnd();
  // One cut with the lock held; false when no complete packet is held.
  bool CutHeld(std::string_view& bytes);
  // Push's work with the lock held.
  void AppendHeld(const char* bytes, std::size_t count);
  using EachFn = void (*)(void*, std::string_view);
  template <typename F>
  static void CallEach(void* f, std::string_view bytes) {
    (*static_cast<F*>(f))(bytes);
  }
  std::size_t PushAndCutWith(const char* bytes, std::size_t count, EachFn each, void* context);
  void StartDiscarding();
  // Drops bytes up to and including the next packet end in [p, p + n);
  // returns how many bytes of the chunk it consumed (n when none was found).
  std::size_t DiscardUntilEnd(const char* p, std::size_t n);

  mutable CCriticalSection lock_;
  std::unique_ptr<char[]> data_;
  std::size_t capacity_;
  std::size_t storage_;  // capacity_ plus room for one read
  std::size_t start_ = 0;  // first held byte
  std::size_t end_ = 0;    // one past the last held byte
  std::size_t scan_ = 0;   // the scan for a packet end resumes here (absolute)
  bool discarding_ = false;
  char last_[2] = {0, 0};  // the two bytes before a chunk while discarding
};

}  // namespace yul
