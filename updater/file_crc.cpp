/*
 * Streams a file through zlib's crc32 in 256 KiB reads. The first open or read error is reported
 * as its errno instead of being thrown.
 */
#include "updater/file_crc.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <memory>

namespace yul::updater {

FileCrc ComputeFileCrc(const std::string& path) {
  FileCrc result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    result.status = errno;
    return result;
  }
  // Large reads: the checksum, not the system calls, should be the cost.
  constexpr std::size_t kBlock = 256 * 1024;
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[kBlock]);
  // This call gives crc32's starting value, which each block then extends.
  uLong crc = crc32(0L, Z_NULL, 0);
  for (;;) {
    const ssize_t n = ::read(fd, buffer.get(), kBlock);
    if (n < 0) {
      // A read interrupted by a signal is retried rather than counted as an error.
      if (errno == EINTR) continue;
      result.status = errno;
      break;
    }
    if (n == 0) break;
    crc = crc32(crc, buffer.get(), static_cast<uInt>(n));
  }
  ::close(fd);
  result.crc = static_cast<std::uint32_t>(crc);
  return result;
}

}  // namespace yul::updater
