#pragma once
// Reads a recorded chunk of the replay day (ReadReplayChunk: the decode of
// its DATA and CDATA and their lines) on a thread of its own: a chunk may
// take a decode of many megabytes and tens of thousands of lines, which on
// the UI thread would hold every window for one long turn. The result is
// posted to the target as kReadMessage with a ChunkRead payload; the player
// stores it on the UI thread. One chunk at a time: Start waits for the read
// before it (whose result has been posted by then). Start and Stop are the
// UI thread's. No wx header here.

#include <cstdint>
#include <memory>
#include <thread>

#include "platform/core/window_message.h"
#include "replay/core/replay_chunk.h"
#include "session/packet.h"

namespace yul {

class IPayloadDecoder;

// Where a recorded chunk came from: the day's first, downloaded behind the
// load panel, or a later one over the session.
enum class ChunkSource { kDownload, kSession };

struct ChunkRead {
  std::uint64_t number = 0;  // Start's
  ChunkSource source = ChunkSource::kSession;
  ReplayChunk chunk;
};

class ChunkReader {
 public:
  // Above every UM_* number, beside the download's.
  static constexpr std::uint32_t kReadMessage = 0x7FFF0203u;

  // `poster` and `decoder` outlive this object (Stop joins the read).
  ChunkReader(IMessagePoster& poster, const IPayloadDecoder& decoder) : poster_(poster), decoder_(decoder) {}
  ~ChunkReader() { Stop(); }
  ChunkReader(const ChunkReader&) = delete;
  ChunkReader& operator=(const ChunkReader&) = delete;

  // Reads `reply` and posts the result to `target`; returns its number
  // (from 1).
  std::uint64_t Start(std::unique_ptr<Packet> reply, ChunkSource source, WindowHandle target);
  // Waits for a read under way; its result, if posted, goes with the
  // target's registration.
  void Stop();

 private:
  IMessagePoster& poster_;
  const IPayloadDecoder& decoder_;
  std::thread thread_;
  std::uint64_t number_ = 0;
};

}  // namespace yul
