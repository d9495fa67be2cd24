// Whole update runs against the update peer: the normal road, the Part's
// edge cases, and hostile lists, archives and transfers.

#include "updater/update_run.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/wait.h>

#include "updater/test_support.h"

namespace yul::updater {
namespace {

using test::JsonQuote;
using test::PeerProcess;
using test::ReadFile;
using test::Snapshot;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

constexpr char kSeedHex[] = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

struct TestKey {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  std::string base64;
  TestKey() {
    if (sodium_init() < 0) return;
    unsigned char seed[crypto_sign_SEEDBYTES];
    for (unsigned i = 0; i < sizeof seed; ++i) seed[i] = static_cast<unsigned char>(i);
    crypto_sign_seed_keypair(pk, sk, seed);
    char b64[sodium_base64_ENCODED_LEN(crypto_sign_PUBLICKEYBYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, pk, sizeof pk, sodium_base64_VARIANT_ORIGINAL);
    base64 = b64;
  }
  std::string Sign(std::string_view content) const {
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(content.data()), content.size(), sk);
    return std::string(reinterpret_cast<const char*>(sig), sizeof sig);
  }
  std::string SignBase64(std::string_view content) const {
    const std::string sig = Sign(content);
    char b64[sodium_base64_ENCODED_LEN(crypto_sign_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    return b64;
  }
};

const TestKey& Key() {
  static const TestKey key;
  return key;
}

class RecordingLauncher : public IProcessLauncher {
 public:
  bool Start(const std::string& program, const std::vector<std::string>& args) override {
    starts.push_back({program, args});
    return true;
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> starts;
};

class RecordingProgress : public IUpdateProgress {
 public:
  void SetRange(int total) override { steps.push_back("range " + std::to_string(total)); }
  void UpdateProgress(int done) override { steps.push_back(std::to_string(done)); }
  std::vector<std::string> steps;
};

// app/ is the updater's folder; outside/ holds a canary that no run may touch;
// app/away links to outside/.
class UpdateRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = root_.path() / "app";
    outside_ = root_.path() / "outside";
    fs::create_directories(app_);
    WriteFile(outside_ / "canary", "canary");
    fs::create_directory_symlink(outside_, app_ / "away");
    settings_.publicKey = Key().base64;
  }

  UpdateFolders Folders() {
    UpdateFolders f;
    f.appDir = app_.string();
    const fs::path desk = root_.path() / "desk";
    f.desktop = [desk] {
      fs::create_directories(desk);
      return std::optional<std::string>(desk.string());
    };
    f.system = (root_.path() / "sys").string();
    return f;
  }

  // Runs once against a peer serving `itemsJson` (a JSON array body);
  // `extra` adds scenario keys.
  bool Run(const std::string& itemsJson, const std::string& extra = "") {
    PeerProcess peer("{\"seed\": \"" + std::string(kSeedHex) + "\", \"items\": [" + itemsJson + "]" + extra + "}");
    EXPECT_GT(peer.port(), 0);
    settings_.versionPage = peer.base() + "boqver.aspx";
    UpdateRun run(http_, launcher_, progress_, settings_, Folders(), limits_);
    const bool started = run.RunUpdate();
    HttpRequest hits;
    hits.url = peer.base() + "_hits";
    hits_ = http_.Request(hits).body;
    total_ = run.total();
    done_ = run.done();
    return started;
  }

  bool Fetched(const std::string& path) const { return hits_.find("\"" + path + "\"") != std::string::npos; }
  bool FetchedAnyArchive() const { return hits_.find("/files/") != std::string::npos; }

  TempDir root_;
  fs::path app_;
  fs::path outside_;
  UpdaterSettings settings_;
  UpdateLimits limits_;
  CurlHttpClient http_;
  RecordingLauncher launcher_;
  RecordingProgress progress_;
  std::string hits_;
  int total_ = 0;
  int done_ = 0;
};

std::string FileItem(const std::string& file, const std::string& options = "", const std::string& crc = "\"auto\"") {
  return "{\"TYPE\": \"FILE\", \"DIR\": \"APPPATH\", \"FILE\": " + JsonQuote(file) + ", \"CRC\": " + crc +
         ", \"URL\": \"auto\", \"REG\": \"N\"" + (options.empty() ? "" : ", " + options) + "}";
}

std::string ExecItem(const std::string& file, const std::string& params) {
  return "{\"TYPE\": \"EXEC\", \"DIR\": \"APPPATH\", \"FILE\": " + JsonQuote(file) +
         ", \"PARAMS\": " + JsonQuote(params) + "}";
}

constexpr char kRecorder[] = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";

TEST_F(UpdateRunTest, TwoFilesAndTheProgramStartedWithItsArguments) {
  SpawnLauncher spawner;
  PeerProcess peer(std::string("{\"seed\": \"") + kSeedHex + "\", \"reply\": {\"prefix\": \"\", \"between\": \"\\r\\n\"}," +
                   "\"items\": [" + FileItem("rec.sh", "\"content\": " + JsonQuote(kRecorder) + ", \"mode\": 493") +
                   ", " + FileItem("data\\b.txt", "\"content\": \"bee\"") + ", " +
                   ExecItem("rec.sh", " -auto \"two words\" 5%") + "]}");
  settings_.versionPage = peer.base() + "boqver.aspx";
  UpdateRun run(http_, spawner, progress_, settings_, Folders(), limits_);
  EXPECT_TRUE(run.RunUpdate());
  EXPECT_EQ(progress_.steps, (std::vector<std::string>{"range 2", "0", "1", "2"}));

  ASSERT_GT(spawner.last_pid(), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(spawner.last_pid(), &status, 0), spawner.last_pid());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(app_ / "rec.sh.args"), "-auto\ntwo words\n5%\n");
  EXPECT_EQ(ReadFile(app_ / "data" / "b.txt"), "bee");
  EXPECT_EQ(ReadFile(app_ / "rec.sh.sig"), Key().Sign(kRecorder));
  EXPECT_EQ(fs::status(app_ / "rec.sh").permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  EXPECT_EQ(fs::status(app_ / "data" / "b.txt").permissions() & fs::perms::all, static_cast<fs::perms>(0644));
  // Nothing else was left behind: no archive, no temporary file.
  std::vector<std::string> names;
  for (const auto& [name, content] : Snapshot(app_)) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"away", "data/", "data/b.txt", "data/b.txt.sig", "rec.sh",
                                             "rec.sh.args", "rec.sh.sig"}));
}

TEST_F(UpdateRunTest, PresentFilesAreKeptWhenTheirCrcMatchesOrNoneIsListed) {
  WriteFile(app_ / "same.txt", "same");
  WriteFile(app_ / "nocrc.txt", "whatever");
  // CRC-32 0xFFFFFFFF, listed as -1.
  WriteFile(app_ / "minus.bin", std::string("crc minus one:\x54\x36\x15\xc1", 18));
  const auto before = Snapshot(root_.path());
  EXPECT_FALSE(Run(FileItem("same.txt", "\"content\": \"same\"") + ", " +
                   FileItem("nocrc.txt", "\"content\": \"newer\"", "\"\"") + ", " +
                   FileItem("minus.bin", "\"content\": \"x\"", "\"-1\"")));
  EXPECT_FALSE(FetchedAnyArchive()) << hits_;
  EXPECT_EQ(Snapshot(root_.path()), before);
  EXPECT_EQ(progress_.steps, (std::vector<std::string>{"range 3", "0", "1", "2", "3"}));
}

TEST_F(UpdateRunTest, ChangedFileIsReplacedOthersFoldersAndEncodings) {
  WriteFile(app_ / "a.txt", "old");
  EXPECT_FALSE(Run(FileItem("a.txt", "\"content\": \"new\"") + ", " +
                   "{\"TYPE\": \"FILE\", \"DIR\": \"DESKTOP\", \"FILE\": \"바로가기.txt\", \"CRC\": \"auto\", "
                   "\"URL\": \"auto\", \"content\": \"desk\"}, " +
                   "{\"TYPE\": \"FILE\", \"DIR\": \"SYSTEM\", \"FILE\": \"lib\\\\x.so\", \"CRC\": \"\", "
                   "\"URL\": \"auto\", \"REG\": \"Y\", \"content\": \"sys\"}, " +
                   "{\"TYPE\": \"FILE\", \"DIR\": \"desktop\", \"FILE\": \"lower.txt\", \"URL\": \"auto\", "
                   "\"content\": \"skipped\"}, " +
                   "{\"TYPE\": \"NOTE\", \"FILE\": \"n.txt\", \"URL\": \"auto\", \"content\": \"n\"}",
                   ", \"reply\": {\"encoding\": \"cp949\"}"));
  EXPECT_EQ(ReadFile(app_ / "a.txt"), "new");
  EXPECT_EQ(ReadFile(root_.path() / "desk" / "바로가기.txt"), "desk");
  EXPECT_EQ(ReadFile(root_.path() / "sys" / "lib" / "x.so"), "sys");
  EXPECT_FALSE(fs::exists(root_.path() / "desk" / "lower.txt"));
  EXPECT_FALSE(fs::exists(app_ / "n.txt"));
  EXPECT_EQ(total_, 4);
  EXPECT_EQ(done_, 4);
  EXPECT_TRUE(launcher_.starts.empty());
}

TEST_F(UpdateRunTest, SystemItemsAreSkippedWithoutTheSetting) {
  PeerProcess peer(std::string("{\"seed\": \"") + kSeedHex + "\", \"items\": [" +
                   "{\"TYPE\": \"FILE\", \"DIR\": \"SYSTEM\", \"FILE\": \"x.so\", \"URL\": \"auto\", \"content\": \"s\"}]}");
  settings_.versionPage = peer.base() + "boqver.aspx";
  UpdateFolders folders = Folders();
  folders.system.reset();
  UpdateRun run(http_, launcher_, progress_, settings_, folders, limits_);
  ASSERT_EQ(run.FetchVersionList().empty(), false);
  EXPECT_EQ(run.GetUpdateTarget(Packet(u"<PKT><TYPE>FILE</TYPE><DIR>SYSTEM</DIR><FILE>x.so</FILE></PKT>")), "");
  EXPECT_FALSE(run.RunUpdate());
  EXPECT_FALSE(fs::exists(root_.path() / "sys"));
}

TEST_F(UpdateRunTest, BrokenOrRefusedVersionRepliesUpdateNothing) {
  WriteFile(app_ / "a.txt", "old");
  const auto before = Snapshot(root_.path());
  const std::string item = FileItem("a.txt", "\"content\": \"new\"");
  for (const std::string reply : {"\"cut_after\": 60", "\"status\": 500", "\"status\": 404"}) {
    progress_.steps.clear();
    EXPECT_FALSE(Run(item, ", \"reply\": {" + reply + "}")) << reply;
    EXPECT_TRUE(progress_.steps.empty()) << reply;
    EXPECT_FALSE(FetchedAnyArchive()) << reply;
  }
  // No version page at all.
  settings_.versionPage = "http://127.0.0.1:1/boqver.aspx";
  UpdateRun run(http_, launcher_, progress_, settings_, Folders(), limits_);
  EXPECT_FALSE(run.RunUpdate());
  EXPECT_EQ(Snapshot(root_.path()), before);
}

// Each hostile item leaves every file below the test's root as it was: the
// old target, the canary outside, and no leftover archive or temporary file.
struct HostileCase {
  const char* name;
  std::string item;
  bool archiveFetched;  // false: refused before any download
};

class HostileItem : public UpdateRunTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileItem, LeavesEverythingAsItWas) {
  WriteFile(app_ / "target.txt", "old");
  limits_.maxUnpackedSize = 1 << 20;
  const auto before = Snapshot(root_.path());
  EXPECT_FALSE(Run(GetParam().item + ", " + ExecItem("target.txt", "")));
  EXPECT_EQ(Snapshot(root_.path()), before);
  EXPECT_EQ(FetchedAnyArchive(), GetParam().archiveFetched) << hits_;
  EXPECT_TRUE(launcher_.starts.empty());
}

const HostileCase kHostile[] = {
    {"ParentParts", FileItem("..\\..\\x", "\"content\": \"x\""), false},
    {"AbsolutePath", FileItem("/etc/x", "\"content\": \"x\""), false},
    {"DriveLetter", FileItem("C:\\x", "\"content\": \"x\""), false},
    {"SymlinkedFolder", FileItem("away\\x", "\"content\": \"x\""), false},
    {"SymlinkedFolderItself", FileItem("away", "\"content\": \"x\""), false},
    {"CorruptArchive", FileItem("target.txt", "\"content\": \"new\", \"archive\": \"garbage\""), true},
    {"CrcMismatch", FileItem("target.txt", "\"content\": \"new\"", "\"12345\""), true},
    {"ArchiveCrcBad", FileItem("target.txt", "\"content\": \"new\", \"archive\": \"bitflip\""), true},
    // No CRC in the list and no file yet: the archive's own CRC is the check.
    {"ArchiveCrcBadNewFile", FileItem("fresh.txt", "\"content\": \"new\", \"archive\": \"bitflip\"", "\"\""), true},
    {"TruncatedDownload", FileItem("target.txt", "\"content\": \"new content\", \"cut_after\": 40"), true},
    {"NotFound", FileItem("target.txt", "\"content\": \"new\", \"status\": 404"), true},
    {"ZipBomb", FileItem("target.txt", "\"zeros\": 4194304"), true},
    {"OnlyALinkEntry",
     FileItem("target.txt", "\"entries\": [{\"name\": \"target.txt\", \"kind\": \"symlink\", \"target\": \"/etc/passwd\"}]"),
     true},
    {"Unsigned", FileItem("target.txt", "\"content\": \"new\", \"sig\": \"none\""), true},
    {"BadSignature", FileItem("target.txt", "\"content\": \"new\", \"sig\": \"bad\""), true},
    {"SignatureOfOtherContent", FileItem("target.txt", "\"content\": \"new\", \"sig_content\": \"other\""), true},
    {"ForeignHost",
     "{\"TYPE\": \"FILE\", \"DIR\": \"APPPATH\", \"FILE\": \"target.txt\", \"URL\": \"http://127.0.0.2:1/t.zip\", "
     "\"content\": \"new\"}",
     false},
    {"FileScheme",
     "{\"TYPE\": \"FILE\", \"DIR\": \"APPPATH\", \"FILE\": \"target.txt\", \"URL\": \"file:///etc/passwd\", "
     "\"content\": \"new\"}",
     false},
};

INSTANTIATE_TEST_SUITE_P(Lists, HostileItem, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateRunTest, AFolderWhereTheFileGoesFailsTheItemAndChangesNothing) {
  fs::create_directories(app_ / "dir.txt" / "inner");
  const auto before = Snapshot(root_.path());
  EXPECT_FALSE(Run(FileItem("dir.txt", "\"content\": \"x\"")));
  EXPECT_EQ(Snapshot(root_.path()), before);
}

TEST_F(UpdateRunTest, GarbageAroundAndBetweenBlocksIsIgnored) {
  EXPECT_FALSE(Run(FileItem("a.txt", "\"content\": \"A\"") + ", " + FileItem("b.txt", "\"content\": \"B\""),
                   ", \"reply\": {\"prefix\": \"<html>\", \"between\": \"<PK junk </PK \\u0000 \\u00ff\", "
                   "\"suffix\": \"<PKT><TYPE>FILE\"}"));
  EXPECT_EQ(ReadFile(app_ / "a.txt"), "A");
  EXPECT_EQ(ReadFile(app_ / "b.txt"), "B");
  EXPECT_EQ(total_, 2);
}

TEST_F(UpdateRunTest, SignatureMadeByTheTestsKeyIsAccepted) {
  EXPECT_FALSE(Run(FileItem("a.txt", "\"content\": \"signed here\", \"sig\": " + JsonQuote(Key().SignBase64("signed here")))));
  EXPECT_EQ(ReadFile(app_ / "a.txt"), "signed here");
}

TEST_F(UpdateRunTest, PeerSignaturesAreTheLibrarysSignatures) {
  PeerProcess peer(std::string("{\"seed\": \"") + kSeedHex + "\", \"items\": [" +
                   FileItem("a.txt", "\"content\": \"deterministic\"") + "]}");
  HttpRequest request;
  request.url = peer.base() + "files/0/a.txt.zip.sig";
  EXPECT_EQ(http_.Request(request).body, Key().Sign("deterministic"));
}

TEST_F(UpdateRunTest, WithoutAKeyNothingIsReplacedOrStarted) {
  WriteFile(app_ / "a.txt", "old");
  WriteFile(app_ / "prog", "#!/bin/sh\n");
  WriteFile(app_ / "prog.sig", Key().Sign("#!/bin/sh\n"));
  settings_.publicKey.clear();
  EXPECT_FALSE(Run(FileItem("a.txt", "\"content\": \"new\"") + ", " + ExecItem("prog", "")));
  EXPECT_EQ(ReadFile(app_ / "a.txt"), "old");
  EXPECT_TRUE(launcher_.starts.empty());
}

TEST_F(UpdateRunTest, ProgramsStartOnlyWhenTheirFileOnDiskIsSigned) {
  const std::string body = "#!/bin/sh\n";
  WriteFile(app_ / "good", body);
  WriteFile(app_ / "good.sig", Key().Sign(body));
  WriteFile(app_ / "unsigned", body);
  WriteFile(app_ / "tampered", body + "rm -rf ~\n");
  WriteFile(app_ / "tampered.sig", Key().Sign(body));
  WriteFile(outside_ / "prog", body);
  WriteFile(outside_ / "prog.sig", Key().Sign(body));
  EXPECT_TRUE(Run(ExecItem("unsigned", "") + ", " + ExecItem("tampered", "") + ", " + ExecItem("..\\outside\\prog", "") +
                  ", " + ExecItem("away\\prog", "") + ", " + ExecItem((outside_ / "prog").string(), "") + ", " +
                  ExecItem("missing", "") + ", " + ExecItem("good", " -x \"a b\"") + ", " +
                  ExecItem("good", std::string(" bad") + '\0' + "arg")));
  ASSERT_EQ(launcher_.starts.size(), 1u);
  EXPECT_EQ(launcher_.starts[0].first, fs::canonical(app_).string() + "/good");
  EXPECT_EQ(launcher_.starts[0].second, (std::vector<std::string>{"-x", "a b"}));
}

TEST_F(UpdateRunTest, AProgramWhoseUpdateFailedIsNotStarted) {
  const std::string body = "#!/bin/sh\n";
  WriteFile(app_ / "prog", body);
  WriteFile(app_ / "prog.sig", Key().Sign(body));
  EXPECT_FALSE(Run(FileItem("prog", "\"content\": \"#!/bin/sh\\necho new\\n\", \"status\": 404") + ", " +
                   ExecItem("prog", "")));
  EXPECT_TRUE(launcher_.starts.empty());
  EXPECT_EQ(ReadFile(app_ / "prog"), body);
}

}  // namespace
}  // namespace yul::updater
