#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/chart_fuzz_body.h"

namespace yul {
namespace {

TEST(ChartFuzzCorpus, EveryKeptInputHoldsTheRules) {
  const std::filesystem::path dir = std::filesystem::path(YUL_SOURCE_DIR) / "tests/fuzz/corpus/chart";
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FuzzChartOnce(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++count;
  }
  EXPECT_GT(count, 0u);
}

}  // namespace
}  // namespace yul
