#pragma once
// What the framing fuzzer does with one input; the regression test replays
// the kept corpus through the same function. Byte 0 chooses how the rest is
// cut into reads, and with its high bit a packet longer than the buffer's
// 64 KiB pieces goes first, so that short inputs also run where the held
// bytes move to the front. Checks: a queue that never overflows cuts the
// same packets whatever the cutting, through Push/Cut, Push/Pop, PushAndCut
// and PushAndPopAll; Pop and PushAndPopAll give the texts of the received-
// bytes constructor; every cut ends a packet as the rule says; a small queue
// that overflows stays within its room.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "session/packet.h"
#include "session/receive_queue.h"

namespace yul {

inline bool FuzzFramingOnce(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > (128u << 10)) return true;
  std::uint32_t state = data[0] * 2654435761u + 1;
  static const std::string kLead = "<PKT><GBN>3002</GBN><DATA>" + std::string(66000, 'L') + "</DATA></PKT>" + '\0';
  static std::string stream;
  stream.clear();
  if ((data[0] & 0x80) != 0) stream = kLead;
  stream.append(reinterpret_cast<const char*>(data + 1), size - 1);
  const char* bytes = stream.data();
  const std::size_t n = stream.size();
  auto nextLen = [&state]() {
    state = state * 1664525u + 1013904223u;
    const std::uint32_t r = state >> 8;
    return static_cast<std::size_t>(1 + ((r & 3) == 0 ? r % 5000 : r % 40));
  };
  auto cutsEnd = [](std::string_view b) {
    return b.size() >= 6 && b[b.size() - 1] == '\0' && b[b.size() - 2] == '>' && b[b.size() - 3] == 'T';
  };

  // Streams stay below 256 KiB, so the large queues never overflow. Made
  // once: a fresh buffer per input would cost more than the framing.
  constexpr std::int32_t kRoom = 256 << 10;
  static CMyQueue whole(kRoom), chunked(kRoom), inPlace(kRoom), popping(kRoom), making(kRoom), small(96);
  for (CMyQueue* q : {&whole, &chunked, &inPlace, &popping, &making, &small}) q->Clear();
  std::vector<std::string> a, b, c;
  std::vector<std::u16string> popped, made;
  std::vector<std::unique_ptr<Packet>> out;
  bool ends = true;
  std::string_view v;
  whole.Push(bytes, n);
  while (whole.Cut(v)) {
    if (!cutsEnd(v)) return false;
    a.emplace_back(v);
  }
  for (std::size_t at = 0; at < n;) {
    const std::size_t len = std::min(nextLen(), n - at);
    chunked.Push(bytes + at, len);
    small.Push(bytes + at, len);
    popping.Push(bytes + at, len);
    inPlace.PushAndCut(bytes + at, len, [&](std::string_view cut) {
      ends &= cutsEnd(cut);
      c.emplace_back(cut);
    });
    out.clear();
    making.PushAndPopAll(bytes + at, len, out);
    for (const auto& p : out) made.push_back(p->GetText());
    at += len;
    while (chunked.Cut(v)) {
      if (!cutsEnd(v)) return false;
      b.emplace_back(v);
    }
    while (auto p = popping.Pop()) popped.push_back(p->GetText());
    while (auto p = small.Pop()) {
      if (p->GetText().find(u'\0') != std::u16string::npos) return false;
    }
    if (small.GetLength() < 0 || small.GetLength() > 96 + 64 * 1024) return false;
  }
  if (!ends || a != b || a != c || popped.size() != a.size() || made != popped) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Packet(a[i].data(), a[i].size()).GetText() != popped[i]) return false;
  }
  return true;
}

}  // namespace yul
