#include "updater/signature.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace yul::updater {
namespace {

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::optional<PublicKey> DecodePublicKey(std::string_view base64) {
  if (!SodiumReady() || base64.empty()) return std::nullopt;
  PublicKey key{};
  std::size_t length = 0;
  const char* end = nullptr;
  for (int variant : {sodium_base64_VARIANT_ORIGINAL, sodium_base64_VARIANT_ORIGINAL_NO_PADDING}) {
    if (sodium_base642bin(key.data(), key.size(), base64.data(), base64.size(), nullptr, &length, &end,
                          variant) == 0 &&
        end == base64.data() + base64.size() && length == key.size()) {
      return key;
    }
  }
  return std::nullopt;
}

bool VerifySignature(std::string_view content, std::string_view signature, const PublicKey& key) {
  if (!SodiumReady() || signature.size() != kSignatureSize) return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                     reinterpret_cast<const unsigned char*>(content.data()),
                                     content.size(), key.data()) == 0;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::uint64_t maxSize) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > maxSize) {
    ::close(fd);
    return std::nullopt;
  }
  std::string data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (data.size() + static_cast<std::size_t>(n) > maxSize) {
      ::close(fd);
      return std::nullopt;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

bool VerifyFileSignature(const std::string& path, const PublicKey& key, std::uint64_t maxSize) {
  const auto signature = ReadWholeFile(path + ".sig", kSignatureSize);
  if (!signature || signature->size() != kSignatureSize) return false;
  const auto content = ReadWholeFile(path, maxSize);
  return content && VerifySignature(*content, *signature, key);
}

}  // namespace yul::updater
