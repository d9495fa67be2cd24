/*
 * libFuzzer entry feeding each input to the order-book body, whose checks abort on failure.
 */
#include "fuzz/hoga_book_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  yul::FuzzHogaBookOnce(data, size);
  return 0;
}
