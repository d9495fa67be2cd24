#pragma once
// What the dispatch fuzzer does with one input. Byte 0 picks the view mode
// and the search kind; the rest is a stream of received packets separated by
// NUL bytes, each applied in turn by the dispatcher to a fresh data manager
// (no worker: the calls run here under the dispatch mutex, as the worker
// makes them). A fresh manager per input keeps every run reproducible and
// lets the leak check see each input's frees. The regression test replays
// the kept corpus through the same function.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "decoder/kj_comm_dec.h"
#include "session/data_manager.h"
#include "session/packet_dispatcher.h"
#include "session/payload_decoder.h"

namespace yul {

// Swallows the posts (their payloads are freed with the message).
class DiscardingPoster final : public IMessagePoster {
 public:
  bool Post(WindowHandle, WindowMessage) override {
    posts.fetch_add(1, std::memory_order_relaxed);
    return true;
  }
  std::atomic<std::uint64_t> posts{0};
};

inline void FuzzDispatchOnce(const std::uint8_t* data, std::size_t size) {
  static const LibraryDecoder decoder(&GB_DEC, &GB_FREE, &GB_DEC_LIMIT);
  static DiscardingPoster poster;
  // A folder under a file: the settings files can be neither read nor
  // written, so no run touches the disk.
  CDataManager dm("/dev/null/yul-dispatch-fuzz");
  dm.SetPoster(&poster);
  dm.SetMainWindow(1);
  dm.SetTopBar(2);
  dm.SetKJView(3);
  dm.SetHogaView(4);
  dm.SetDispatcher(std::make_unique<CPacketDispatcher>(dm, decoder));
  if (size == 0) return;
  static constexpr std::int32_t kKinds[] = {3004, 3005, 3006, 3007, 3016};
  dm.SetViewMode(data[0] & 1);
  dm.StoreSearchKind(kKinds[(data[0] >> 1) % 5]);
  const char* p = reinterpret_cast<const char*>(data + 1);
  std::size_t left = size - 1;
  while (left > 0) {
    const void* nul = std::memchr(p, 0, left);
    const std::size_t len = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - p) + 1 : left;
    Packet packet(p, len);
    dm.Dispatch(packet);
    p += len;
    left -= len;
  }
}

}  // namespace yul
