// Whole update runs against the update peer: the normal road, the Part's
// edge cases, and hostile lists, archives and transfers.

#include "updater/update_run.h"
#include "updater/signature.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>
#include <sys/wait.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer allocator's own count of the heap it holds.
extern "C" std::size_t __sanitizer_get_heap_size();
#endif

#include "platform/core/text.h"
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

// Passed to the peer as its "seed" scenario key in every scenario built below.
constexpr char kSeedHex[] = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// A fixed Ed25519 key pair made from seed bytes 0 to 31, so every run signs alike and signatures
// can be compared byte for byte with those the peer serves.
struct TestKey {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  std::string base64;
  TestKey() {
    // Only a negative result means libsodium could not be made ready.
    if (sodium_init() < 0) return;
    unsigned char seed[crypto_sign_SEEDBYTES];
    for (unsigned i = 0; i < sizeof seed; ++i) seed[i] = static_cast<unsigned char>(i);
    crypto_sign_seed_keypair(pk, sk, seed);
    // The encoded-length macro counts the terminating NUL, so the buffer fits the whole text.
    char b64[sodium_base64_ENCODED_LEN(crypto_sign_PUBLICKEYBYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, pk, sizeof pk, sodium_base64_VARIANT_ORIGINAL);
    base64 = b64;
  }
  // A whole signature file: the sequence, then the signature of the message
  // that binds it to the name and the bytes.
  std::string Sign(std::string_view name, std::string_view content, std::uint64_t sequence = 1) const {
    // The head carries the sequence and name, and the content follows. Changing any of the three
    // changes the message, so a signature fits only one name, one release and one set of bytes.
    const std::string message = SignedMessageHead(sequence, name) + std::string(content);
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(), sk);
    return FormatSignatureFile({sequence, std::string(reinterpret_cast<const char*>(sig), sizeof sig)});
  }
  std::string SignBase64(std::string_view name, std::string_view content, std::uint64_t sequence = 1) const {
    const std::string sig = Sign(name, content, sequence);
    // Sized with kSignatureFileSize, the length of the file that Sign returns; the result is the
    // text form the peer accepts in its "sig" key.
    char b64[sodium_base64_ENCODED_LEN(kSignatureFileSize, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(b64, sizeof b64, reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    return b64;
  }
};

// Reads the sequence from the .sig beside a file; a missing or unparseable signature file gives 0.
std::uint64_t SequenceOf(const fs::path& file) {
  const auto sig = ParseSignatureFile(ReadFile(file.string() + ".sig"));
  return sig ? sig->sequence : 0;
}

// Built once on first use and shared by every test, so the settings' publicKey and all signatures
// come from one key.
const TestKey& Key() {
  static const TestKey key;
  return key;
}

class RecordingLauncher : public IProcessLauncher {
 public:
  // Records the request and reports success without running anything, so a test can count starts
  // and read their arguments.
  bool Start(const std::string& program, const std::vector<std::string>& args) override {
    starts.push_back({program, args});
    return true;
  }
  std::vector<std::pair<std::string, std::vector<std::string>>> starts;
};

class RecordingProgress : public IUpdateProgress {
 public:
  // Progress becomes a flat list: a run over two items records "range 2", then "0", "1", "2".
  void SetRange(int total) override { steps.push_back("range " + std::to_string(total)); }
  void UpdateProgress(int done) override { steps.push_back(std::to_string(done)); }
  std::vector<std::string> steps;
};

// app/ is the updater's folder; outside/ holds a canary that no run may touch;
// app/away links to outside/.
class UpdateRunTest : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary root. The away link lets hostile items aim through app/ at
  // outside/, and publicKey is set so signed downloads pass by default.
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
    // The desktop folder is created only when the run asks for it.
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
    // extra is pasted after the items array inside the scenario object, so it must begin with a
    // comma.
    PeerProcess peer("{\"seed\": \"" + std::string(kSeedHex) + "\", \"items\": [" + itemsJson + "]" + extra + "}");
    // A port of 0 means the peer did not start or did not report its port.
    EXPECT_GT(peer.port(), 0);
    settings_.versionPage = peer.base() + "boqver.aspx";
    UpdateRun run(http_, launcher_, progress_, settings_, Folders(), limits_);
    const bool started = run.RunUpdate();
    // The peer's "_hits" page lists the paths it served; it is read before the peer ends at the
    // close of this function.
    HttpRequest hits;
    hits.url = peer.base() + "_hits";
    hits_ = http_.Request(hits).body;
    // The counters are copied because run lives only in this call.
    total_ = run.total();
    done_ = run.done();
    notStarted_ = run.notStarted();
    // In these tests true goes with a listed program having been started.
    return started;
  }

  // The quotes around the path prevent prefix matches: "/files/0/prog.zip" does not match the
  // entry "/files/0/prog.zip.sig".
  bool Fetched(const std::string& path) const { return hits_.find("\"" + path + "\"") != std::string::npos; }
  // Counts any path under /files/, signatures included.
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
  NotStarted notStarted_ = NotStarted::kNone;
};

// crc is raw JSON: "auto" lets the peer fill in the right value, an empty string lists none, and a
// number string lists that CRC. options are further raw key fragments.
std::string FileItem(const std::string& file, const std::string& options = "", const std::string& crc = "\"auto\"") {
  return "{\"TYPE\": \"FILE\", \"DIR\": \"APPPATH\", \"FILE\": " + JsonQuote(file) + ", \"CRC\": " + crc +
         ", \"URL\": \"auto\", \"REG\": \"N\"" + (options.empty() ? "" : ", " + options) + "}";
}

// PARAMS is one string that the updater splits into arguments; leading spaces are part of it.
std::string ExecItem(const std::string& file, const std::string& params) {
  return "{\"TYPE\": \"EXEC\", \"DIR\": \"APPPATH\", \"FILE\": " + JsonQuote(file) +
         ", \"PARAMS\": " + JsonQuote(params) + "}";
}

// Writes each argument on its own line to "<script>.args", so a test can see how PARAMS were
// split.
constexpr char kRecorder[] = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";

TEST_F(UpdateRunTest, TwoFilesAndTheProgramStartedWithItsArguments) {
  SpawnLauncher spawner;
  // mode 493 is 0755 in octal. The name's backslash becomes a folder separator on disk.
  PeerProcess peer(std::string("{\"seed\": \"") + kSeedHex + "\", \"reply\": {\"prefix\": \"\", \"between\": \"\\r\\n\"}," +
                   "\"items\": [" + FileItem("rec.sh", "\"content\": " + JsonQuote(kRecorder) + ", \"mode\": 493") +
                   ", " + FileItem("data\\b.txt", "\"content\": \"bee\"") + ", " +
                   ExecItem("rec.sh", " -auto \"two words\" 5%") + "]}");
  settings_.versionPage = peer.base() + "boqver.aspx";
  UpdateRun run(http_, spawner, progress_, settings_, Folders(), limits_);
  EXPECT_TRUE(run.RunUpdate());
  // Only the two FILE items count toward the range; the EXEC item does not.
  EXPECT_EQ(progress_.steps, (std::vector<std::string>{"range 2", "0", "1", "2"}));

  // SpawnLauncher really starts the script; reaping it with waitpid makes sure the .args file is
  // complete.
  ASSERT_GT(spawner.last_pid(), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(spawner.last_pid(), &status, 0), spawner.last_pid());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Quotes are removed and group "two words"; 5% stays as written.
  EXPECT_EQ(ReadFile(app_ / "rec.sh.args"), "-auto\ntwo words\n5%\n");
  EXPECT_EQ(ReadFile(app_ / "data" / "b.txt"), "bee");
  // The kept .sig uses the name with forward slashes and the sequence of the installed release.
  EXPECT_EQ(ReadFile(app_ / "rec.sh.sig"), Key().Sign("rec.sh", kRecorder, SequenceOf(app_ / "rec.sh")));
  EXPECT_EQ(ReadFile(app_ / "data" / "b.txt.sig"), Key().Sign("data/b.txt", "bee", SequenceOf(app_ / "data" / "b.txt")));
  EXPECT_EQ(fs::status(app_ / "rec.sh").permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  // A file listed without a mode gets 0644.
  EXPECT_EQ(fs::status(app_ / "data" / "b.txt").permissions() & fs::perms::all, static_cast<fs::perms>(0644));
  // Nothing else was left behind: no archive, no temporary file.
  std::vector<std::string> names;
  for (const auto& [name, content] : Snapshot(app_)) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"away", "data/", "data/b.txt", "data/b.txt.sig", "rec.sh",
                                             "rec.sh.args", "rec.sh.sig"}));
}

// A file is kept when its content matches the listed CRC or when no CRC is listed; "-1" must be
// read as the CRC 0xFFFFFFFF.
TEST_F(UpdateRunTest, PresentFilesAreKeptWhenTheirCrcMatchesOrNoneIsListed) {
  WriteFile(app_ / "same.txt", "same");
  WriteFile(app_ / "same.txt.sig", Key().Sign("same.txt", "same"));
  WriteFile(app_ / "nocrc.txt", "whatever");
  // CRC-32 0xFFFFFFFF, listed as -1.
  const std::string minus("crc minus one:\x54\x36\x15\xc1", 18);
  WriteFile(app_ / "minus.bin", minus);
  WriteFile(app_ / "minus.bin.sig", Key().Sign("minus.bin", minus));
  const auto before = Snapshot(root_.path());
  EXPECT_FALSE(Run(FileItem("same.txt", "\"content\": \"same\"") + ", " +
                   FileItem("nocrc.txt", "\"content\": \"newer\"", "\"\"") + ", " +
                   FileItem("minus.bin", "\"content\": \"x\"", "\"-1\"")));
  // No archive is downloaded, and no file below the root changes.
  EXPECT_FALSE(FetchedAnyArchive()) << hits_;
  EXPECT_EQ(Snapshot(root_.path()), before);
  // Kept files still advance the progress, one step each.
  EXPECT_EQ(progress_.steps, (std::vector<std::string>{"range 3", "0", "1", "2", "3"}));
}

// Covers DESKTOP and SYSTEM targets, a Korean name sent in cp949, a lower-case "desktop" folder
// that is not recognised, and a NOTE item. Neither of the last two writes anything.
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
  // The run counts four items here, and all four are done.
  EXPECT_EQ(total_, 4);
  EXPECT_EQ(done_, 4);
  EXPECT_TRUE(launcher_.starts.empty());
}

// Without a system folder, SYSTEM items get an empty target and the sys folder is never created,
// although the list itself is fetched.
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
  // A reply cut after 60 bytes, a 500 and a 404 each end the run before any progress or download.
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
  // 1 MiB (1048576 bytes), so the 4 MiB ZipBomb and 40 × 65536 = 2621440 bytes of
  // OverlappingEntries exceed it, while a single 64 KiB entry would not.
  limits_.maxUnpackedSize = 1 << 20;
  const auto before = Snapshot(root_.path());
  // The EXEC item after each hostile item shows that no program is started either.
  EXPECT_FALSE(Run(GetParam().item + ", " + ExecItem("target.txt", "")));
  EXPECT_EQ(Snapshot(root_.path()), before);
  EXPECT_EQ(FetchedAnyArchive(), GetParam().archiveFetched) << hits_;
  EXPECT_TRUE(launcher_.starts.empty());
}

// Path cases are refused before any download; the rest fetch an archive or signature and then
// refuse it.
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
    {"SignatureForAnotherName", FileItem("target.txt", "\"content\": \"new\", \"sig_name\": \"other.txt\""), true},
    // A bare 64-byte signature, without the sequence and name it must carry.
    {"SignatureWithoutSequence",
     FileItem("target.txt", "\"content\": \"new\", \"sig\": \"" + std::string(86, 'A') + "==\""), true},
    // 40 directory records naming one 64 KiB entry pass the 1 MiB cap.
    {"OverlappingEntries", FileItem("target.txt", "\"zeros\": 65536, \"archive\": \"overlap\", \"copies\": 40"),
     true},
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

// A folder with content sits where the file should go; the item fails and the folder stays.
TEST_F(UpdateRunTest, AFolderWhereTheFileGoesFailsTheItemAndChangesNothing) {
  fs::create_directories(app_ / "dir.txt" / "inner");
  const auto before = Snapshot(root_.path());
  EXPECT_FALSE(Run(FileItem("dir.txt", "\"content\": \"x\"")));
  EXPECT_EQ(Snapshot(root_.path()), before);
}

TEST_F(UpdateRunTest, GarbageAroundAndBetweenBlocksIsIgnored) {
  // Junk before, between and after the blocks, including NUL and 0xFF and an unfinished block at
  // the end, must not stop the two real items from being read.
  EXPECT_FALSE(Run(FileItem("a.txt", "\"content\": \"A\"") + ", " + FileItem("b.txt", "\"content\": \"B\""),
                   ", \"reply\": {\"prefix\": \"<html>\", \"between\": \"<PK junk </PK \\u0000 \\u00ff\", "
                   "\"suffix\": \"<PKT><TYPE>FILE\"}"));
  EXPECT_EQ(ReadFile(app_ / "a.txt"), "A");
  EXPECT_EQ(ReadFile(app_ / "b.txt"), "B");
  EXPECT_EQ(total_, 2);
}

// A signature made here with sequence 7 is accepted, and that sequence is kept in the .sig.
TEST_F(UpdateRunTest, SignatureMadeByTheTestsKeyIsAccepted) {
  EXPECT_FALSE(Run(FileItem("a.txt", "\"content\": \"signed here\", \"sig\": " +
                                        JsonQuote(Key().SignBase64("a.txt", "signed here", 7)))));
  EXPECT_EQ(ReadFile(app_ / "a.txt"), "signed here");
  EXPECT_EQ(SequenceOf(app_ / "a.txt"), 7u);
}

// The peer's default signature for an item uses sequence 1 and matches the library's format
// exactly.
TEST_F(UpdateRunTest, PeerSignaturesAreTheLibrarysSignatures) {
  PeerProcess peer(std::string("{\"seed\": \"") + kSeedHex + "\", \"items\": [" +
                   FileItem("a.txt", "\"content\": \"deterministic\"") + "]}");
  HttpRequest request;
  request.url = peer.base() + "files/0/a.txt.zip.sig";
  EXPECT_EQ(http_.Request(request).body, Key().Sign("a.txt", "deterministic", 1));
}

TEST_F(UpdateRunTest, WithoutAKeyNothingIsReplacedOrStarted) {
  WriteFile(app_ / "a.txt", "old");
  WriteFile(app_ / "prog", "#!/bin/sh\n");
  WriteFile(app_ / "prog.sig", Key().Sign("prog", "#!/bin/sh\n"));
  const auto before = Snapshot(root_.path());
  // An empty key and a key that does not decode both stop the run before any download, even for a
  // program whose kept signature is good.
  for (const char* key : {"", "not base64 of a key"}) {
    settings_.publicKey = key;
    EXPECT_FALSE(Run(FileItem("a.txt", "\"content\": \"new\"") + ", " + ExecItem("prog", "")));
    EXPECT_EQ(Snapshot(root_.path()), before);
    EXPECT_FALSE(FetchedAnyArchive()) << hits_;
    EXPECT_TRUE(launcher_.starts.empty());
    EXPECT_EQ(notStarted_, NotStarted::kNoKey);
  }
}

class FailingLauncher : public IProcessLauncher {
 public:
  // Always fails, so the run must report kCannotStart.
  bool Start(const std::string&, const std::vector<std::string>&) override { return false; }
};

// The three cases the splash tells the user about, and the ones it does not.
TEST_F(UpdateRunTest, TheUserIsToldWhyNothingStartedOnlyForKeySignatureAndStart) {
  const std::string body = "#!/bin/sh\n";
  struct Case {
    const char* name;
    std::string items;
    NotStarted reason;
    bool failingLauncher = false;
  };
  const Case cases[] = {
      {"download refused by its signature", FileItem("prog", "\"content\": \"#!/bin/sh\\n\", \"sig\": \"bad\"") +
                                                ", " + ExecItem("prog", ""), NotStarted::kBadSignature},
      {"kept signature of other bytes", ExecItem("tampered", ""), NotStarted::kBadSignature},
      {"the system cannot start it", ExecItem("good", ""), NotStarted::kCannotStart, true},
      {"download failed", FileItem("prog", "\"content\": \"x\", \"status\": 404") + ", " + ExecItem("prog", ""),
       NotStarted::kNone},
      {"no program listed", FileItem("a.txt", "\"content\": \"a\""), NotStarted::kNone},
      {"listed program missing", ExecItem("missing", ""), NotStarted::kNone},
      {"one of two started", ExecItem("tampered", "") + ", " + ExecItem("good", ""), NotStarted::kNone},
  };
  // Each case starts from a rebuilt app folder: "good" is correctly signed, while the .sig of
  // "tampered" covers other bytes.
  for (const Case& c : cases) {
    fs::remove_all(app_);
    fs::create_directories(app_);
    WriteFile(app_ / "good", body);
    WriteFile(app_ / "good.sig", Key().Sign("good", body));
    WriteFile(app_ / "tampered", body + "x");
    WriteFile(app_ / "tampered.sig", Key().Sign("tampered", body));
    PeerProcess peer("{\"seed\": \"" + std::string(kSeedHex) + "\", \"items\": [" + c.items + "]}");
    settings_.versionPage = peer.base() + "boqver.aspx";
    FailingLauncher failing;
    IProcessLauncher& launcher = c.failingLauncher ? static_cast<IProcessLauncher&>(failing) : launcher_;
    UpdateRun run(http_, launcher, progress_, settings_, Folders(), limits_);
    run.RunUpdate();
    EXPECT_EQ(run.notStarted(), c.reason) << c.name;
  }
  // Each reason shown to the user has non-empty text that fits on one line; kNone has none.
  for (NotStarted reason : {NotStarted::kNoKey, NotStarted::kBadSignature, NotStarted::kCannotStart}) {
    const std::u16string text = NotStartedText(reason);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find(u'\n'), std::u16string::npos);  // one line
  }
  EXPECT_TRUE(NotStartedText(NotStarted::kNone).empty());
}

// The file is signed and executable, but the system cannot run it, so the start fails with
// kCannotStart.
TEST_F(UpdateRunTest, AProgramThatIsNoProgramCannotBeStarted) {
  SpawnLauncher spawner;
  const std::string junk = "\x01\x02 not a program";
  WriteFile(app_ / "junk", junk);
  fs::permissions(app_ / "junk", static_cast<fs::perms>(0755));
  WriteFile(app_ / "junk.sig", Key().Sign("junk", junk));
  PeerProcess peer("{\"items\": [" + ExecItem("junk", "") + "]}");
  settings_.versionPage = peer.base() + "boqver.aspx";
  UpdateRun run(http_, spawner, progress_, settings_, Folders(), limits_);
  EXPECT_FALSE(run.RunUpdate());
  EXPECT_EQ(run.notStarted(), NotStarted::kCannotStart);
}

mode_t ModeOf(const fs::path& path) {
  struct stat st;
  // Keeps the permission bits together with the setuid, setgid and sticky bits; 0 when stat fails.
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Archives made on Windows carry no Unix mode.
TEST_F(UpdateRunTest, WindowsArchivesStartTheirProgramAndKeepExecuteBits) {
  WriteFile(app_ / "tool", "old tool");
  fs::permissions(app_ / "tool", static_cast<fs::perms>(0755));
  WriteFile(app_ / "notes.txt", "old notes");
  fs::permissions(app_ / "notes.txt", static_cast<fs::perms>(0644));
  SpawnLauncher spawner;
  // "system": 0 marks entries as made on DOS, so they carry no Unix mode.
  const std::string windows = "\"system\": 0";
  PeerProcess peer(std::string("{\"seed\": \"") + kSeedHex + "\", \"items\": [" +
                   FileItem("rec.sh", "\"content\": " + JsonQuote(kRecorder) + ", " + windows) + ", " +
                   FileItem("tool", "\"content\": \"new tool\", " + windows) + ", " +
                   FileItem("notes.txt", "\"content\": \"new notes\", " + windows) + ", " +
                   FileItem("ro.txt", "\"content\": \"locked\", \"readonly\": true, " + windows) + ", " +
                   ExecItem("rec.sh", " -w") + "]}");
  settings_.versionPage = peer.base() + "boqver.aspx";
  UpdateRun run(http_, spawner, progress_, settings_, Folders(), limits_);
  EXPECT_TRUE(run.RunUpdate());
  ASSERT_GT(spawner.last_pid(), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(spawner.last_pid(), &status, 0), spawner.last_pid());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadFile(app_ / "rec.sh.args"), "-w\n");
  // The listed program ends up 0755. Replaced files keep their old mode, and a read-only entry
  // gives 0444.
  EXPECT_EQ(ModeOf(app_ / "rec.sh"), 0755u);
  EXPECT_EQ(ReadFile(app_ / "tool"), "new tool");
  EXPECT_EQ(ModeOf(app_ / "tool"), 0755u);
  EXPECT_EQ(ReadFile(app_ / "notes.txt"), "new notes");
  EXPECT_EQ(ModeOf(app_ / "notes.txt"), 0644u);
  EXPECT_EQ(ModeOf(app_ / "ro.txt"), 0444u);
}

// Several entries for one file, the first read-only: the last one is
// installed. Root ignores the lock, so the run is made as another user.
TEST_F(UpdateRunTest, AReadOnlyFirstEntryDoesNotBlockTheLastOne) {
  PeerProcess peer(std::string("{\"seed\": \"") + kSeedHex + "\", \"items\": [" +
                   FileItem("a.txt", "\"entries\": [{\"name\": \"a.txt\", \"content\": \"first\", \"system\": 0, "
                                     "\"readonly\": true}, {\"name\": \"a.txt\", \"content\": \"last\", "
                                     "\"system\": 0}]") + ", " +
                   FileItem("b.txt", "\"entries\": [{\"name\": \"b.txt\", \"content\": \"first\", \"mode\": 292}, "
                                     "{\"name\": \"b.txt\", \"content\": \"last\", \"mode\": 420}]") + "]}");
  settings_.versionPage = peer.base() + "boqver.aspx";
  // The body may run in a forked child, where gtest expectations would not be reported, so it
  // returns a bool.
  const auto ran = test::AsNonRootUser(root_.path(), [&] {
    UpdateRun run(http_, launcher_, progress_, settings_, Folders(), limits_);
    run.RunUpdate();
    return ReadFile(app_ / "a.txt") == "last" && ModeOf(app_ / "a.txt") == 0644 &&
           ReadFile(app_ / "b.txt") == "last" && ModeOf(app_ / "b.txt") == 0644;
  });
  // No value means the tree could not be handed over or the child could not drop root.
  if (!ran.has_value()) GTEST_SKIP() << "cannot run as a user without root's rights here";
  EXPECT_TRUE(*ran);
}

// Reads the count after "\"path\": " in the hits body; a path not served gives 0.
int Hits(const std::string& hits, const std::string& path) {
  const std::string key = "\"" + path + "\": ";
  const auto at = hits.find(key);
  return at == std::string::npos ? 0 : std::atoi(hits.c_str() + at + key.size());
}

TEST_F(UpdateRunTest, ALostOrStaleSignatureIsFetchedAgainAndTheLaunchGoesOn) {
  const std::string items = FileItem("YUL", "\"content\": \"#!/bin/sh\\n\", \"mode\": 493") + ", " + ExecItem("YUL", " -a");
  ASSERT_TRUE(Run(items));
  ASSERT_EQ(launcher_.starts.size(), 1u);
  // Flipping a secret-key byte means signatures no longer verify under the public key in the
  // settings.
  TestKey other;
  other.sk[0] ^= 1;  // a key the settings do not name
  const std::vector<std::pair<const char*, std::function<void()>>> damages = {
      {"deleted", [&] { fs::remove(app_ / "YUL.sig"); }},
      {"bare signature", [&] { WriteFile(app_ / "YUL.sig", Key().Sign("YUL", "#!/bin/sh\n").substr(8)); }},
      {"another key", [&] { WriteFile(app_ / "YUL.sig", other.Sign("YUL", "#!/bin/sh\n")); }},
  };
  for (const auto& [name, damage] : damages) {
    damage();
    launcher_.starts.clear();
    EXPECT_TRUE(Run(items)) << name;
    // A damaged kept signature causes exactly one fresh fetch of the archive and its signature,
    // after which the program starts.
    EXPECT_EQ(Hits(hits_, "/files/0/YUL.zip"), 1) << name << hits_;
    EXPECT_EQ(Hits(hits_, "/files/0/YUL.zip.sig"), 1) << name;
    EXPECT_EQ(launcher_.starts.size(), 1u) << name;
    EXPECT_EQ(notStarted_, NotStarted::kNone);
  }
  // With its signature whole again the file is left alone.
  EXPECT_TRUE(Run(items));
  EXPECT_FALSE(FetchedAnyArchive()) << hits_;
}

TEST_F(UpdateRunTest, AnOlderSignedReleaseIsNotInstalledAgain) {
  // "seq" sets the sequence the peer signs with.
  const auto items = [](const char* content, int seq) {
    return FileItem("prog", std::string("\"content\": \"") + content + "\", \"seq\": " + std::to_string(seq)) +
           ", " + ExecItem("prog", "");
  };
  ASSERT_TRUE(Run(items("v2", 2)));
  EXPECT_EQ(SequenceOf(app_ / "prog"), 2u);
  const auto installed = Snapshot(root_.path());
  // The old list, archive and signature replayed: refused, nothing started.
  launcher_.starts.clear();
  EXPECT_FALSE(Run(items("v1", 1)));
  // The old archive is downloaded but refused for its lower sequence.
  EXPECT_TRUE(Fetched("/files/0/prog.zip"));
  EXPECT_EQ(Snapshot(root_.path()), installed);
  EXPECT_TRUE(launcher_.starts.empty());
  EXPECT_EQ(notStarted_, NotStarted::kBadSignature);
  // The kept sequence holds also for a file that went missing; the same
  // release again is accepted.
  fs::remove(app_ / "prog");
  EXPECT_FALSE(Run(items("v1", 1)));
  EXPECT_FALSE(fs::exists(app_ / "prog"));
  // Sequence 2 equals the kept one and is accepted; 3 is higher and replaces it.
  EXPECT_TRUE(Run(items("v2", 2)));
  EXPECT_EQ(ReadFile(app_ / "prog"), "v2");
  EXPECT_TRUE(Run(items("v3", 3)));
  EXPECT_EQ(ReadFile(app_ / "prog"), "v3");
  EXPECT_EQ(SequenceOf(app_ / "prog"), 3u);
}

std::size_t HeapSize() {
#if defined(__SANITIZE_ADDRESS__)
  // The AddressSanitizer allocator's heap size; without the sanitizer both readings are 0, so the
  // growth check passes trivially.
  return __sanitizer_get_heap_size();
#else
  return 0;
#endif
}

// Every start before the one end makes a block up to that end: unbounded,
// this page held gigabytes.
TEST_F(UpdateRunTest, AVersionPageOfManyStartsFailsWithinASmallMultipleOfItsSize) {
  std::string starts;
  // 100000 × 5 bytes of starts plus the 23-byte block give a page of 500023 bytes, so growth is
  // capped near 16 MB.
  for (int i = 0; i < 100000; ++i) starts += "<PKT>";
  const std::string page = starts + "<TYPE>FILE</TYPE></PKT>";
  WriteFile(app_ / "a.txt", "old");
  const auto before = Snapshot(root_.path());
  PeerProcess peer(std::string("{\"seed\": \"") + kSeedHex + "\", \"reply\": {\"prefix\": " + JsonQuote(page) +
                   "}, \"items\": [" + FileItem("a.txt", "\"content\": \"new\"") + "]}");
  settings_.versionPage = peer.base() + "boqver.aspx";
  UpdateRun run(http_, launcher_, progress_, settings_, Folders(), limits_);
  const std::size_t heap = HeapSize();
  EXPECT_FALSE(run.RunUpdate());
  const std::size_t grown = HeapSize() - heap;
  EXPECT_LT(grown, 32 * page.size()) << grown;
  EXPECT_TRUE(progress_.steps.empty());
  // The whole page fails: no items are kept and no progress is reported.
  EXPECT_TRUE(run.items().empty());
  EXPECT_EQ(run.notStarted(), NotStarted::kNone);
  EXPECT_EQ(Snapshot(root_.path()), before);
}

// UTF-16 LE with a byte-order mark, lines ending CR LF, as YUL writes them.
std::string SettingsFile(std::u16string_view text) {
  // Starts with the FF FE byte-order mark and writes each UTF-16 unit low byte first, e.g. 'A' as
  // 41 00. Line ends come from the text.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

TEST_F(UpdateRunTest, AnAddressWithEscapesStillReachesTheVersionPageAfterYulSavedIt) {
  // The page is served only under /upd/, so it is reached only if %75 in the saved address is
  // decoded as 'u'.
  PeerProcess peer(std::string("{\"seed\": \"") + kSeedHex + "\", \"page\": \"/upd/boqver.aspx\", \"items\": [" +
                   FileItem("a.txt", "\"content\": \"A\"") + "]}");
  // "http://127.0.0.1:port/%75pd/" once YUL has read and saved the file:
  // every "%" became "％".
  const std::u16string port = Utf8ToUtf16(std::to_string(peer.port()));
  WriteFile(app_ / "kjx.cfg", SettingsFile(u"<PKT><GBN>0</GBN><CFG>1</CFG><ID>demo</ID></PKT>\r\n"
                                           u"<PKT><GBN>0</GBN><CFG>2</CFG><WEB>http://127.0.0.1:" + port +
                                           u"/\uFF0575pd/</WEB><MEMBER>http://127.0.0.1:" + port +
                                           u"/</MEMBER><PUBKEY>" + Utf8ToUtf16(Key().base64) +
                                           u"</PUBKEY></PKT>\r\n"));
  // The settings, key included, come only from the kjx.cfg written above; a total of 1 and the new
  // a.txt show the page was reached.
  UpdateRun run(http_, launcher_, progress_, ReadUpdaterSettings(app_.string()), Folders(), limits_);
  EXPECT_FALSE(run.RunUpdate());
  EXPECT_EQ(run.total(), 1);
  EXPECT_EQ(ReadFile(app_ / "a.txt"), "A");
}

TEST_F(UpdateRunTest, ProgramsStartOnlyWhenTheirFileOnDiskIsSigned) {
  const std::string body = "#!/bin/sh\n";
  WriteFile(app_ / "good", body);
  WriteFile(app_ / "good.sig", Key().Sign("good", body));
  WriteFile(app_ / "unsigned", body);
  WriteFile(app_ / "tampered", body + "rm -rf ~\n");
  WriteFile(app_ / "tampered.sig", Key().Sign("tampered", body));
  // A good signature of the same bytes, made for another file of the list.
  WriteFile(app_ / "renamed", body);
  // A valid signature for "good" stored beside "renamed" must not let "renamed" start.
  WriteFile(app_ / "renamed.sig", Key().Sign("good", body));
  WriteFile(outside_ / "prog", body);
  WriteFile(outside_ / "prog.sig", Key().Sign("prog", body));
  // Unsigned, tampered and renamed programs are refused, as are paths leaving app/ by "..",
  // through the away link or as an absolute path. A missing program and PARAMS holding a NUL byte
  // are refused too. Only the good call with clean arguments starts.
  EXPECT_TRUE(Run(ExecItem("unsigned", "") + ", " + ExecItem("tampered", "") + ", " + ExecItem("renamed", "") + ", " +
                  ExecItem("..\\outside\\prog", "") +
                  ", " + ExecItem("away\\prog", "") + ", " + ExecItem((outside_ / "prog").string(), "") + ", " +
                  ExecItem("missing", "") + ", " + ExecItem("good", " -x \"a b\"") + ", " +
                  ExecItem("good", std::string(" bad") + '\0' + "arg")));
  ASSERT_EQ(launcher_.starts.size(), 1u);
  // The program path is resolved, so links in the temporary folder's path are followed.
  EXPECT_EQ(launcher_.starts[0].first, fs::canonical(app_).string() + "/good");
  EXPECT_EQ(launcher_.starts[0].second, (std::vector<std::string>{"-x", "a b"}));
}

TEST_F(UpdateRunTest, AProgramWhoseUpdateFailedIsNotStarted) {
  const std::string body = "#!/bin/sh\n";
  WriteFile(app_ / "prog", body);
  WriteFile(app_ / "prog.sig", Key().Sign("prog", body));
  // The listed update fails with 404; the old signed file stays, and the program still is not
  // started.
  EXPECT_FALSE(Run(FileItem("prog", "\"content\": \"#!/bin/sh\\necho new\\n\", \"status\": 404") + ", " +
                   ExecItem("prog", "")));
  EXPECT_TRUE(launcher_.starts.empty());
  EXPECT_EQ(ReadFile(app_ / "prog"), body);
}

}  // namespace
}  // namespace yul::updater
