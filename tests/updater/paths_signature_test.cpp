// Folders, the symbolic-link rule, CRC, temporary files and signatures.

#include <gtest/gtest.h>
#include <sodium.h>
#include <zlib.h>

#include <cstdlib>

#include "updater/file_crc.h"
#include "updater/signature.h"
#include "updater/temp_file.h"
#include "updater/test_support.h"
#include "updater/update_paths.h"

namespace yul::updater {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

TEST(ResolveInside, LinksThatLeaveTheFolderAreRefused) {
  TempDir dir;
  const fs::path app = dir.path() / "app";
  const fs::path outside = dir.path() / "outside";
  fs::create_directories(app / "real");
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, app / "away");
  fs::create_directory_symlink(app / "real", app / "inner");
  fs::create_symlink(outside / "f", app / "file_away");
  fs::create_symlink(app / "nowhere", app / "dangling");
  const std::string base = app.string();
  const std::string real = fs::canonical(app).string();

  EXPECT_EQ(ResolveInside(base, "a/b/c.txt").value_or(""), real + "/a/b/c.txt");
  EXPECT_EQ(ResolveInside(base, "inner/x").value_or(""), real + "/inner/x");
  EXPECT_FALSE(ResolveInside(base, "away/x").has_value());
  EXPECT_FALSE(ResolveInside(base, "away").has_value());
  EXPECT_FALSE(ResolveInside(base, "file_away").has_value());
  EXPECT_FALSE(ResolveInside(base, "dangling").has_value());
  EXPECT_FALSE(ResolveInside(base, "../outside/x").has_value());
  EXPECT_FALSE(ResolveInside((dir.path() / "missing").string(), "x").has_value());
  // The folder itself may be reached through a link.
  fs::create_directory_symlink(app, dir.path() / "applink");
  EXPECT_EQ(ResolveInside((dir.path() / "applink").string(), "x").value_or(""), real + "/x");
}

TEST(UpdaterFolders, DirectoryPartsCreationAndExistence) {
  EXPECT_EQ(GetDirectoryPart("/a/b/c.txt"), "/a/b");
  EXPECT_EQ(GetDirectoryPart("c.txt"), "");
  EXPECT_EQ(GetDirectoryPart("/c.txt"), "/");
  TempDir dir;
  const fs::path deep = dir.path() / "x" / "y" / "z";
  CreateDirectories(deep.string());
  EXPECT_TRUE(IsDirectory(deep.string()));
  EXPECT_FALSE(CheckFileExists(deep.string()));
  WriteFile(deep / "f", "1");
  EXPECT_TRUE(CheckFileExists((deep / "f").string()));
  EXPECT_FALSE(GetAppDir().empty());
  EXPECT_TRUE(fs::exists(fs::path(GetAppDir()) / "updater_tests"));
}

TEST(UpdaterFolders, DesktopComesFromXdgOrFallsBackBelowHome) {
  TempDir home;
  const char* oldHome = std::getenv("HOME");
  const std::string saved = oldHome != nullptr ? oldHome : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = oldConfig != nullptr ? oldConfig : "";
  ::setenv("HOME", home.path().c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(DesktopFolder().value_or(""), (home.path() / "Desktop").string());
  EXPECT_TRUE(fs::is_directory(home.path() / "Desktop"));
  WriteFile(home.path() / ".config" / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/바탕화면\"\n");
  EXPECT_EQ(DesktopFolder().value_or(""), (home.path() / "바탕화면").string());
  EXPECT_TRUE(fs::is_directory(home.path() / "바탕화면"));
  if (oldHome != nullptr) ::setenv("HOME", saved.c_str(), 1);
  if (oldConfig != nullptr) ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
}

TEST(ComputeFileCrc, MatchesZlibAndReportsOpenErrors) {
  TempDir dir;
  std::string data;
  for (int i = 0; i < 700000; ++i) data += static_cast<char>(i * 31);
  WriteFile(dir.path() / "f", data);
  const FileCrc crc = ComputeFileCrc((dir.path() / "f").string());
  EXPECT_EQ(crc.status, 0);
  EXPECT_EQ(crc.crc, crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
  WriteFile(dir.path() / "empty", "");
  EXPECT_EQ(ComputeFileCrc((dir.path() / "empty").string()).crc, 0u);
  EXPECT_EQ(ComputeFileCrc((dir.path() / "missing").string()).status, ENOENT);
}

TEST(TempFile, RemovedUnlessCommittedAndCommitReplacesTheTarget) {
  TempDir dir;
  WriteFile(dir.path() / "t", "old");
  {
    TempFile dropped(dir.path().string(), "t");
    ASSERT_TRUE(dropped.ok());
    EXPECT_TRUE(fs::exists(dropped.path()));
    EXPECT_EQ(fs::path(dropped.path()).parent_path(), dir.path());
  }
  EXPECT_EQ(test::Snapshot(dir.path()).size(), 1u);
  {
    TempFile kept(dir.path().string(), "t");
    ASSERT_EQ(::write(kept.fd(), "new", 3), 3);
    EXPECT_TRUE(kept.CommitAs((dir.path() / "t").string(), 0755));
  }
  EXPECT_EQ(ReadFile(dir.path() / "t"), "new");
  EXPECT_EQ(fs::status(dir.path() / "t").permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  EXPECT_EQ(test::Snapshot(dir.path()).size(), 1u);
  EXPECT_FALSE(TempFile((dir.path() / "missing").string(), "t").ok());
}

// The signature file as the publisher makes it: the layout written out by
// hand here, so a change of the format shows as a failing test.
std::string SignatureFileBytes(std::uint64_t sequence, std::string_view name, std::string_view content,
                               const unsigned char* sk) {
  std::string seq;
  for (int i = 0; i < 8; ++i) seq += static_cast<char>((sequence >> (8 * i)) & 0xFF);
  std::string length;
  for (int i = 0; i < 4; ++i) length += static_cast<char>((name.size() >> (8 * i)) & 0xFF);
  const std::string message = "BOQSIG01" + seq + length + std::string(name) + std::string(content);
  unsigned char sig[crypto_sign_BYTES];
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(), sk);
  return seq + std::string(reinterpret_cast<const char*>(sig), sizeof sig);
}

TEST(Signature, BindsSequenceNameAndBytes) {
  ASSERT_GE(sodium_init(), 0);
  unsigned char seed[crypto_sign_SEEDBYTES];
  for (unsigned i = 0; i < sizeof seed; ++i) seed[i] = static_cast<unsigned char>(i);
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_seed_keypair(pk, sk, seed);
  char b64[sodium_base64_ENCODED_LEN(crypto_sign_PUBLICKEYBYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(b64, sizeof b64, pk, sizeof pk, sodium_base64_VARIANT_ORIGINAL);
  const auto key = DecodePublicKey(b64);
  ASSERT_TRUE(key.has_value());
  EXPECT_FALSE(DecodePublicKey("").has_value());
  EXPECT_FALSE(DecodePublicKey("AAAA").has_value());
  EXPECT_FALSE(DecodePublicKey(std::string(b64) + "AAAA").has_value());

  const std::string content = "program bytes";
  const std::uint64_t sequence = 0x0102030405060708ull;
  const std::string bytes = SignatureFileBytes(sequence, "bin/YUL", content, sk);
  ASSERT_EQ(bytes.size(), kSignatureFileSize);
  const auto sig = ParseSignatureFile(bytes);
  ASSERT_TRUE(sig.has_value());
  EXPECT_EQ(sig->sequence, sequence);
  EXPECT_EQ(FormatSignatureFile(*sig), bytes);
  EXPECT_TRUE(VerifySignature(*sig, "bin/YUL", content, *key));
  EXPECT_FALSE(VerifySignature(*sig, "bin/YUL", content + "!", *key));
  EXPECT_FALSE(VerifySignature(*sig, "bin/YU", "L" + content, *key));  // the name's length is bound too
  EXPECT_FALSE(VerifySignature(*sig, "bin/other", content, *key));
  SignatureFile other = *sig;
  other.sequence = sequence + 1;
  EXPECT_FALSE(VerifySignature(other, "bin/YUL", content, *key));
  EXPECT_FALSE(ParseSignatureFile(bytes.substr(8)).has_value());  // a bare signature is no signature file
  EXPECT_FALSE(ParseSignatureFile(bytes + "x").has_value());

  TempDir dir;
  const std::string p = (dir.path() / "p").string();
  WriteFile(p, content);
  EXPECT_FALSE(VerifyFileSignature(p, "bin/YUL", *key, 1 << 20));  // no .sig yet
  WriteFile(p + ".sig", bytes);
  EXPECT_TRUE(VerifyFileSignature(p, "bin/YUL", *key, 1 << 20));
  EXPECT_EQ(ReadSignatureFile(p).value_or(SignatureFile{}).sequence, sequence);
  EXPECT_FALSE(VerifyFileSignature(p, "p", *key, 1 << 20));        // signed for another name
  EXPECT_FALSE(VerifyFileSignature(p, "bin/YUL", *key, 4));        // beyond the size cap
  WriteFile(p + ".sig", bytes + "tail");
  EXPECT_FALSE(VerifyFileSignature(p, "bin/YUL", *key, 1 << 20));
  EXPECT_FALSE(ReadSignatureFile(p).has_value());
  WriteFile(p + ".sig", bytes);
  WriteFile(p, content + "tampered");
  EXPECT_FALSE(VerifyFileSignature(p, "bin/YUL", *key, 1 << 20));
}

}  // namespace
}  // namespace yul::updater
