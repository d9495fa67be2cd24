/*
 * libFuzzer entry that aborts whenever the framing checks fail, so the fuzzer keeps that input.
 */
#include <cstdlib>

#include "fuzz/framing_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!yul::FuzzFramingOnce(data, size)) std::abort();
  return 0;
}
