/*
 * Replays every saved chart fuzz input through FuzzChartOnce, and fails if the corpus yields no
 * inputs.
 */
#include <gtest/gtest.h>

#include "fuzz/chart_fuzz_body.h"
#include "support/fuzz_corpus.h"

namespace yul {
namespace {

TEST(ChartFuzzCorpus, EveryKeptInputHoldsTheRules) {
  const auto inputs = test::FuzzCorpus("chart");
  EXPECT_GT(inputs.size(), 0u);
  for (const auto& in : inputs) FuzzChartOnce(in.data(), in.size());
}

}  // namespace
}  // namespace yul
