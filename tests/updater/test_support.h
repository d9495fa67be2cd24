#pragma once
// Archives built with minizip for the updater tests, beside the peer helpers.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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

// The archive with its first central-directory record repeated `copies`
// times: every record names the one entry, so its data would be written once
// per record.
inline std::string RepeatFirstRecord(const std::string& zip, unsigned copies) {
  auto le = [&](std::size_t at, int bytes) {
    std::size_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(zip[at + i]);
    return v;
  };
  const std::size_t eocd = zip.rfind("PK\x05\x06");
  if (eocd == std::string::npos || eocd + 22 > zip.size()) return {};
  const std::size_t at = le(eocd + 16, 4);
  const std::size_t length = 46 + le(at + 28, 2) + le(at + 30, 2) + le(at + 32, 2);
  std::string directory;
  for (unsigned i = 0; i < copies; ++i) directory += zip.substr(at, length);
  std::string end = zip.substr(eocd, 22);
  for (int i = 0; i < 2; ++i) {
    end[8 + i] = end[10 + i] = static_cast<char>((copies >> (8 * i)) & 0xFF);
  }
  for (int i = 0; i < 4; ++i) end[12 + i] = static_cast<char>((directory.size() >> (8 * i)) & 0xFF);
  return zip.substr(0, at) + directory + end;
}

// Runs `body` as a user without root's right to ignore file permissions: in
// this process when it is not root; as root, in a child process that becomes
// "nobody" (uid and gid 65534) after `tree` is given to that user. None when
// that cannot be done.
inline std::optional<bool> AsNonRootUser(const fs::path& tree, const std::function<bool()>& body) {
  if (::geteuid() != 0) return body();
  constexpr uid_t kNobody = 65534;
  std::error_code ec;
  if (::chown(tree.c_str(), kNobody, kNobody) != 0) return std::nullopt;
  for (auto it = fs::recursive_directory_iterator(tree, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (::lchown(it->path().c_str(), kNobody, kNobody) != 0) return std::nullopt;
  }
  const pid_t pid = ::fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 2) return std::nullopt;
  return WEXITSTATUS(status) == 0;
}

}  // namespace yul::test
