/*
 * Replays each kept fuzz corpus input through the same bodies the fuzzers run. Each corpus must be
 * non-empty, framing inputs must return true, and dispatch inputs only have to run through.
 */
#include <gtest/gtest.h>

#include "fuzz/dispatch_fuzz_body.h"
#include "fuzz/framing_fuzz_body.h"
#include "support/fuzz_corpus.h"

namespace yul {
namespace {

TEST(WireFuzzCorpus, EveryKeptFramingInputHoldsTheRules) {
  const auto inputs = test::FuzzCorpus("framing");
  EXPECT_GT(inputs.size(), 0u);
  for (const auto& in : inputs) EXPECT_TRUE(FuzzFramingOnce(in.data(), in.size()));
}

TEST(WireFuzzCorpus, EveryKeptDispatchInputRunsClean) {
  const auto inputs = test::FuzzCorpus("dispatch");
  EXPECT_GT(inputs.size(), 0u);
  for (const auto& in : inputs) FuzzDispatchOnce(in.data(), in.size());
}

}  // namespace
}  // namespace yul
