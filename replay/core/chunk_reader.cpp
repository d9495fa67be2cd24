/*
 * Runs each Start's decode on a fresh thread and posts the result to the target. Stop joins the
 * previous thread first, so at most one read runs and thread_ is never assigned while still
 * joinable.
 */
#include "replay/core/chunk_reader.h"

#include <utility>

namespace yul {

std::uint64_t ChunkReader::Start(std::unique_ptr<Packet> reply, ChunkSource source, WindowHandle target) {
  Stop();
  // Numbers start at 1. Each read carries its own number in the message and in the payload.
  const std::uint64_t number = ++number_;
  thread_ = std::thread([this, reply = std::move(reply), source, target, number] {
    auto read = std::make_unique<ChunkRead>();
    read->number = number;
    read->source = source;
    read->chunk = ReadReplayChunk(*reply, decoder_);
    poster_.Post(target, WindowMessage(kReadMessage, static_cast<std::uintptr_t>(number)).With(std::move(read)));
  });
  return number;
}

void ChunkReader::Stop() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace yul
