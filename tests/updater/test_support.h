#pragma once
// Archives built with minizip for the updater tests, beside the peer helpers.

#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "updater/peer_process.h"

namespace yul::test {

// --- archives built with minizip ---

struct ZipEntrySpec {
  std::string name;
  std::string data;
  unsigned madeBySystem = 3;     // 3 Unix, 0 DOS
  std::uint32_t external = 0;    // external attributes as stored
  std::uint32_t dosStamp = (44u << 25) | (1u << 21) | (2u << 16) | (3u << 11) | (4u << 5) | 3u;  // 2024-01-02 03:04:06
  std::string localExtra;
  bool stored = false;
  const char* password = nullptr;
  // Raw: `data` is written as the stored bytes and these are the declared
  // size and CRC (for archives that lie).
  bool raw = false;
  std::uint64_t rawSize = 0;
  std::uint32_t rawCrc = 0;
};

inline std::uint32_t UnixFile(unsigned mode) { return (0100000u | mode) << 16; }
inline std::uint32_t UnixFolder(unsigned mode) { return ((040000u | mode) << 16) | 0x10u; }
inline std::uint32_t UnixLink() { return (0120777u) << 16; }

inline bool BuildZip(const fs::path& path, const std::vector<ZipEntrySpec>& entries) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (zf == nullptr) return false;
  for (const ZipEntrySpec& e : entries) {
    zip_fileinfo zi = {};
    zi.dosDate = e.dosStamp;
    zi.external_fa = e.external;
    const int method = e.stored || e.raw ? 0 : Z_DEFLATED;
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()));
    const uLong versionMadeBy = (e.madeBySystem << 8) | 20u;
    int rc = zipOpenNewFileInZip4_64(zf, e.name.c_str(), &zi, e.localExtra.empty() ? nullptr : e.localExtra.data(),
                                     static_cast<uInt>(e.localExtra.size()), nullptr, 0, nullptr, method,
                                     Z_DEFAULT_COMPRESSION, e.raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                     Z_DEFAULT_STRATEGY, e.password, crc, versionMadeBy, 0, 0);
    if (rc != ZIP_OK) {
      zipClose(zf, nullptr);
      return false;
    }
    zipWriteInFileInZip(zf, e.data.data(), static_cast<unsigned>(e.data.size()));
    if (e.raw) {
      zipCloseFileInZipRaw64(zf, e.rawSize, e.rawCrc);
    } else {
      zipCloseFileInZip(zf);
    }
  }
  return zipClose(zf, nullptr) == ZIP_OK;
}

}  // namespace yul::test
