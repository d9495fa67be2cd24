/*
 * Tests of the text-file layer: DecodeTextLines turns raw bytes in several encodings into UTF-16
 * lines, EncodeUtf16Lines and WriteUtf16Lines produce a byte order mark followed by little-endian
 * lines ending in CR LF, and ReadTextLines gives nothing for files it must not read. The write
 * tests check how a file is replaced: its mode is kept, links are written through to their target,
 * a read-only folder falls back to rewriting in place, and a failed write leaves the old bytes and
 * no temporary file. Le, Be, ReadBytes and WriteBytes build and inspect bytes by hand, so the
 * expectations do not rest on the code under test.
 */
#include "platform/core/utf16_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "support/temp_dir.h"

namespace yul {
namespace {

namespace fs = std::filesystem;

// Encodes each UTF-16 unit as two bytes, low byte first; for example 0x0061 gives 0x61 then 0x00.
// It works on units, not code points, so a lone surrogate passes through unchanged.
std::string Le(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}
// Same as Le with the high byte first, so 0x0061 gives 0x00 then 0x61.
std::string Be(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c >> 8));
    out.push_back(static_cast<char>(c & 0xFF));
  }
  return out;
}
// The little-endian UTF-16 byte order mark, which the writer puts at the start of every file it
// writes.
const std::string kBom = "\xFF\xFE";

// Reads in binary mode, so line ends come back untranslated; a missing file gives an empty string.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Writes raw bytes without the code under test, to set up old contents or odd encodings.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}
// Sorted so comparisons do not depend on directory order; a leftover temporary file would show up
// as an extra name.
std::vector<std::string> Entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

using test::TempDir;

using Lines = std::vector<std::u16string>;

// Without a byte order mark the cases expect little-endian, big-endian and UTF-8 to be told apart.
// Lines end at LF, dropping only one CR just before it. A trailing line end adds no empty last
// line, and an empty input gives no lines.
TEST(Utf16File, DecodingTolerance) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines expected;
  } cases[] = {
      {"BOM and CR LF", kBom + Le(u"a\r\nb\r\n"), {u"a", u"b"}},
      {"empty lines are lines", kBom + Le(u"\r\n\r\nx\r\n"), {u"", u"", u"x"}},
      {"last line without line end", kBom + Le(u"a\r\nb"), {u"a", u"b"}},
      {"LF alone ends a line", kBom + Le(u"a\nb\n"), {u"a", u"b"}},
      {"lone CR stays in the line", kBom + Le(u"a\rb\r\n"), {u"a\rb"}},
      {"only the CR before LF is taken", kBom + Le(u"a\r\r\n"), {u"a\r"}},
      {"only a BOM", kBom, {}},
      {"empty file", "", {}},
      {"odd byte count drops the last byte", kBom + Le(u"ab\r\ncd") + "x", {u"ab", u"cd"}},
      {"UTF-16 LE without BOM", Le(u"<PKT>가</PKT>\r\nz"), {u"<PKT>가</PKT>", u"z"}},
      {"UTF-16 BE with BOM", "\xFE\xFF" + Be(u"가나\r\nb"), {u"가나", u"b"}},
      {"UTF-16 BE without BOM", Be(u"ab\r\n"), {u"ab"}},
      {"UTF-8 with BOM", "\xEF\xBB\xBF<PKT>한글</PKT>\r\nb\n", {u"<PKT>한글</PKT>", u"b"}},
      {"UTF-8 without BOM", "<PKT><ID>kim</ID></PKT>\n", {u"<PKT><ID>kim</ID></PKT>"}},
      {"invalid UTF-8 becomes U+FFFD", "a\xFF\xC0z\n", {u"a\uFFFD\uFFFDz"}},
      {"lone surrogate is kept", kBom + Le(std::u16string(u"a") + char16_t(0xD800) + u"\r\n"),
       {std::u16string(u"a") + char16_t(0xD800)}},
  };
  // The case's description names the one that failed.
  for (const auto& c : cases) EXPECT_EQ(DecodeTextLines(c.bytes), c.expected) << c.what;
}

TEST(Utf16File, WriteThenReadKeepsEveryByte) {
  TempDir dir;
  const fs::path file = dir.path() / "kjx.cfg";
  const std::vector<std::u16string_view> lines = {u"<PKT><GBN>0</GBN><CFG>1</CFG><ID>홍길동</ID></PKT>", u"",
                                                  u"not a packet ％"};
  ASSERT_TRUE(WriteUtf16Lines(file, lines));
  const std::string bytes = ReadBytes(file);
  // The file holds exactly what EncodeUtf16Lines gives, so writing is encoding plus replacing the
  // file.
  EXPECT_EQ(bytes, EncodeUtf16Lines(lines));
  EXPECT_EQ(bytes.substr(0, 2), kBom);
  // The last four bytes are CR LF in little-endian, so the last line also gets a line end.
  EXPECT_EQ(bytes.substr(bytes.size() - 4), Le(u"\r\n"));
  const auto back = ReadTextLines(file);
  ASSERT_TRUE(back.has_value());
  // The empty middle line survives the round trip as an empty string.
  EXPECT_EQ(*back, (Lines{std::u16string(lines[0]), u"", std::u16string(lines[2])}));
  // Writing again replaces the file whole.
  ASSERT_TRUE(WriteUtf16Lines(file, {u"x"}));
  // The shorter second text leaves none of the first file's bytes behind it.
  EXPECT_EQ(ReadBytes(file), kBom + Le(u"x\r\n"));
  // No temporary file is left next to the file.
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"kjx.cfg"});
}

// The old file is set to 0600 before the write; the new one still has 0600, so a replacement
// carries over the old mode.
TEST(Utf16File, ReplacementKeepsThePermissions) {
  TempDir dir;
  const fs::path file = dir.path() / "sch.dat";
  WriteBytes(file, "old");
  ::chmod(file.c_str(), 0600);
  ASSERT_TRUE(WriteUtf16Lines(file, {u"new"}));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A writable file in a folder that takes no new file is written in place.
TEST(Utf16File, AWritableFileInAReadOnlyFolderIsSavedInPlace) {
  // Folder permissions do not stop root, so for root the temporary-file path would be taken
  // instead.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders, so the in-place path is not reached";
  TempDir dir;
  const fs::path file = dir.path() / "kjx.cfg";
  WriteBytes(file, EncodeUtf16Lines({u"old", u"and a longer line than the new text"}));
  ::chmod(file.c_str(), 0640);
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  // With the folder at 0555 no temporary file can be made beside the file, which forces the
  // in-place rewrite.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  const bool written = WriteUtf16Lines(file, {u"new", u"<PKT><GBN>0</GBN><CFG>1</CFG><ID>kim</ID></PKT>"});
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_TRUE(written);
  // The exact bytes are compared, so any old bytes left after the new text would fail.
  EXPECT_EQ(ReadBytes(file), kBom + Le(u"new\r\n<PKT><GBN>0</GBN><CFG>1</CFG><ID>kim</ID></PKT>\r\n"));
  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  // Same inode: the file was rewritten, not replaced by a new one.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, rewritten";
  EXPECT_EQ(after.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"kjx.cfg"});
}

// A settings file that is a symbolic link is saved through to its target,
// beside which the temporary file is made; the link stays a link.
TEST(Utf16File, ALinkIsWrittenThroughToItsTarget) {
  TempDir dir;
  const fs::path program = dir.path() / "program";
  const fs::path store = dir.path() / "store";
  fs::create_directories(program);
  fs::create_directories(store / "deep");
  const fs::path target = store / "deep" / "kjx.cfg";
  WriteBytes(target, EncodeUtf16Lines({u"old"}));
  struct {
    fs::path link;
    fs::path pointsTo;
  } cases[] = {
      {program / "kjx.cfg", target},                            // absolute
      {program / "rel.cfg", fs::path("..") / "store" / "deep" / "kjx.cfg"},  // relative to the link's folder
      {program / "twice.cfg", program / "kjx.cfg"},             // a link to a link
  };
  // Every link is made before any write, so the third, which points to the first, resolves through
  // two links.
  for (const auto& c : cases) fs::create_symlink(c.pointsTo, c.link);
  int round = 0;
  for (const auto& c : cases) {
    // Each round writes different text ("new 0", "new 1", "new 2"), so the target's bytes can only
    // match that round's own write.
    const std::u16string text = u"new " + std::u16string(1, static_cast<char16_t>(u'0' + round++));
    ASSERT_TRUE(WriteUtf16Lines(c.link, {text})) << c.link;
    EXPECT_TRUE(fs::is_symlink(c.link)) << c.link;
    // The link text is unchanged: the write went through the link instead of replacing it.
    EXPECT_EQ(fs::read_symlink(c.link), c.pointsTo);
    EXPECT_EQ(ReadBytes(target), kBom + Le(text + u"\r\n")) << c.link;
    const auto lines = ReadTextLines(c.link);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, Lines{text});
  }
  // The temporary file made beside the target is gone afterwards.
  EXPECT_EQ(Entries(store / "deep"), std::vector<std::string>{"kjx.cfg"});
  EXPECT_EQ(Entries(program), (std::vector<std::string>{"kjx.cfg", "rel.cfg", "twice.cfg"}));

  // A dangling link creates its target; a loop of links writes nothing.
  const fs::path dangling = program / "sch.dat";
  // The link points to a file that does not yet exist in store.
  fs::create_symlink(store / "sch.dat", dangling);
  ASSERT_TRUE(WriteUtf16Lines(dangling, {u"first"}));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(ReadBytes(store / "sch.dat"), kBom + Le(u"first\r\n"));
  fs::create_symlink(program / "loop.b", program / "loop.a");
  fs::create_symlink(program / "loop.a", program / "loop.b");
  // Two links pointing at each other never resolve, so the write fails and the link is left as it
  // was.
  EXPECT_FALSE(WriteUtf16Lines(program / "loop.a", {u"x"}));
  EXPECT_TRUE(fs::is_symlink(program / "loop.a"));
}

// Each unreadable kind gives an empty optional: a missing path, a folder, a FIFO and an oversized
// file.
TEST(Utf16File, UnreadableFilesGiveNothing) {
  TempDir dir;
  EXPECT_FALSE(ReadTextLines(dir.path() / "missing").has_value());
  EXPECT_FALSE(ReadTextLines(dir.path()).has_value()) << "a folder";
  const fs::path fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ReadTextLines(fifo).has_value()) << "a FIFO must neither hang nor be read";
  const fs::path huge = dir.path() / "huge";
  WriteBytes(huge, "");
  // One byte over kMaxTextFileBytes, so the size check alone must refuse it.
  fs::resize_file(huge, kMaxTextFileBytes + 1);  // sparse: costs no disk
  EXPECT_FALSE(ReadTextLines(huge).has_value());
}

// Each failed write leaves the old file byte for byte, and no temporary file.
class FailedWrite : public ::testing::Test {
 protected:
  // Every test in this fixture starts from one encoded old line on disk.
  void SetUp() override {
    file_ = dir_.path() / "kjx.cfg";
    old_ = EncodeUtf16Lines({u"<PKT><GBN>0</GBN><CFG>1</CFG><ID>old</ID></PKT>"});
    WriteBytes(file_, old_);
  }
  // Checks the old bytes are unchanged and that the folder holds only the file.
  void ExpectOldFileIntact() {
    EXPECT_EQ(ReadBytes(file_), old_);
    EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"kjx.cfg"});
  }
  // Two lines of 4000 units encode to 2 + 2 × (8000 + 4) = 16010 bytes, far over the 1024-byte
  // limit DiskFull sets.
  std::vector<std::u16string_view> NewLines() const {
    static const std::u16string big(4000, u'n');
    return {big, big};
  }
  TempDir dir_;
  fs::path file_;
  std::string old_;
};

TEST_F(FailedWrite, DiskFull) {
  // A file-size limit fails the write part way, as a full disk does, and
  // works for every user, root included.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
  // process.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit is restored just after the write, before any expectation can end the test.
  const bool written = WriteUtf16Lines(file_, NewLines());
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  ExpectOldFileIntact();
}

TEST_F(FailedWrite, ReadOnlyFileInAReadOnlyFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; DiskFull covers root";
  // A read-only file in a read-only folder blocks both the temporary-file path and the in-place
  // path.
  ASSERT_EQ(::chmod(file_.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
  const bool written = WriteUtf16Lines(file_, NewLines());
  ::chmod(dir_.path().c_str(), 0755);
  EXPECT_FALSE(written);
  ExpectOldFileIntact();
}

TEST_F(FailedWrite, TargetIsAFolder) {
  const fs::path folder = dir_.path() / "kjx.cfg.d";
  // A folder named like a settings file; the write must fail and leave it a folder.
  fs::create_directory(folder);
  EXPECT_FALSE(WriteUtf16Lines(folder, NewLines()));
  EXPECT_TRUE(fs::is_directory(folder));
  // Removed so that ExpectOldFileIntact's listing sees only the old file.
  fs::remove(folder);
  ExpectOldFileIntact();
}

TEST_F(FailedWrite, FolderIsAFileOrMissing) {
  // The first parent is a regular file and the second does not exist; neither write can succeed.
  EXPECT_FALSE(WriteUtf16Lines(file_ / "sch.dat", NewLines()));
  EXPECT_FALSE(WriteUtf16Lines(dir_.path() / "missing" / "sch.dat", NewLines()));
  ExpectOldFileIntact();
}

}  // namespace
}  // namespace yul
