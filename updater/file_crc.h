#pragma once
// CRC-32 (IEEE 802.3, zlib's crc32) of a whole file.

#include <cstdint>
#include <string>

namespace yul::updater {

struct FileCrc {
  int status = 0;          // 0, or the errno of the failed open or read
  std::uint32_t crc = 0;
};

FileCrc ComputeFileCrc(const std::string& path);

}  // namespace yul::updater
