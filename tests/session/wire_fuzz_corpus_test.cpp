#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/dispatch_fuzz_body.h"
#include "fuzz/framing_fuzz_body.h"

namespace yul {
namespace {

std::vector<std::vector<std::uint8_t>> Corpus(const char* name) {
  std::vector<std::vector<std::uint8_t>> inputs;
  const auto dir = std::filesystem::path(YUL_SOURCE_DIR) / "tests/fuzz/corpus" / name;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return inputs;
}

TEST(WireFuzzCorpus, EveryKeptFramingInputHoldsTheRules) {
  const auto inputs = Corpus("framing");
  EXPECT_GT(inputs.size(), 0u);
  for (const auto& in : inputs) EXPECT_TRUE(FuzzFramingOnce(in.data(), in.size()));
}

TEST(WireFuzzCorpus, EveryKeptDispatchInputRunsClean) {
  const auto inputs = Corpus("dispatch");
  EXPECT_GT(inputs.size(), 0u);
  for (const auto& in : inputs) FuzzDispatchOnce(in.data(), in.size());
}

}  // namespace
}  // namespace yul
