/*
 * libFuzzer entry running each input through the replay chunk body, which aborts on failure.
 */
#include "fuzz/replay_chunk_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  yul::FuzzReplayChunkOnce(data, size);
  return 0;
}
