/*
 * Runs the hoga_book fuzz body once on every kept corpus input, and fails when the corpus is
 * empty.
 */
#include <gtest/gtest.h>

#include "fuzz/hoga_book_fuzz_body.h"
#include "support/fuzz_corpus.h"

namespace yul {
namespace {

TEST(HogaBookFuzzCorpus, EveryKeptInputHoldsTheRules) {
  const auto inputs = test::FuzzCorpus("hoga_book");
  EXPECT_GT(inputs.size(), 0u);
  for (const auto& in : inputs) FuzzHogaBookOnce(in.data(), in.size());
}

}  // namespace
}  // namespace yul
