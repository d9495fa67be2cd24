/*
 * Feeds each kept input of the packet fuzz corpus through FuzzPacketOnce once, and requires that
 * the corpus is not empty.
 */
#include <gtest/gtest.h>

#include "fuzz/packet_fuzz_body.h"
#include "support/fuzz_corpus.h"

namespace yul {
namespace {

TEST(PacketFuzzCorpus, EveryKeptInputRunsClean) {
  const auto inputs = test::FuzzCorpus("packet");
  EXPECT_GT(inputs.size(), 0u);
  for (const auto& in : inputs) FuzzPacketOnce(in.data(), in.size());
}

}  // namespace
}  // namespace yul
