/*
 * Builds and checks Ed25519 detached signatures with libsodium. The message is a fixed context,
 * the sequence, the length-prefixed name and the file's bytes. The signature file is read first;
 * its sequence then sets the head that ReadWholeFile places before the file's bytes, so the
 * message is built in one buffer.
 */
#include "updater/signature.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace yul::updater {
namespace {

// The leading bytes of every signed message, so only signatures made for this format match.
constexpr std::string_view kContext = "BOQSIG01";

bool SodiumReady() {
  // sodium_init runs once, on first use, and later calls reuse its result.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

void PutLittleEndian(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::optional<PublicKey> DecodePublicKey(std::string_view base64) {
  if (!SodiumReady() || base64.empty()) return std::nullopt;
  PublicKey key{};
  std::size_t length = 0;
  const char* end = nullptr;
  // Padded input is tried first, then unpadded. 32 bytes are 44 characters with one "=", or 43
  // without.
  for (int variant : {sodium_base64_VARIANT_ORIGINAL, sodium_base64_VARIANT_ORIGINAL_NO_PADDING}) {
    // The decoder must consume the whole input and yield exactly 32 bytes, so trailing characters
    // or a short key are refused.
    if (sodium_base642bin(key.data(), key.size(), base64.data(), base64.size(), nullptr, &length, &end,
                          variant) == 0 &&
        end == base64.data() + base64.size() && length == key.size()) {
      return key;
    }
  }
  return std::nullopt;
}

std::optional<SignatureFile> ParseSignatureFile(std::string_view bytes) {
  if (bytes.size() != kSignatureFileSize) return std::nullopt;
  SignatureFile file;
  // Bytes 7 down to 0 are shifted in, so byte 0 ends up least significant. A first byte of 01 with
  // zeros after it gives sequence 1.
  for (int i = 7; i >= 0; --i) file.sequence = (file.sequence << 8) | static_cast<unsigned char>(bytes[i]);
  file.signature.assign(bytes.substr(8));
  return file;
}

std::string FormatSignatureFile(const SignatureFile& file) {
  std::string out;
  out.reserve(kSignatureFileSize);
  // The result is 72 bytes only when the signature holds 64.
  PutLittleEndian(out, file.sequence, 8);
  out += file.signature;
  return out;
}

std::string SignedMessageHead(std::uint64_t sequence, std::string_view name) {
  std::string head(kContext);
  PutLittleEndian(head, sequence, 8);
  // The name's length is written in 4 bytes. Callers refuse longer names, because the length would
  // otherwise be cut. For the name "a/b" the head is 8 + 8 + 4 + 3 = 23 bytes.
  PutLittleEndian(head, name.size(), 4);
  head += name;
  return head;
}

bool VerifyMessage(std::string_view message, std::string_view signature, const PublicKey& key) {
  // The verify call reads exactly 64 signature bytes, so any other size is refused before it runs.
  if (!SodiumReady() || signature.size() != kSignatureSize) return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key.data()) == 0;
}

bool VerifySignature(const SignatureFile& sig, std::string_view name, std::string_view content,
                     const PublicKey& key) {
  if (name.size() > UINT32_MAX) return false;
  std::string message = SignedMessageHead(sig.sequence, name);
  message += content;
  return VerifyMessage(message, sig.signature, key);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::uint64_t maxSize, std::string head) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  // Only regular files are read, and fstat's size is checked before any read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > maxSize) {
    ::close(fd);
    return std::nullopt;
  }
  std::string data = std::move(head);
  const std::size_t headSize = data.size();
  data.reserve(headSize + static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // The limit is checked again while reading, because the file can grow after fstat. The head's
    // bytes do not count toward it.
    if (data.size() - headSize + static_cast<std::size_t>(n) > maxSize) {
      ::close(fd);
      return std::nullopt;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

std::optional<SignatureFile> ReadSignatureFile(const std::string& path) {
  // One byte over the size, so a longer file is seen as such and refused.
  const auto bytes = ReadWholeFile(path + ".sig", kSignatureFileSize + 1);
  if (!bytes) return std::nullopt;
  return ParseSignatureFile(*bytes);
}

bool VerifyFileSignature(const std::string& path, std::string_view name, const PublicKey& key,
                         std::uint64_t maxSize) {
  const auto sig = ReadSignatureFile(path);
  if (!sig || name.size() > UINT32_MAX) return false;
  // The file's bytes are appended after the head, so the whole message is built in one buffer.
  const auto message = ReadWholeFile(path, maxSize, SignedMessageHead(sig->sequence, name));
  return message && VerifyMessage(*message, sig->signature, key);
}

}  // namespace yul::updater
