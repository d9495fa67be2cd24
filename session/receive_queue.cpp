#include "session/receive_queue.h"

#include <algorithm>
#include <cstring>

#include "session/packet_recycler.h"

namespace yul {

namespace {
// The first cut lies more than this far into the held bytes.
constexpr std::size_t kMinEnd = 5;
// Reads are appended in pieces of at most this size; the buffer holds one
// piece beyond its capacity.
constexpr std::size_t kPiece = 64 * 1024;

bool EndsPacket(char before2, char before1) { return before2 == 'T' && before1 == '>'; }

std::size_t ValidCapacity(std::int32_t capacity) {
  return static_cast<std::size_t>(std::max<std::int32_t>(capacity, 1));
}
}  // namespace

CMyQueue::CMyQueue(std::int32_t capacity)
    : data_(new char[ValidCapacity(capacity) + kPiece]),
      capacity_(ValidCapacity(capacity)),
      storage_(ValidCapacity(capacity) + kPiece) {}

CMyQueue::~CMyQueue() = default;

void CMyQueue::Push(const char* bytes, std::size_t count) {
  CCritSecLock guard(lock_);
  AppendHeld(bytes, count);
}

void CMyQueue::AppendHeld(const char* bytes, std::size_t count) {
  while (count > 0) {
    if (discarding_) {
      const std::size_t used = DiscardUntilEnd(bytes, count);
      bytes += used;
      count -= used;
      continue;
    }
    const std::size_t piece = std::min(count, kPiece);
    if (end_ - start_ + piece > storage_) {
      // Only when packets were left uncut between pushes: no room at all.
      StartDiscarding();
      continue;
    }
    // The held bytes move to the front when the end is reached, and earlier
    // once more has been cut than is held (so the buffer's start stays warm
    // in the cache); either way a byte moves at most once per byte cut, never
    // once per packet.
    if (end_ + piece > storage_ || (start_ >= kPiece && end_ - start_ <= start_)) {
      const std::size_t held = end_ - start_;
      std::memmove(data_.get(), data_.get() + start_, held);
      scan_ -= start_;
      start_ = 0;
      end_ = held;
    }
    std::memcpy(data_.get() + end_, bytes, piece);
    end_ += piece;
    bytes += piece;
    count -= piece;
    // More than the capacity without a packet end: a packet longer than the
    // buffer. Drop it whole, up to its end.
    if (end_ - start_ > capacity_ && !FindEnd()) StartDiscarding();
  }
}

void CMyQueue::StartDiscarding() {
  const char* d = data_.get();
  const std::size_t held = end_ - start_;
  last_[0] = held >= 2 ? d[end_ - 2] : 0;
  last_[1] = held >= 1 ? d[end_ - 1] : 0;
  start_ = end_ = scan_ = 0;
  discarding_ = true;
}

std::size_t CMyQueue::DiscardUntilEnd(const char* p, std::size_t n) {
  std::size_t from = 0;
  while (from < n) {
    const void* z = std::memchr(p + from, 0, n - from);
    if (z == nullptr) break;
    const std::size_t i = static_cast<std::size_t>(static_cast<const char*>(z) - p);
    const char b1 = i >= 1 ? p[i - 1] : last_[1];
    const char b2 = i >= 2 ? p[i - 2] : (i == 1 ? last_[1] : last_[0]);
    if (EndsPacket(b2, b1)) {
      discarding_ = false;
      return i + 1;
    }
    from = i + 1;
  }
  if (n >= 2) {
    last_[0] = p[n - 2];
    last_[1] = p[n - 1];
  } else if (n == 1) {
    last_[0] = last_[1];
    last_[1] = p[0];
  }
  return n;
}

bool CMyQueue::FindEnd() {
  const char* d = data_.get();
  // NUL bytes between packets belong to no packet, even when they arrive in a
  // later read than the end of the packet before them.
  while (start_ < end_ && d[start_] == 0) ++start_;
  // The scan never lags behind the start: the move to the front subtracts
  // the start from it.
  if (scan_ < start_) scan_ = start_;
  if (end_ - start_ <= kMinEnd) {
    if (start_ == end_) start_ = end_ = scan_ = 0;
    return false;
  }
  std::size_t from = std::max(scan_, start_ + kMinEnd);
  while (from < end_) {
    const void* z = std::memchr(d + from, 0, end_ - from);
    if (z == nullptr) break;
    const std::size_t i = static_cast<std::size_t>(static_cast<const char*>(z) - d);
    if (EndsPacket(d[i - 2], d[i - 1])) {
      scan_ = i;
      return true;
    }
    from = i + 1;
  }
  scan_ = end_;
  return false;
}

bool CMyQueue::CutHeld(std::string_view& bytes) {
  if (!FindEnd()) return false;
  // The bytes stay where they are until the next Push, so the view holds.
  bytes = std::string_view(data_.get() + start_, scan_ + 1 - start_);
  start_ = scan_ = scan_ + 1;
  return true;
}

bool CMyQueue::Cut(std::string_view& bytes) {
  CCritSecLock guard(lock_);
  return CutHeld(bytes);
}

std::unique_ptr<Packet> CMyQueue::Pop() {
  CCritSecLock guard(lock_);  // held while the text is made from the bytes
  std::string_view bytes;
  if (!CutHeld(bytes)) return nullptr;
  return std::make_unique<Packet>(bytes.data(), bytes.size());
}

std::size_t CMyQueue::PushAndCutWith(const char* bytes, std::size_t count, EachFn each, void* context) {
  CCritSecLock guard(lock_);
  std::size_t n = 0;
  std::string_view v;
  // Packets left whole by a caller that pushed without cutting come first.
  while (CutHeld(v)) {
    each(context, v);
    ++n;
  }
  const char* p = bytes;
  std::size_t left = count;
  if (discarding_) {
    const std::size_t used = DiscardUntilEnd(p, left);
    p += used;
    left -= used;
    if (discarding_) return n;
  }
  if (end_ > start_) {
    // A packet begun in an earlier read: complete it in the buffer. The held
    // bytes hold no end, so its end is the first one in these bytes (at least
    // kMinEnd into the packet).
    const std::size_t held = end_ - start_;
    const char* d = data_.get();
    std::size_t from = held >= kMinEnd ? 0 : kMinEnd - held;
    std::size_t endAt = left;
    while (from < left) {
      const void* z = std::memchr(p + from, 0, left - from);
      if (z == nullptr) break;
      const std::size_t i = static_cast<std::size_t>(static_cast<const char*>(z) - p);
      const char b1 = i >= 1 ? p[i - 1] : d[end_ - 1];
      const char b2 = i >= 2 ? p[i - 2] : (i == 1 ? d[end_ - 1] : d[end_ - 2]);
      if (EndsPacket(b2, b1)) {
        endAt = i;
        break;
      }
      from = i + 1;
    }
    if (endAt == left) {
      AppendHeld(p, left);
      return n;
    }
    AppendHeld(p, endAt + 1);
    p += endAt + 1;
    left -= endAt + 1;
    while (CutHeld(v)) {
      each(context, v);
      ++n;
    }
  }
  // The buffer is empty now: cut the rest where it lies.
  std::size_t pos = 0;
  for (;;) {
    while (pos < left && p[pos] == 0) ++pos;  // NULs between packets
    if (left - pos <= kMinEnd) break;
    std::size_t from = pos + kMinEnd;
    bool found = false;
    while (from < left) {
      const void* z = std::memchr(p + from, 0, left - from);
      if (z == nullptr) break;
      const std::size_t i = static_cast<std::size_t>(static_cast<const char*>(z) - p);
      if (EndsPacket(p[i - 2], p[i - 1])) {
        each(context, std::string_view(p + pos, i + 1 - pos));
        ++n;
        pos = i + 1;
        found = true;
        break;
      }
      from = i + 1;
    }
    if (!found) break;
  }
  // The start of the next packet waits in the buffer, already scanned.
  if (pos < left) {
    AppendHeld(p + pos, left - pos);
    if (!discarding_ && end_ - start_ == left - pos) scan_ = end_;
  }
  return n;
}

std::size_t CMyQueue::PushAndPopAll(const char* bytes, std::size_t count, std::vector<std::unique_ptr<Packet>>& out) {
  return PushAndCut(bytes, count, [&out](std::string_view b) { out.push_back(std::make_unique<Packet>(b.data(), b.size())); });
}

std::size_t CMyQueue::PushAndPopAll(const char* bytes, std::size_t count, std::vector<std::unique_ptr<Packet>>& out,
                                   PacketRecycler& recycler) {
  return PushAndCut(bytes, count, [&](std::string_view b) { out.push_back(recycler.Make(b.data(), b.size())); });
}

void CMyQueue::Clear() {
  CCritSecLock guard(lock_);
  start_ = end_ = scan_ = 0;
  discarding_ = false;
  last_[0] = last_[1] = 0;
}

std::int32_t CMyQueue::GetLength() const {
  CCritSecLock guard(lock_);
  return static_cast<std::int32_t>(end_ - start_);
}

bool CMyQueue::IsDiscarding() const {
  CCritSecLock guard(lock_);
  return discarding_;
}

}  // namespace yul
