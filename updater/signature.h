#pragma once
// The code-signature check. A signature binds a file's bytes to the name the
// list gives it and to a sequence number that only grows, so neither another
// signed file nor an older signed release of the same file passes for it.
//
// Signature file ("<url>.sig" on the server, "<file>.sig" beside the
// installed file), exactly 72 bytes:
//   0..7    the sequence, unsigned 64-bit little-endian
//   8..71   the Ed25519 detached signature (64 bytes) of the message
// Message:
//   0..7    "BOQSIG01" (ASCII, no terminator)
//   8..15   the sequence, as above
//   16..19  N, the byte length of the name, unsigned 32-bit little-endian
//   20..    the name: UTF-8, the list's FILE normalised (separators "/",
//           empty and "." parts dropped), N bytes
//   then    the file's bytes, whole

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yul::updater {

using PublicKey = std::array<unsigned char, 32>;
constexpr std::size_t kSignatureSize = 64;
constexpr std::size_t kSignatureFileSize = 8 + kSignatureSize;

struct SignatureFile {
  std::uint64_t sequence = 0;
  std::string signature;  // 64 bytes
};

// base64 (standard alphabet, with or without padding) of exactly 32 bytes.
std::optional<PublicKey> DecodePublicKey(std::string_view base64);

// The 72 bytes of a signature file; none for any other size.
std::optional<SignatureFile> ParseSignatureFile(std::string_view bytes);
std::string FormatSignatureFile(const SignatureFile& file);

// The message's head: everything before the file's bytes.
std::string SignedMessageHead(std::uint64_t sequence, std::string_view name);

// `message` is the whole signed message (head and bytes).
bool VerifyMessage(std::string_view message, std::string_view signature, const PublicKey& key);
bool VerifySignature(const SignatureFile& sig, std::string_view name, std::string_view content,
                     const PublicKey& key);

// Reads a whole file of at most `maxSize` bytes, after `head` in the result.
std::optional<std::string> ReadWholeFile(const std::string& path, std::uint64_t maxSize,
                                         std::string head = {});

// "<path>.sig" when it is a well-formed signature file.
std::optional<SignatureFile> ReadSignatureFile(const std::string& path);

// The file on disk, under `name`, against "<file>.sig" beside it.
bool VerifyFileSignature(const std::string& path, std::string_view name, const PublicKey& key,
                         std::uint64_t maxSize);

}  // namespace yul::updater
