// Replays the zip fuzzer's kept inputs on every test run, so an input that
// once crashed stays a regression case.

#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/zip_fuzz_body.h"
#include "updater/peer_process.h"

namespace yul {
namespace {

TEST(ZipFuzzCorpus, EveryKeptInputRunsCleanly) {
  const std::filesystem::path corpus = std::filesystem::path(YUL_SOURCE_DIR) / "tests/fuzz/corpus/zip";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    const std::string bytes = test::ReadFile(entry.path());
    FuzzZipOnce(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // Every prefix too: cut archives are the common broken download.
    for (std::size_t n = 0; n < bytes.size(); n += 7) {
      FuzzZipOnce(reinterpret_cast<const std::uint8_t*>(bytes.data()), n);
    }
    ++count;
  }
  EXPECT_GE(count, 5);
}

}  // namespace
}  // namespace yul
