/*
 * Tests how GridLayoutFile saves a grid's columns, one packet line per column in a file per kind,
 * and reads them back. The tests cover a byte-for-byte write–read–write round trip, several text
 * encodings with and without a byte-order mark, limits on size, line count and values, how IORDER
 * values map to a display order, kinds 0 and below, and a save that fails partway. StoreGridLayout
 * writes widths and positions into the packets before each Write. The raw-byte helpers let a test
 * write exactly the file it wants.
 */
#include "market/model/grid_layout_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <numeric>
#include <string>

#include "market/model/grid_column.h"
#include "platform/core/utf16_file.h"
#include "session/protocol.h"
#include "support/temp_dir.h"

namespace yul {
namespace {

// Reads the whole file as raw bytes; a missing file yields an empty string because the stream
// fails and both iterators compare equal.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates first so that a shorter write, such as the kMaxBytes resize, leaves no old bytes
// behind.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Each code unit is written low byte first, with no byte-order mark; for example u'\r' gives
// "\x0D\x00", so the text's length in bytes is twice its length in code units.
std::string Utf16Le(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out;
}

// Titles in index order, so two lists compare equal only if every column kept its title at its
// index.
std::vector<std::u16string> Titles(const PacketList& columns) {
  std::vector<std::u16string> out;
  for (const auto& c : columns) out.push_back(ReadGridColumn(*c).title);
  return out;
}

// Positions of the columns for a display order (position -> column).
std::vector<int> PositionsOf(const std::vector<int>& order) {
  // Inverts order, where order[p] is the column shown at position p: {4, 0, 2, ...} gives
  // positions[4] = 0 and positions[0] = 1.
  std::vector<int> positions(order.size());
  for (std::size_t p = 0; p < order.size(); ++p) positions[order[p]] = static_cast<int>(p);
  return positions;
}

class GridLayoutFileTest : public ::testing::Test {
 protected:
  // Every call in these tests passes 0 as the second argument, so a file is identified by its kind
  // alone.
  std::filesystem::path File(int kind) const { return GridLayoutFile::PathOf(dir.path(), 0, kind); }
  // gtest makes a new fixture for each test, so each test gets its own directory;
  // KindsZeroAndBelowTouchNoFile checks that it ends empty.
  test::TempDir dir;
};

TEST_F(GridLayoutFileTest, WhatTheGridWroteReadsAndSavesAgainByteForByte) {
  EXPECT_EQ(GridLayoutFile::FileName(0, 3007), "grid_0_3007.grd");
  PacketList columns = DefaultGridColumns(3004);
  ASSERT_EQ(columns.size(), 10u);
  // The user widened 종목명 and put 현재가 first.
  std::vector<int> widths = {60, 130, 35, 35, 80, 80, 80, 60, 80, 80};
  std::vector<int> order = {4, 0, 2, 3, 1, 5, 6, 7, 8, 9};
  StoreGridLayout(columns, widths, PositionsOf(order));
  ASSERT_TRUE(GridLayoutFile::Write(dir.path(), 0, 3004, columns));
  const std::string first = ReadBytes(File(3004));
  ASSERT_GE(first.size(), 2u);
  // The file starts with the UTF-16 LE byte-order mark.
  EXPECT_EQ(first.substr(0, 2), "\xFF\xFE");
  // The last 4 bytes are CR LF in UTF-16 LE, so even the last line ends with a line break.
  EXPECT_EQ(first.substr(first.size() - 4), Utf16Le(u"\r\n"));
  // Column 4 is shown first, so its line carries IORDER 0 together with its width of 80.
  EXPECT_NE(first.find(Utf16Le(u"<PKT><GBN>0</GBN><TXT>현재가</TXT><ALIGN>2</ALIGN><FIXED>0</FIXED>"
                               u"<WIDTH>80</WIDTH><IORDER>0</IORDER></PKT>\r\n")),
            std::string::npos);

  PacketList again = GridLayoutFile::Read(dir.path(), 0, 3004);
  ASSERT_EQ(again.size(), 10u);
  EXPECT_EQ(DisplayOrderOf(again), order);
  // Storing a layout changes only widths and positions, so the titles still match the defaults
  // index by index.
  EXPECT_EQ(Titles(again), Titles(DefaultGridColumns(3004)));
  // Columns stay in index order in the file, and only IORDER records where each is shown, so
  // column 1 keeps its width of 130.
  EXPECT_EQ(ReadGridColumn(*again[1]).width, 130);
  StoreGridLayout(again, widths, PositionsOf(order));
  ASSERT_TRUE(GridLayoutFile::Write(dir.path(), 0, 3004, again));
  // Storing the same layout into the packets that were read and saving again must reproduce the
  // first file exactly.
  EXPECT_EQ(ReadBytes(File(3004)), first);
}

TEST_F(GridLayoutFileTest, EncodingsBlanksAndThePercentSign) {
  // The price line has IORDER 1 and the code line has IORDER 0, so every case must give display
  // order {1, 0}.
  const std::u16string price = u"<PKT><GBN>0</GBN><TXT>현재가</TXT><WIDTH>80</WIDTH><IORDER>1</IORDER></PKT>";
  const std::u16string code = u"<PKT><GBN>0</GBN><TXT>종목코드</TXT><WIDTH>60</WIDTH><IORDER>0</IORDER></PKT>";
  const std::string utf8Price = "<PKT><GBN>0</GBN><TXT>현재가</TXT><WIDTH>80</WIDTH><IORDER>1</IORDER></PKT>";
  const std::string utf8Code = "<PKT><GBN>0</GBN><TXT>종목코드</TXT><WIDTH>60</WIDTH><IORDER>0</IORDER></PKT>";
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"UTF-16 LE with its mark", "\xFF\xFE" + Utf16Le(price + u"\r\n" + code + u"\r\n")},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8Price + "\r\n" + utf8Code + "\r\n"},
      {"UTF-16 LE without a mark", Utf16Le(price + u"\r\n" + code + u"\r\n")},
      {"UTF-8 without a mark", utf8Price + "\n" + utf8Code},
      {"blanks, tabs, empty lines and CR CR LF",
       "\xFF\xFE" + Utf16Le(u"  \t" + price + u" \t \r\r\n\r\n   \r\n\t" + code + u"\r\r\n\r\n")},
  };
  // Each case overwrites the same file before it is read.
  for (const auto& c : cases) {
    WriteBytes(File(3005), c.bytes);
    const PacketList columns = GridLayoutFile::Read(dir.path(), 0, 3005);
    ASSERT_EQ(columns.size(), 2u) << c.what;
    // GetText must equal the bare packet, so the leading and trailing blanks and tabs of the last
    // case are trimmed, and the empty lines make no columns.
    EXPECT_EQ(columns[0]->GetText(), price) << c.what;
    EXPECT_EQ(columns[1]->GetText(), code) << c.what;
    EXPECT_EQ(DisplayOrderOf(columns), (std::vector<int>{1, 0})) << c.what;
  }

  // "%" becomes "％"; lines that are no column packets still make columns,
  // with an empty title and width 0.
  WriteBytes(File(3006), "\xFF\xFE" + Utf16Le(u"<PKT><GBN>0</GBN><TXT>100%</TXT><WIDTH>50</WIDTH></PKT>\r\n"
                                              u"not a packet\r\n<PKT><GBN>0</GBN><WIDTH>70</WIDTH></PKT>\r\n"));
  const PacketList odd = GridLayoutFile::Read(dir.path(), 0, 3006);
  ASSERT_EQ(odd.size(), 3u);
  EXPECT_EQ(ReadGridColumn(*odd[0]).title, u"100％");
  // A line that is not a packet is kept as a column whose text is the line itself.
  EXPECT_EQ(odd[1]->GetText(), u"not a packet");
  const GridColumnSpec notAColumn = ReadGridColumn(*odd[1]);
  EXPECT_EQ(notAColumn.title, u"");
  EXPECT_EQ(notAColumn.width, 0);
  EXPECT_EQ(notAColumn.align, 0);
  EXPECT_FALSE(notAColumn.fixed);
  // A packet without TXT still has its WIDTH read.
  EXPECT_EQ(ReadGridColumn(*odd[2]).title, u"");
  EXPECT_EQ(ReadGridColumn(*odd[2]).width, 70);
  // Every IORDER reads 0 here: no order, so index order.
  EXPECT_EQ(DisplayOrderOf(odd), (std::vector<int>{0, 1, 2}));
}

// A file is input from disk like any other: its size, its number of lines
// and its values all have limits.
TEST_F(GridLayoutFileTest, AHostileFileGetsNoFurtherThanItsLimits) {
  // 10 MiB: not read at all, whatever it holds.
  {
    // Starts with a UTF-8 byte-order mark and repeats a valid line, so only the size can make the
    // read fail.
    std::string big = "\xEF\xBB\xBF";
    const std::string line = "<PKT><GBN>0</GBN><TXT>현재가</TXT><WIDTH>80</WIDTH></PKT>\r\n";
    while (big.size() < (std::size_t{10} << 20)) big += line;
    WriteBytes(File(3004), big);
    // The size alone rejects the file, so it yields no columns at all.
    EXPECT_TRUE(GridLayoutFile::Read(dir.path(), 0, 3004).empty());
  }
  // Just over 64 KiB: not read; just under: read.
  {
    std::string bytes(GridLayoutFile::kMaxBytes + 1, ' ');
    // Two short lines and then spaces only; the spaces trim to nothing and make no column, so a
    // file that is read yields exactly 2 columns.
    bytes.replace(0, 5, "x\r\ny\n");
    WriteBytes(File(3004), bytes);
    EXPECT_TRUE(GridLayoutFile::Read(dir.path(), 0, 3004).empty());
    // Exactly kMaxBytes is still accepted, so the limit is inclusive.
    bytes.resize(GridLayoutFile::kMaxBytes);
    WriteBytes(File(3004), bytes);
    EXPECT_EQ(GridLayoutFile::Read(dir.path(), 0, 3004).size(), 2u);
  }
  // 10 000 lines in 30 KB: the first 64 become columns.
  {
    std::string lines;
    // 10 000 lines of 3 bytes each make 30 000 bytes, under the byte limit, so only the column
    // limit cuts the read.
    for (int i = 0; i < 10000; ++i) lines += "x\r\n";
    WriteBytes(File(3004), lines);
    EXPECT_EQ(GridLayoutFile::Read(dir.path(), 0, 3004).size(), static_cast<std::size_t>(kMaxGridColumns));
  }
  // Widths, alignments and orders out of range.
  struct Case {
    // The expected values show the clamping: WIDTH -5 becomes 0, while 1000000000 and 99999999999
    // become 2000. ALIGN 0x4000, 16384 and -1 all read 0 while 2 is kept, and FIXED is true only
    // for 1.
    const char16_t* line;
    int width, align;
    bool fixed;
  } cases[] = {
      {u"<PKT><GBN>0</GBN><TXT>a</TXT><WIDTH>-5</WIDTH><ALIGN>0x4000</ALIGN><IORDER>99</IORDER></PKT>", 0, 0, false},
      {u"<PKT><GBN>0</GBN><TXT>b</TXT><WIDTH>1000000000</WIDTH><ALIGN>16384</ALIGN><IORDER>-1</IORDER></PKT>", 2000,
       0, false},
      {u"<PKT><GBN>0</GBN><TXT>c</TXT><WIDTH>2000</WIDTH><ALIGN>2</ALIGN><FIXED>2</FIXED><IORDER>1</IORDER></PKT>",
       2000, 2, false},
      {u"<PKT><GBN>0</GBN><TXT>d</TXT><WIDTH>99999999999</WIDTH><ALIGN>-1</ALIGN><FIXED>1</FIXED>"
       u"<IORDER>1</IORDER></PKT>",
       2000, 0, true},
  };
  std::u16string text;
  for (const auto& c : cases) text += std::u16string(c.line) + u"\r\n";
  WriteBytes(File(3004), "\xFF\xFE" + Utf16Le(text));
  const PacketList columns = GridLayoutFile::Read(dir.path(), 0, 3004);
  ASSERT_EQ(columns.size(), 4u);
  long long sum = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const GridColumnSpec spec = ReadGridColumn(*columns[i]);
    EXPECT_EQ(spec.width, cases[i].width) << i;
    EXPECT_EQ(spec.align, cases[i].align) << i;
    EXPECT_EQ(spec.fixed, cases[i].fixed) << i;
    sum += spec.width;
  }
  // With each width held at most 2000, a full set of kMaxGridColumns columns cannot overflow an
  // int when the widths are added up.
  EXPECT_LE(sum * kMaxGridColumns, std::numeric_limits<int>::max()) << "the widths' sum fits in an int";
  // 99 is past the count, and 1 is there twice: index order.
  EXPECT_EQ(DisplayOrderOf(columns), (std::vector<int>{0, 1, 2, 3}));
}

TEST(GridColumnOrderTest, IorderValuesBecomeOneDisplayOrder) {
  struct Case {
    std::vector<int> iorder;
    std::vector<int> order;
  } cases[] = {
      {{2, 3, 1, 0}, {3, 2, 0, 1}},  // one column after another would give (1,3,2,0)
      {{-1, -5, -1}, {0, 1, 2}},      // negative: the column's own index
      {{2, -1, 0}, {2, 1, 0}},        // a negative value among others
      {{0, 0, 0}, {0, 1, 2}},         // not a permutation
      {{0, 99, 1}, {0, 1, 2}},        // past the count
      {{-1, 0, 2}, {0, 1, 2}},        // -1 becomes 0, then 0 is there twice
      {{}, {}},
      {{0}, {0}},
      {{5}, {0}},
  };
  // IORDER gives each column's position: {2, 3, 1, 0} puts column 3 at position 0, column 2 at 1,
  // column 0 at 2 and column 1 at 3, which gives {3, 2, 0, 1}.
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayOrderFromIorder(c.iorder), c.order) << ::testing::PrintToString(c.iorder);
  }
}

// Every display order of up to seven columns comes back exactly, through the
// bytes a save writes and a load reads.
TEST(GridColumnOrderTest, EveryPermutationOfUpToSevenColumnsIsRestored) {
  for (int n = 1; n <= 7; ++n) {
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    int count = 0;
    do {
      PacketList columns;
      for (int i = 0; i < n; ++i)
        columns.push_back(std::make_unique<Packet>(MakeGridColumn(u"열", 50 + i, 2, 0, i)));
      const std::vector<int> widths(n, 70);
      StoreGridLayout(columns, widths, PositionsOf(order));
      std::vector<std::u16string_view> lines;
      for (const auto& c : columns) lines.emplace_back(c->GetText());
      // The lines go through encoding and decoding in memory, with no file, so only the text
      // format is tested.
      const PacketList read = GridLayoutFile::ParseLines(DecodeTextLines(EncodeUtf16Lines(lines)));
      ASSERT_EQ(DisplayOrderOf(read), order) << "n=" << n << " permutation " << count;
      ++count;
    } while (std::next_permutation(order.begin(), order.end()));
    // next_permutation starts from the sorted order, so it visits all n! orders, which is 5040 for
    // n = 7; the count proves no order was skipped.
    int factorial = 1;
    for (int k = 2; k <= n; ++k) factorial *= k;
    EXPECT_EQ(count, factorial);
  }
}

TEST_F(GridLayoutFileTest, KindsZeroAndBelowTouchNoFile) {
  PacketList columns = DefaultGridColumns(3007);
  for (int kind : {0, -1}) {
    // A valid file is put where kind 0 or -1 would live, to show that Read ignores it rather than
    // failing to find it.
    WriteBytes(File(kind), "\xEF\xBB\xBF<PKT><GBN>0</GBN><TXT>현재가</TXT></PKT>\r\n");
    EXPECT_TRUE(GridLayoutFile::Read(dir.path(), 0, kind).empty()) << kind;
    // The file is removed so that the exists check after Write can only pass if Write created
    // nothing.
    std::filesystem::remove(File(kind));
    EXPECT_FALSE(GridLayoutFile::Write(dir.path(), 0, kind, columns)) << kind;
    EXPECT_FALSE(std::filesystem::exists(File(kind))) << kind;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  // A missing file or a folder in its place: nothing.
  EXPECT_TRUE(GridLayoutFile::Read(dir.path(), 0, 3004).empty());
  // A directory at the file's path reads as no columns.
  std::filesystem::create_directory(File(3004));
  EXPECT_TRUE(GridLayoutFile::Read(dir.path(), 0, 3004).empty());
}

TEST_F(GridLayoutFileTest, AFailedSaveLeavesTheOldFileAsItWas) {
  PacketList columns = DefaultGridColumns(3006);
  ASSERT_TRUE(GridLayoutFile::Write(dir.path(), 0, 3006, columns));
  const std::string before = ReadBytes(File(3006));
  // The old file is larger than the 1024-byte limit set below, so a rewrite of about the same size
  // is cut off partway.
  ASSERT_GT(before.size(), 1024u);
  // Widths of 99 and swapping the first two columns make the new file differ from the old one.
  StoreGridLayout(columns, std::vector<int>(columns.size(), 99), PositionsOf({1, 0, 2, 3, 4, 5, 6, 7, 8, 9}));
  // A file-size limit fails the write part way, as a full disk does (for
  // every user, root included).
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Ignoring SIGXFSZ means that going over RLIMIT_FSIZE makes the write fail with an error instead
  // of ending the test process.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved2 = GridLayoutFile::Write(dir.path(), 0, 3006, columns);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved2);
  EXPECT_EQ(ReadBytes(File(3006)), before);
  // Exactly one entry is left in the directory, so the failed save left no other file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
  // The read still gives the default index order, not the swapped one that the failed save
  // carried.
  EXPECT_EQ(DisplayOrderOf(GridLayoutFile::Read(dir.path(), 0, 3006)), PositionsOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

}  // namespace
}  // namespace yul
