#pragma once
// The code-signature check: an Ed25519 detached signature (64 raw bytes) of a
// file's whole content, against the publisher's public key from the settings.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yul::updater {

using PublicKey = std::array<unsigned char, 32>;
constexpr std::size_t kSignatureSize = 64;

// base64 (standard alphabet, with or without padding) of exactly 32 bytes.
std::optional<PublicKey> DecodePublicKey(std::string_view base64);

bool VerifySignature(std::string_view content, std::string_view signature, const PublicKey& key);

// Reads a whole file of at most `maxSize` bytes.
std::optional<std::string> ReadWholeFile(const std::string& path, std::uint64_t maxSize);

// The file on disk against "<file>.sig" beside it.
bool VerifyFileSignature(const std::string& path, const PublicKey& key, std::uint64_t maxSize);

}  // namespace yul::updater
