#pragma once
// What the framing fuzzer does with one input; the regression test replays
// the kept corpus through the same function. Byte 0 chooses how the rest is
// cut into reads, and with its two high bits set a packet longer than the
// buffer's 64 KiB pieces goes first (in one read but for its last bytes, which
// begin the cut reads), so that short inputs also run where the held bytes
// move to the front. Checks: a queue that never overflows cuts the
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
  // Its text ends at the NUL inside (not a packet end), so it costs little.
  static const std::string kLead =
      std::string("<PKT><GBN>3002</GBN><DATA>\0", 27) + std::string(66000, 'L') + "</DATA></PKT>" + '\0';
  static std::string stream;
  stream.clear();
  std::size_t head = 0;  // pushed in one read before the cut reads
  if ((data[0] & 0xC0) == 0xC0) {
    stream = kLead;
    head = kLead.size() - 8;
  }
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
  // The cuts of the one whole push are what every other way must give; the
  // others are compared as they come, so no large text is copied.
  std::vector<std::string_view> a;  // into `whole`, which takes no further push
  std::vector<std::u16string> want;
  std::size_t ib = 0, ic = 0, ip = 0, im = 0;
  bool same = true;
  std::string_view v;
  whole.Push(bytes, n);
  while (whole.Cut(v)) {
    if (!cutsEnd(v)) return false;
    a.push_back(v);
    want.push_back(Packet(v.data(), v.size()).GetText());
  }
  std::vector<std::unique_ptr<Packet>> out;
  for (std::size_t at = 0; at < n;) {
    const std::size_t len = at == 0 && head > 0 ? head : std::min(nextLen(), n - at);
    chunked.Push(bytes + at, len);
    small.Push(bytes + at, len);
    popping.Push(bytes + at, len);
    inPlace.PushAndCut(bytes + at, len, [&](std::string_view cut) {
      same = same && cutsEnd(cut) && ic < a.size() && cut == a[ic];
      ++ic;
    });
    out.clear();
    making.PushAndPopAll(bytes + at, len, out);
    for (const auto& p : out) {
      if (im >= want.size() || p->GetText() != want[im++]) return false;
    }
    at += len;
    while (chunked.Cut(v)) {
      if (ib >= a.size() || v != a[ib++]) return false;
    }
    while (auto p = popping.Pop()) {
      if (ip >= want.size() || p->GetText() != want[ip++]) return false;
    }
    while (auto p = small.Pop()) {
      if (p->GetText().find(u'\0') != std::u16string::npos) return false;
    }
    if (small.GetLength() < 0 || small.GetLength() > 96 + 64 * 1024) return false;
  }
  return same && ib == a.size() && ic == a.size() && ip == a.size() && im == a.size();
}

}  // namespace yul
