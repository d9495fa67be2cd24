/*
 * Feeds each saved replay_chunk fuzz input once through the shared fuzz body, which checks the
 * rules; an empty corpus fails the test.
 */
#include <gtest/gtest.h>

#include "fuzz/replay_chunk_fuzz_body.h"
#include "support/fuzz_corpus.h"

namespace yul {
namespace {

TEST(ReplayChunkFuzzCorpus, EveryKeptInputHoldsTheRules) {
  const auto inputs = test::FuzzCorpus("replay_chunk");
  EXPECT_GT(inputs.size(), 0u);
  for (const auto& in : inputs) FuzzReplayChunkOnce(in.data(), in.size());
}

}  // namespace
}  // namespace yul
