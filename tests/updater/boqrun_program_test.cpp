// The real BOQRun program against the peer, on the test display: it updates
// two files, starts the listed program with its arguments and ends.

#include <gtest/gtest.h>
#include <signal.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "support/settled_reading.h"
#include "updater/peer_process.h"

namespace yul::updater {
namespace {

using test::JsonQuote;
using test::PeerProcess;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

// The message boxes of process `pid` shown on the display: its windows
// titled "BOQRun" that stand over another of its windows (the splash has no
// owner) and are viewable. None when the display could not be read whole.
std::optional<int> MessageBoxesOf(pid_t pid) {
  const std::optional<std::string> tree = test::ToolOutput("xwininfo -root -tree");
  if (!tree) return std::nullopt;
  int boxes = 0;
  for (std::size_t at = tree->find("\"BOQRun\": (\"BOQRun\""); at != std::string::npos;
       at = tree->find("\"BOQRun\": (\"BOQRun\"", at + 1)) {
    const std::size_t start = tree->rfind("0x", at);
    if (start == std::string::npos) continue;
    const std::string id = tree->substr(start, tree->find(' ', start) - start);
    // A window gone since the tree was read is not shown.
    const std::string props = test::ToolOutput("xprop -id " + id + " _NET_WM_PID WM_TRANSIENT_FOR").value_or("");
    if (props.find("_NET_WM_PID(CARDINAL) = " + std::to_string(pid) + "\n") == std::string::npos ||
        props.find("WM_TRANSIENT_FOR(WINDOW)") == std::string::npos) {
      continue;
    }
    if (test::ToolOutput("xwininfo -id " + id).value_or("").find("IsViewable") != std::string::npos) ++boxes;
  }
  return boxes;
}

std::string Utf16File(std::string_view ascii) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// The started program: writes its arguments, one a line, to "rec.sh.args".
// The file is written beside and then renamed into place, so it is there
// only once it is whole (the shell's redirection would make it empty first).
const std::string kRecorder =
    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.part\" && mv \"$0.part\" \"$0.args\"\n";

TEST(BOQRunProgram, UpdatesFilesStartsTheProgramAndEnds) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  const fs::path program = fs::path(YUL_BIN_DIR) / "BOQRun";
  ASSERT_TRUE(fs::exists(program)) << "BOQRun is not built";
  ASSERT_GE(sodium_init(), 0);
  unsigned char seed[crypto_sign_SEEDBYTES] = {7};
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  crypto_sign_seed_keypair(pk, sk, seed);
  char pub[sodium_base64_ENCODED_LEN(crypto_sign_PUBLICKEYBYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(pub, sizeof pub, pk, sizeof pk, sodium_base64_VARIANT_ORIGINAL);
  std::string seedHex;
  for (unsigned char b : seed) {
    char h[3];
    std::snprintf(h, sizeof h, "%02x", b);
    seedHex += h;
  }

  PeerProcess peer("{\"seed\": \"" + seedHex + "\", \"items\": [" +
                   "{\"TYPE\": \"FILE\", \"DIR\": \"APPPATH\", \"FILE\": \"rec.sh\", \"CRC\": \"auto\", \"URL\": \"auto\", "
                   "\"content\": " + JsonQuote(kRecorder) + ", \"mode\": 493}, " +
                   "{\"TYPE\": \"FILE\", \"DIR\": \"APPPATH\", \"FILE\": \"doc\\\\readme.txt\", \"CRC\": \"auto\", "
                   "\"URL\": \"auto\", \"content\": \"read me\"}, " +
                   "{\"TYPE\": \"EXEC\", \"FILE\": \"rec.sh\", \"PARAMS\": \" -auto\"}]}");
  ASSERT_GT(peer.port(), 0);

  TempDir dir;
  const fs::path app = dir.path();
  fs::copy_file(program, app / "BOQRun");
  fs::permissions(app / "BOQRun", fs::perms::owner_all);
  WriteFile(app / "kjx.cfg", Utf16File("<PKT><GBN>0</GBN><CFG>2</CFG><WEB>" + peer.base() + "</WEB><PUBKEY>" +
                                       std::string(pub) + "</PUBKEY></PKT>\r\n"));

  const std::string path = (app / "BOQRun").string();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
  int status = 0;
  bool ended = false;
  // A bound so a hung program fails the test instead of the whole run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "BOQRun did not end";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadFile(app / "doc" / "readme.txt"), "read me");
  // The started program runs on its own; give it its moment to write.
  const auto written = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!fs::exists(app / "rec.sh.args") && std::chrono::steady_clock::now() < written) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(ReadFile(app / "rec.sh.args"), "-auto\n");
}

// No key in the settings: one box over the splash says why, nothing is
// replaced or started, and the splash waits for the user.
TEST(BOQRunProgram, WithoutAKeyItSaysSoOnceAndStartsNothing) {
  if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
  const fs::path program = fs::path(YUL_BIN_DIR) / "BOQRun";
  ASSERT_TRUE(fs::exists(program)) << "BOQRun is not built";
  PeerProcess peer("{\"seed\": \"" + std::string(64, '0') + "\", \"items\": [" +
                   "{\"TYPE\": \"FILE\", \"DIR\": \"APPPATH\", \"FILE\": \"rec.sh\", \"CRC\": \"auto\", \"URL\": \"auto\", "
                   "\"content\": " + JsonQuote(kRecorder + "# new\n") + ", \"mode\": 493}, " +
                   "{\"TYPE\": \"EXEC\", \"FILE\": \"rec.sh\", \"PARAMS\": \" -auto\"}]}");
  ASSERT_GT(peer.port(), 0);

  TempDir dir;
  const fs::path app = dir.path();
  fs::copy_file(program, app / "BOQRun");
  fs::permissions(app / "BOQRun", fs::perms::owner_all);
  WriteFile(app / "kjx.cfg", Utf16File("<PKT><GBN>0</GBN><CFG>2</CFG><WEB>" + peer.base() + "</WEB></PKT>\r\n"));
  WriteFile(app / "rec.sh", kRecorder);
  fs::permissions(app / "rec.sh", fs::perms::owner_all);

  const std::string path = (app / "BOQRun").string();
  char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ), 0);
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } reaper{pid};
  // The box once it has settled: viewable, and the same on two readings.
  const std::function<std::optional<int>()> boxes = [pid] { return MessageBoxesOf(pid); };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int status = 0;
  std::optional<int> shown;
  while (std::chrono::steady_clock::now() < deadline) {
    ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "BOQRun ended without a word";
    shown = test::SettledReading(boxes, std::chrono::seconds(30));
    if (shown.value_or(0) != 0) break;
  }
  ASSERT_EQ(shown, 1);
  // Still one, a while later, and the program waits for the user.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(test::SettledReading(boxes, std::chrono::seconds(30)), 1);
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0);
  EXPECT_EQ(ReadFile(app / "rec.sh"), kRecorder);
  EXPECT_FALSE(fs::exists(app / "rec.sh.args"));
  EXPECT_FALSE(fs::exists(app / "rec.sh.sig"));
}

}  // namespace
}  // namespace yul::updater
