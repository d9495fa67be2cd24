#pragma once
// The kept inputs of one fuzzer (tests/fuzz/corpus/<name>), read whole, so
// the unit tests replay every input that once found a fault.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace yul::test {

inline std::vector<std::vector<std::uint8_t>> FuzzCorpus(std::string_view name) {
  std::vector<std::vector<std::uint8_t>> inputs;
  const auto dir = std::filesystem::path(YUL_SOURCE_DIR) / "tests/fuzz/corpus" / name;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return inputs;
}

}  // namespace yul::test
