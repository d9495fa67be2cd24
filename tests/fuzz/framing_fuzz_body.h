#pragma once
// What the framing fuzzer does with one input; the regression test replays
// the kept corpus through the same function. Byte 0 chooses how the rest is
// cut into reads. Checks: a queue that never overflows cuts the same packets
// whatever the cutting, through Push/Cut and through PushAndCut; every cut
// ends a packet as the rule says; a small queue that overflows stays within
// its room.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "session/receive_queue.h"

namespace yul {

inline bool FuzzFramingOnce(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > (128u << 10)) return true;
  std::uint32_t state = data[0] * 2654435761u + 1;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const std::size_t n = size - 1;
  auto nextLen = [&state]() {
    state = state * 1664525u + 1013904223u;
    const std::uint32_t r = state >> 8;
    return static_cast<std::size_t>(1 + ((r & 3) == 0 ? r % 5000 : r % 40));
  };
  auto cutsEnd = [](std::string_view b) {
    return b.size() >= 6 && b[b.size() - 1] == '\0' && b[b.size() - 2] == '>' && b[b.size() - 3] == 'T';
  };

  // Inputs stay below 128 KiB, so the two large queues never overflow. Made
  // once: a fresh buffer per input would cost more than the framing.
  static CMyQueue whole(128 << 10), chunked(128 << 10), inPlace(128 << 10), small(96);
  whole.Clear();
  chunked.Clear();
  inPlace.Clear();
  small.Clear();
  std::vector<std::string> a, b, c;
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
    inPlace.PushAndCut(bytes + at, len, [&](std::string_view cut) {
      ends &= cutsEnd(cut);
      c.emplace_back(cut);
    });
    at += len;
    while (chunked.Cut(v)) {
      if (!cutsEnd(v)) return false;
      b.emplace_back(v);
    }
    while (auto p = small.Pop()) {
      if (p->GetText().find(u'\0') != std::u16string::npos) return false;
    }
    if (small.GetLength() < 0 || small.GetLength() > 96 + 64 * 1024) return false;
  }
  return ends && a == b && a == c;
}

}  // namespace yul
