#pragma once
// What the zip fuzzer does with one input: the bytes as an archive file,
// every entry described and extracted to one fixed output path, and the
// whole-archive extraction; the corpus replay test runs the same function.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "updater/zip_reader.h"

namespace yul {

inline void FuzzZipOnce(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  // One scratch folder per process, removed when the process ends.
  static const struct Scratch {
    fs::path path = fs::temp_directory_path() / ("yul-zipfuzz-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(path); }
    ~Scratch() {
      std::error_code ec;
      fs::remove_all(path, ec);
    }
  } scratch;
  const fs::path& dir = scratch.path;
  const fs::path archive = dir / "in.zip";
  const fs::path out = dir / "out";
  if (std::FILE* f = std::fopen(archive.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  constexpr std::uint64_t kCap = 1u << 20;
  if (updater::ZipReaderHandle* h = updater::OpenZipReader(archive.string())) {
    updater::ZipItemInfo info;
    updater::ZipReader::GetItem(h, -1, &info);
    const std::int32_t count = info.index < 64 ? info.index : 64;
    for (std::int32_t i = count - 1; i >= 0; --i) {
      if (updater::ZipReader::GetItem(h, i, &info) != 0) continue;
      if (info.unpackedSize64 <= kCap) updater::ZipReader::ExtractItem(h, i, out.string());
      std::error_code ec;
      fs::remove_all(out, ec);
    }
    updater::ZipReader::GetItem(h, -2, &info);
    updater::ZipReader::Close(h);
  }
  (void)updater::ExtractZip(out.string(), archive.string(), kCap);
  std::error_code ec;
  fs::remove_all(out, ec);
}

}  // namespace yul
