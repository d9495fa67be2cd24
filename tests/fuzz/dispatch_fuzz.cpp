/*
 * libFuzzer entry that hands every input to the dispatch body and always returns 0.
 */
#include "fuzz/dispatch_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  yul::FuzzDispatchOnce(data, size);
  return 0;
}
