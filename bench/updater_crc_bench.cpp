// ComputeFileCrc over a 64 MiB file against zlib's crc32 over the same bytes
// in memory: the file reading should cost little next to the checksum.

#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_ratio.h"
#include "updater/file_crc.h"

namespace {

// Writes 64 MiB of pseudo-random bytes to a temporary file and times ComputeFileCrc over that file
// against zlib's crc32 over the same bytes in memory. Both benchmarks report throughput over
// kSize. The bytes and the file are each made once, on first use. main prints the file-to-memory
// ratio line and then removes the file.
constexpr std::size_t kSize = 64u << 20;

const std::string& Bytes() {
  static const std::string bytes = [] {
    std::string b(kSize, '\0');
    std::uint32_t x = 12345;
    for (char& c : b) {
      // This is a linear congruential step. Only the top 8 bits are kept, because the low bits of
      // a power-of-two modulus generator repeat with short periods.
      x = x * 1103515245u + 12345u;
      c = static_cast<char>(x >> 24);
    }
    return b;
  }();
  return bytes;
}

const std::string& FilePath() {
  static const std::string path = [] {
    // The process id in the name keeps runs started at the same time from writing one file.
    const auto p = std::filesystem::temp_directory_path() / ("yul-crc-bench-" + std::to_string(::getpid()));
    std::ofstream(p, std::ios::binary).write(Bytes().data(), static_cast<std::streamsize>(Bytes().size()));
    return p.string();
  }();
  return path;
}

void BM_FileCrc(benchmark::State& state) {
  const std::string& path = FilePath();
  for (auto _ : state) {
    benchmark::DoNotOptimize(yul::updater::ComputeFileCrc(path).crc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_FileCrc)->Unit(benchmark::kMillisecond);

void BM_MemoryCrc(benchmark::State& state) {
  const std::string& bytes = Bytes();
  for (auto _ : state) {
    // 64 MiB fits in uInt, so the whole buffer goes in one call, starting from crc 0.
    benchmark::DoNotOptimize(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_MemoryCrc)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int rc = yul::bench::RunWithRatios(
      argc, argv, {{"ComputeFileCrc 64 MiB file vs crc32 in memory", "BM_FileCrc", "BM_MemoryCrc", 0.8}});
  // If no benchmark ran, FilePath writes the file here first, so it is still removed.
  std::remove(FilePath().c_str());
  return rc;
}
