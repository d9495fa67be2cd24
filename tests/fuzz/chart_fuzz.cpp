/*
 * Runs each fuzzer input once through FuzzChartOnce and returns 0.
 */
#include "fuzz/chart_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  yul::FuzzChartOnce(data, size);
  return 0;
}
