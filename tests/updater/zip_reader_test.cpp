/*
 * Tests the zip reader using archives that test::BuildZip writes into a temporary folder;
 * ZipFixture opens one archive per test and closes it in TearDown, while the standalone tests open
 * and close their own. ZipReader::GetItem reports names, attributes, modes, times and sizes,
 * ZipReader::ExtractItem writes one entry to a chosen path, and ExtractZip writes every file entry
 * of an archive to a single target under a size cap. Several tests patch archive bytes by hand to
 * check that damaged headers, lying sizes and shared records are refused, and what each failure
 * leaves on disk.
 */
#include "updater/zip_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/text.h"
#include "updater/test_support.h"

namespace yul::updater {
namespace {

using test::BuildZip;
using test::ReadFile;
using test::TempDir;
using test::UnixFile;
using test::UnixFolder;
using test::UnixLink;
using test::ZipEntrySpec;
namespace fs = std::filesystem;

// Times count kTicks per second from a start kEpoch seconds before the Unix epoch; the mtime check
// in the extraction test turns kStampTime back into Unix seconds by dividing by kTicks and
// subtracting kEpoch.
constexpr std::uint64_t kTicks = 10000000;
constexpr std::uint64_t kEpoch = 11644473600;
// 2024-01-02 03:04:06 in Seoul is 2024-01-01 18:04:06 UTC.
constexpr std::uint64_t kStampTime = (1704132246 + kEpoch) * kTicks;

// One archive, opened for the test's lifetime.
class ZipFixture : public ::testing::Test {
 protected:
  // Builds a.zip from the entries, opens it and keeps the handle for Item and TearDown; each test
  // calls it once, since TearDown closes only the last handle stored.
  ZipReaderHandle* Open(const std::vector<ZipEntrySpec>& entries) {
    archive_ = dir_.path() / "a.zip";
    EXPECT_TRUE(BuildZip(archive_, entries));
    handle_ = OpenZipReader(archive_.string());
    EXPECT_NE(handle_, nullptr);
    return handle_;
  }
  // Fails the test unless GetItem returns kOk; on failure the caller still gets a default-built
  // info.
  ZipItemInfo Item(std::int32_t index) {
    ZipItemInfo info;
    EXPECT_EQ(ZipReader::GetItem(handle_, index, &info), zip_status::kOk);
    return info;
  }
  // Closes only when Open produced a handle, so a test whose open failed does not pass null to
  // Close.
  void TearDown() override {
    if (handle_ != nullptr) {
      EXPECT_EQ(ZipReader::Close(handle_), zip_status::kOk);
    }
  }

  TempDir dir_;
  fs::path archive_;
  ZipReaderHandle* handle_ = nullptr;
};

TEST_F(ZipFixture, NamesAreCleanedOfDrivesLeadingSeparatorsAndParentParts) {
  // Each pair is the stored name and the expected name. Traced: C:\dir\..\b.txt loses its drive,
  // then dir and .. cancel, leaving b.txt; in a/../../b/c.txt only the first .. has a part to
  // cancel, so the second stays as ../b/c.txt, and ..\keep.txt keeps its leading .. for the same
  // reason. Leading separators go, but slashes and backslashes stay as written.
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      {"C:\\dir\\..\\b.txt", u"b.txt"},
      {"/abs/path.txt", u"abs/path.txt"},
      {"..\\keep.txt", u"..\\keep.txt"},
      {"a/../../b/c.txt", u"../b/c.txt"},
      {"\\\\server\\share\\x", u"server\\share\\x"},
      {"d:/x/..\\y/z", u"y/z"},
      {"plain/name.txt", u"plain/name.txt"},
      {"\xED\x95\x9C\xEA\xB8\x80.txt", u"\uD55C\uAE00.txt"},
  };
  std::vector<ZipEntrySpec> entries;
  for (const auto& c : cases) entries.push_back({c.first, "x"});
  Open(entries);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Compared as UTF-8 so a mismatch prints readably; the raw stored name is streamed to show
    // which case failed.
    EXPECT_EQ(Utf16ToUtf8(Item(static_cast<std::int32_t>(i)).name), Utf16ToUtf8(cases[i].second))
        << cases[i].first;
  }
}

// Unix modes become attribute bits: 0644 gives 0x20 and 0444 gives 0x21, so the low bit marks a
// file without write permission, and a 0755 folder adds 0x10 for 0x30. DOS entries keep their
// external bits as given (0x27, 0x10) and report unixMode 0.
TEST_F(ZipFixture, AttributesFromDosAndUnixArchives) {
  ZipEntrySpec dos{"dos.txt", "x"};
  dos.madeBySystem = 0;
  dos.external = 0x01 | 0x02 | 0x04 | 0x20;
  ZipEntrySpec dosFolder{"dosdir/", ""};
  dosFolder.madeBySystem = 0;
  dosFolder.external = 0x10;
  ZipEntrySpec writable{"rw.txt", "x"};
  writable.external = UnixFile(0644);
  ZipEntrySpec readOnly{"ro.txt", "x"};
  readOnly.external = UnixFile(0444);
  ZipEntrySpec folder{"dir/", ""};
  folder.external = UnixFolder(0755);
  Open({dos, dosFolder, writable, readOnly, folder});
  EXPECT_EQ(Item(0).attributes, 0x27u);
  EXPECT_EQ(Item(1).attributes, 0x10u);
  EXPECT_EQ(Item(2).attributes, 0x20u);
  EXPECT_EQ(Item(3).attributes, 0x21u);
  EXPECT_EQ(Item(4).attributes, 0x30u);
  EXPECT_EQ(Item(2).unixMode & 0777, 0644u);
  EXPECT_EQ(Item(0).unixMode, 0u);
}

// One extra-field block: the two-byte id, the data length as a little-endian 16-bit value, then
// the data; a length above 0xFFFF would not fit.
std::string Block(const char id[2], std::string_view data) {
  std::string b(id, 2);
  b += static_cast<char>(data.size() & 0xFF);
  b += static_cast<char>(data.size() >> 8);
  b += data;
  return b;
}

// The four bytes of v, lowest first, the layout the UT block's times use.
std::string Le32(std::int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
  return s;
}

TEST_F(ZipFixture, ExtendedTimesReplaceTheDosStampWherePresent) {
  ZipEntrySpec plain{"plain.txt", "x"};
  // A large block first: the walk steps over it by its full size.
  ZipEntrySpec writeOnly{"w.txt", "x"};
  // The 300-byte XX block is unknown and skipped. The UT flag byte 1 carries only a write time, so
  // access and creation stay at the DOS stamp.
  writeOnly.localExtra = Block("XX", std::string(300, 'z')) + Block("UT", std::string("\x01", 1) + Le32(1000000000));
  ZipEntrySpec all{"all.txt", "x"};
  all.localExtra = Block("UT", std::string("\x07", 1) + Le32(1000) + Le32(2000) + Le32(3000));
  // Flags promise three times; only the first lies inside the field.
  ZipEntrySpec cut{"cut.txt", "x"};
  // With flag 7 but only one time present, the write time is taken and the missing access time
  // falls back to the DOS stamp instead of being read past the field.
  cut.localExtra = Block("UT", std::string("\x07", 1) + Le32(5000));
  Open({plain, writeOnly, all, cut});

  const ZipItemInfo p = Item(0);
  EXPECT_EQ(p.writeTime, kStampTime);
  EXPECT_EQ(p.accessTime, kStampTime);
  EXPECT_EQ(p.creationTime, kStampTime);
  const ZipItemInfo w = Item(1);
  EXPECT_EQ(w.writeTime, (1000000000 + kEpoch) * kTicks);
  EXPECT_EQ(w.accessTime, kStampTime);
  EXPECT_EQ(w.creationTime, kStampTime);
  const ZipItemInfo a = Item(2);
  EXPECT_EQ(a.writeTime, (1000 + kEpoch) * kTicks);
  EXPECT_EQ(a.accessTime, (2000 + kEpoch) * kTicks);
  EXPECT_EQ(a.creationTime, (3000 + kEpoch) * kTicks);
  const ZipItemInfo c = Item(3);
  EXPECT_EQ(c.writeTime, (5000 + kEpoch) * kTicks);
  EXPECT_EQ(c.accessTime, kStampTime);
}

TEST_F(ZipFixture, IndexesAndHandlesAreChecked) {
  Open({{"a.txt", "aaa"}, {"b.txt", "bbbb"}});
  ZipItemInfo info;
  // Index -1 asks for the count, returned in info.index: two entries give 2. Valid indexes run
  // from 0 to count-1, so -2 and 2 are refused, and ZipLastStatus keeps the last refusal.
  EXPECT_EQ(ZipReader::GetItem(handle_, -1, &info), zip_status::kOk);
  EXPECT_EQ(info.index, 2);
  EXPECT_EQ(ZipReader::GetItem(handle_, -2, &info), zip_status::kBadArgument);
  EXPECT_EQ(ZipLastStatus(), zip_status::kBadArgument);
  EXPECT_EQ(ZipReader::GetItem(handle_, 2, &info), zip_status::kBadArgument);
  EXPECT_EQ(ZipReader::GetItem(nullptr, 0, &info), zip_status::kBadArgument);
  // Same reader pointer but a different first field: GetItem and ExtractItem both refuse it with
  // kNotZipHandle.
  ZipReaderHandle wrong{2, handle_->reader};
  EXPECT_EQ(ZipReader::GetItem(&wrong, 0, &info), zip_status::kNotZipHandle);
  EXPECT_EQ(ZipReader::ExtractItem(&wrong, 0, "x"), zip_status::kNotZipHandle);
  // Backwards and forwards again, and the cached entry.
  EXPECT_EQ(Item(1).unpackedSize, 4);
  EXPECT_EQ(Item(0).unpackedSize, 3);
  EXPECT_EQ(Item(0).name, u"a.txt");
  EXPECT_EQ(Item(1).name, u"b.txt");
}

TEST(ZipReader, EmptyArchiveCountsZeroAndBadFilesDoNotOpen) {
  TempDir dir;
  const fs::path empty = dir.path() / "empty.zip";
  ASSERT_TRUE(BuildZip(empty, {}));
  ZipReaderHandle* h = OpenZipReader(empty.string());
  ASSERT_NE(h, nullptr);
  ZipItemInfo info;
  // An empty archive still opens, and the count query gives 0.
  EXPECT_EQ(ZipReader::GetItem(h, -1, &info), zip_status::kOk);
  EXPECT_EQ(info.index, 0);
  EXPECT_EQ(ZipReader::Close(h), zip_status::kOk);

  // A lone local-header signature with nothing after it fails to open with the same kCannotOpen
  // status as a missing file.
  test::WriteFile(dir.path() / "not.zip", "PK\x03\x04 but nothing else");
  EXPECT_EQ(OpenZipReader((dir.path() / "not.zip").string()), nullptr);
  EXPECT_EQ(ZipLastStatus(), zip_status::kCannotOpen);
  EXPECT_EQ(OpenZipReader((dir.path() / "missing.zip").string()), nullptr);
  EXPECT_EQ(ZipLastStatus(), zip_status::kCannotOpen);
}

TEST_F(ZipFixture, ExtractionWritesDataTimesAndFoldersLevelByLevel) {
  ZipEntrySpec file{"x.bin", std::string(100000, 'q') + "end"};
  file.external = UnixFile(0755);
  ZipEntrySpec folder{"d/", ""};
  folder.external = UnixFolder(0755);
  Open({file, folder});
  // The three folders above the file do not exist; ExtractItem creates them before writing.
  const fs::path dest = dir_.path() / "one" / "two" / "three" / "x.bin";
  EXPECT_EQ(ZipReader::ExtractItem(handle_, 0, dest.string()), zip_status::kOk);
  EXPECT_EQ(ReadFile(dest), file.data);
  struct stat st;
  ASSERT_EQ(::stat(dest.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  // The file's mtime is the DOS stamp converted to Unix seconds.
  EXPECT_EQ(static_cast<std::uint64_t>(st.st_mtime), kStampTime / kTicks - kEpoch);
  const fs::path made = dir_.path() / "p" / "q";
  // The folder entry becomes a directory at made, with its missing parent p created first.
  EXPECT_EQ(ZipReader::ExtractItem(handle_, 1, made.string()), zip_status::kOk);
  EXPECT_TRUE(fs::is_directory(made));
  // Index 2 equals the count of two entries, so it is out of range.
  EXPECT_EQ(ZipReader::ExtractItem(handle_, 2, made.string()), zip_status::kBadArgument);
}

TEST_F(ZipFixture, RelativeDestinationsAreBelowTheFolderCurrentAtOpening) {
  const fs::path before = fs::current_path();
  // The archive is opened while the temp folder is current, and the old folder is restored before
  // extracting; the relative path still resolves against the folder current at opening.
  fs::current_path(dir_.path());
  Open({{"r.txt", "rel"}});
  fs::current_path(before);
  EXPECT_EQ(ZipReader::ExtractItem(handle_, 0, "sub/r.txt"), zip_status::kOk);
  EXPECT_EQ(ReadFile(dir_.path() / "sub" / "r.txt"), "rel");
}

TEST_F(ZipFixture, EncryptedEntryNeedsAPasswordAndLeavesTheOutputEmpty) {
  ZipEntrySpec secret{"s.txt", "secret data"};
  secret.password = "pw";
  Open({secret});
  EXPECT_TRUE(Item(0).encrypted);
  const fs::path dest = dir_.path() / "s.txt";
  // The missing password gives kPassword, yet the destination has already been created and stays
  // at zero bytes.
  EXPECT_EQ(ZipReader::ExtractItem(handle_, 0, dest.string()), zip_status::kPassword);
  EXPECT_TRUE(fs::exists(dest));
  EXPECT_EQ(fs::file_size(dest), 0u);
}

TEST_F(ZipFixture, DamagedDataAndLyingSizesFail) {
  ZipEntrySpec shortSize{"short.txt", "0123456789"};
  shortSize.raw = true;  // stored bytes; the declared size is less than what is there
  shortSize.rawSize = 4;
  // The CRC covers all ten bytes, so only the declared size is wrong.
  shortSize.rawCrc = crc32(0L, reinterpret_cast<const Bytef*>("0123456789"), 10);
  ZipEntrySpec longSize{"long.txt", "0123"};
  longSize.raw = true;  // declares more than there is
  longSize.rawSize = 1000;
  longSize.rawCrc = 0;
  ZipEntrySpec badCrc{"crc.txt", "abcd"};
  badCrc.raw = true;
  badCrc.rawSize = 4;
  // The size is right and only the CRC is wrong.
  badCrc.rawCrc = 0x12345678;
  ZipEntrySpec good{"good.txt", "fine"};
  Open({shortSize, longSize, badCrc, good});
  // Each of the first three entries fails with kBadData, each writing to its own path.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ZipReader::ExtractItem(handle_, i, (dir_.path() / ("o" + std::to_string(i))).string()),
              zip_status::kBadData)
        << i;
  }
  // The reader stays usable after failures.
  EXPECT_EQ(ZipReader::ExtractItem(handle_, 3, (dir_.path() / "g").string()), zip_status::kOk);
  EXPECT_EQ(ReadFile(dir_.path() / "g"), "fine");
}

TEST(ZipReader, LocalHeaderThatDisagreesWithTheDirectory) {
  TempDir dir;
  const fs::path path = dir.path() / "h.zip";
  ASSERT_TRUE(BuildZip(path, {{"a.txt", "hello"}}));
  std::string bytes = ReadFile(path);
  bytes[8] = 0;  // local header's method: stored, while the directory says deflated
  test::WriteFile(path, bytes);
  ZipReaderHandle* h = OpenZipReader(path.string());
  ASSERT_NE(h, nullptr);
  ZipItemInfo info;
  // The mismatch surfaces at GetItem as kBadHeader, and the handle still closes normally.
  EXPECT_EQ(ZipReader::GetItem(h, 0, &info), zip_status::kBadHeader);
  EXPECT_EQ(ZipReader::Close(h), zip_status::kOk);
}

TEST(ExtractZip, EveryFileEntryToTheOneTargetSkippingFoldersAndLinks) {
  TempDir dir;
  const fs::path archive = dir.path() / "m.zip";
  ZipEntrySpec folder{"dir/", ""};
  folder.external = UnixFolder(0755);
  ZipEntrySpec link{"link", "/etc/passwd"};
  link.external = UnixLink();
  link.stored = true;
  ZipEntrySpec first{"first.txt", "first"};
  ZipEntrySpec setuid{"tool", "#!/bin/sh\n"};
  setuid.external = UnixFile(04755);
  ASSERT_TRUE(BuildZip(archive, {folder, first, link, setuid}));
  const fs::path target = dir.path() / "out";
  // The last argument caps unpacked bytes at 1 MiB. The folder and link are skipped; first.txt and
  // then tool go to the same target, so two files are written and the target ends with the
  // script's bytes.
  const ExtractOutcome outcome = ExtractZip(target.string(), archive.string(), 1 << 20);
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(outcome.filesWritten, 2);
  EXPECT_TRUE(outcome.executable);
  EXPECT_EQ(ReadFile(target), "#!/bin/sh\n");
  EXPECT_FALSE(fs::is_symlink(target));
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The setuid bit of 04755 is dropped and 0755 kept.
  EXPECT_EQ(st.st_mode & 07777, 0755u);
  // Nothing else appeared: no folder, no link.
  EXPECT_EQ(test::Snapshot(dir.path()).size(), 2u);
}

TEST(ExtractZip, OversizedEntryFailsBeforeAnyDataIsWritten) {
  TempDir dir;
  const fs::path archive = dir.path() / "bomb.zip";
  // Four MiB of zeros compress below 64 KiB, so a small archive holds an entry past the 1 MiB cap;
  // the refusal is kBadData and the target is never created.
  ASSERT_TRUE(BuildZip(archive, {{"zeros", std::string(4 << 20, '\0')}}));
  EXPECT_LT(fs::file_size(archive), 64u << 10);
  const fs::path target = dir.path() / "out";
  const ExtractOutcome outcome = ExtractZip(target.string(), archive.string(), 1 << 20);
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.status, zip_status::kBadData);
  EXPECT_FALSE(fs::exists(target));
}

TEST(ExtractZip, ArchiveWithoutFileEntriesOrNotAnArchiveWritesNothing) {
  TempDir dir;
  const fs::path onlyFolder = dir.path() / "f.zip";
  ZipEntrySpec folder{"dir/", ""};
  folder.external = UnixFolder(0755);
  ASSERT_TRUE(BuildZip(onlyFolder, {folder}));
  // An archive with only a folder entry, and a path with no file at all, both fail without
  // creating their targets.
  EXPECT_FALSE(ExtractZip((dir.path() / "t1").string(), onlyFolder.string(), 1 << 20).ok());
  EXPECT_FALSE(ExtractZip((dir.path() / "t2").string(), (dir.path() / "none.zip").string(), 1 << 20).ok());
  EXPECT_FALSE(fs::exists(dir.path() / "t1"));
  EXPECT_FALSE(fs::exists(dir.path() / "t2"));
}

mode_t ModeOf(const fs::path& path) {
  struct stat st;
  // Returns the permission and special bits, or 0 when stat fails, so a missing file never matches
  // an expected mode.
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Archives made on Windows carry no Unix mode: the file they replace keeps
// its execute bits, a new file gets none, and read-only comes from the
// attribute.
TEST_F(ZipFixture, WindowsEntriesKeepTheReplacedFilesExecuteBits) {
  ZipEntrySpec plain{"plain.exe", "new"};
  plain.madeBySystem = 0;
  plain.external = 0x20;
  ZipEntrySpec readOnly{"ro.txt", "ro"};
  readOnly.madeBySystem = 0;
  readOnly.external = 0x21;
  Open({plain, readOnly});
  EXPECT_EQ(Item(0).unixMode, 0u);
  const fs::path program = dir_.path() / "program";
  test::WriteFile(program, "old");
  ASSERT_EQ(::chmod(program.c_str(), 0755), 0);
  const fs::path fresh = dir_.path() / "fresh";
  const fs::path locked = dir_.path() / "locked";
  EXPECT_EQ(ZipReader::ExtractItem(handle_, 0, program.string()), zip_status::kOk);
  EXPECT_EQ(ZipReader::ExtractItem(handle_, 0, fresh.string()), zip_status::kOk);
  EXPECT_EQ(ZipReader::ExtractItem(handle_, 1, locked.string()), zip_status::kOk);
  EXPECT_EQ(ReadFile(program), "new");
  // The replaced file's 0755 survives even though its contents are new.
  EXPECT_EQ(ModeOf(program), 0755u);
  EXPECT_EQ(ModeOf(fresh), 0644u);
  EXPECT_EQ(ModeOf(locked), 0444u);
}

TEST(ExtractZip, WindowsArchiveGivesNoExecuteBitOfItsOwn) {
  TempDir dir;
  const fs::path archive = dir.path() / "w.zip";
  ZipEntrySpec entry{"YUL", "\x7f" "ELF"};
  entry.madeBySystem = 0;
  entry.external = 0x20;
  ASSERT_TRUE(BuildZip(archive, {entry}));
  const ExtractOutcome outcome = ExtractZip((dir.path() / "out").string(), archive.string(), 1 << 20);
  EXPECT_TRUE(outcome.ok());
  // Without a Unix mode all three flags stay false, and the new target gets 0644.
  EXPECT_FALSE(outcome.hasUnixMode);
  EXPECT_FALSE(outcome.executable);
  EXPECT_FALSE(outcome.readOnly);
  EXPECT_EQ(ModeOf(dir.path() / "out"), 0644u);
}

// Several entries for the one target: an earlier read-only entry must not
// lock the target against the later ones; only the last one's attribute
// counts. Root ignores the lock, so this runs as another user.
TEST(ExtractZip, AnEarlierReadOnlyEntryDoesNotBlockTheLaterOnes) {
  TempDir dir;
  struct Case {
    const char* name;
    bool firstReadOnly, lastReadOnly;
    unsigned firstSystem;
    mode_t mode;
  };
  const Case cases[] = {
      {"windows read-only first", true, false, 0, 0644},
      {"unix read-only first", true, false, 3, 0644},
      {"read-only last", false, true, 0, 0444},
  };
  for (const Case& c : cases) {
    ZipEntrySpec first{"a", "first"};
    first.madeBySystem = c.firstSystem;
    // A zero system takes DOS attributes (0x21 read-only, 0x20 writable); any other system takes a
    // Unix mode (0444 or 0644).
    first.external = c.firstSystem == 0 ? (c.firstReadOnly ? 0x21u : 0x20u) : UnixFile(c.firstReadOnly ? 0444 : 0644);
    ZipEntrySpec last{"a", "last"};
    last.madeBySystem = 0;
    last.external = c.lastReadOnly ? 0x21u : 0x20u;
    const fs::path archive = dir.path() / (std::string(c.name) + ".zip");
    ASSERT_TRUE(BuildZip(archive, {first, last}));
  }
  // AsNonRootUser runs the check as another user and returns no value when it cannot, which skips
  // the test; inside, the first failing case returns false.
  const auto ran = test::AsNonRootUser(dir.path(), [&] {
    for (const Case& c : cases) {
      const fs::path target = dir.path() / (std::string(c.name) + ".out");
      const ExtractOutcome outcome =
          ExtractZip(target.string(), (dir.path() / (std::string(c.name) + ".zip")).string(), 1 << 20);
      // Both entries must be written, the target must hold the last one's bytes, and its mode must
      // follow only the last entry: 0644 when writable, 0444 when read-only.
      if (!outcome.ok() || outcome.filesWritten != 2 || ReadFile(target) != "last" || ModeOf(target) != c.mode) {
        return false;
      }
    }
    return true;
  });
  if (!ran.has_value()) GTEST_SKIP() << "cannot run as a user without root's rights here";
  EXPECT_TRUE(*ran);
}

// A directory of many records that all name one entry: without a bound on
// the whole archive its data would be written once per record.
TEST(ExtractZip, EntriesSharingTheirDataAreRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  const fs::path one = dir.path() / "one.zip";
  ASSERT_TRUE(BuildZip(one, {{"big", std::string(512u << 10, '\0')}}));
  const std::string bytes = ReadFile(one);
  const fs::path target = dir.path() / "out";
  struct Case {
    unsigned copies;
    std::uint64_t cap;
    ZipStatus status;
  };
  // 40 copies pass the cap long before the end; 2 copies within the cap
  // still share one local header.
  for (const Case& c : {Case{40, 1u << 20, zip_status::kBadData}, Case{2, 64u << 20, zip_status::kBadHeader}}) {
    const fs::path archive = dir.path() / "overlap.zip";
    // RepeatFirstRecord gives a directory of c.copies records for the first entry; the count query
    // confirms every record is listed.
    test::WriteFile(archive, test::RepeatFirstRecord(bytes, c.copies));
    ZipReaderHandle* h = OpenZipReader(archive.string());
    ASSERT_NE(h, nullptr);
    ZipItemInfo info;
    EXPECT_EQ(ZipReader::GetItem(h, -1, &info), zip_status::kOk);
    EXPECT_EQ(info.index, static_cast<std::int32_t>(c.copies));
    ZipReader::Close(h);
    // With 40 copies the 512 KiB entry adds up to 20 MiB, far past the 1 MiB cap, so kBadData.
    // With 2 copies it is 1 MiB, within 64 MiB, and the shared local header gives kBadHeader. In
    // both cases nothing is written.
    const ExtractOutcome outcome = ExtractZip(target.string(), archive.string(), c.cap);
    EXPECT_EQ(outcome.status, c.status) << c.copies;
    EXPECT_EQ(outcome.filesWritten, 0);
    EXPECT_FALSE(fs::exists(target)) << c.copies;
  }
  // Two real entries that together pass the cap, and more entries than allowed.
  const fs::path two = dir.path() / "two.zip";
  ASSERT_TRUE(BuildZip(two, {{"a", std::string(600u << 10, 'a')}, {"b", std::string(600u << 10, 'b')}}));
  // 600 KiB twice is 1200 KiB, above the 1024 KiB cap. The fourth argument bounds the number of
  // entries: 1 is below the two present, while 2 lets extraction finish.
  EXPECT_EQ(ExtractZip(target.string(), two.string(), 1u << 20).status, zip_status::kBadData);
  EXPECT_EQ(ExtractZip(target.string(), two.string(), 64u << 20, 1).status, zip_status::kBadData);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(ExtractZip(target.string(), two.string(), 64u << 20, 2).ok());
}

TEST(ZipReader, OutputThroughASymbolicLinkIsRefused) {
  TempDir dir;
  const fs::path archive = dir.path() / "a.zip";
  ASSERT_TRUE(BuildZip(archive, {{"a.txt", "new"}}));
  test::WriteFile(dir.path() / "victim", "old");
  fs::create_symlink(dir.path() / "victim", dir.path() / "link");
  ZipReaderHandle* h = OpenZipReader(archive.string());
  ASSERT_NE(h, nullptr);
  // Writing through the link is refused with kCannotOpen, and the file it points to keeps its old
  // contents.
  EXPECT_EQ(ZipReader::ExtractItem(h, 0, (dir.path() / "link").string()), zip_status::kCannotOpen);
  EXPECT_EQ(ZipReader::Close(h), zip_status::kOk);
  EXPECT_EQ(ReadFile(dir.path() / "victim"), "old");
}

TEST(DosStampToFileTime, TakesTheStampAsSeoulTime) {
  // A default-built ZipEntrySpec carries the DOS stamp that the other tests expect as kStampTime.
  EXPECT_EQ(DosStampToFileTime(ZipEntrySpec{}.dosStamp), kStampTime);
}

}  // namespace
}  // namespace yul::updater
