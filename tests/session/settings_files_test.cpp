/*
 * Drives CDataManager against real files in a temporary folder. Constructing it loads the settings
 * file and the recent-stocks file, and destroying it writes both back as UTF-16 LE with a BOM and
 * CRLF line ends. The tests cover repeated load and save cycles, files in other encodings or cut
 * short, a folder path that is a file, trimming of the recent list, and a save that fails part
 * way.
 */
#include "session/settings_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/text_number.h"
#include "platform/core/utf16_file.h"
#include "session/data_manager.h"
#include "session/protocol.h"
#include "support/temp_dir.h"

namespace yul {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

// Encodes each UTF-16 code unit as two bytes, low byte first, with no BOM; for example u'A'
// (0x0041) becomes the bytes 0x41, 0x00.
std::string Le(std::u16string_view text) {
  std::string out(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    out[2 * i] = static_cast<char>(text[i] & 0xFF);
    out[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return out;
}
// The UTF-16 little-endian byte-order mark that every saved file starts with.
const std::string kBom = "\xFF\xFE";

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::u16string> Texts(const PacketList& packets) {
  std::vector<std::u16string> out;
  for (const auto& p : packets) out.push_back(p->GetText());
  return out;
}

// A complete recent-stock line whose code and name both end in i, so tests can tell lines apart
// after trimming.
std::u16string RecentLine(int i) {
  const std::u16string n = IntToText(i);
  return u"<PKT><GBN>0</GBN><SHCODE>" + n + u"</SHCODE><HNAME>종목" + n +
         u"</HNAME><MARKET>1</MARKET><ETFGUBUN>0</ETFGUBUN><ET_SJKRATE>0</ET_SJKRATE></PKT>";
}

TEST(SettingsFiles, LoadSaveCyclesKeepEveryByte) {
  TempDir dir;
  const fs::path cfg = dir.path() / "kjx.cfg";
  const fs::path recent = dir.path() / "sch.dat";
  WriteBytes(cfg, kBom + Le(u"<PKT><GBN>0</GBN><CFG>1</CFG><ID>kim%</ID><CHK>1</CHK></PKT>\r\n"
                            u"\r\n"
                            u"not a packet, 100%\r\n"
                            u"<PKT><GBN>0</GBN><CFG>2</CFG><WEB>http://127.0.0.1:8080/</WEB></PKT>\r\n"));
  WriteBytes(recent, kBom + Le(RecentLine(1) + u"\r\nnot a packet\r\n" + RecentLine(2) + u"\r\n"));
  // One load turns "%" into "％"; the line that is no packet stays in the
  // settings and leaves the recent list.
  const std::string cfgAfter =
      kBom + Le(u"<PKT><GBN>0</GBN><CFG>1</CFG><ID>kim％</ID><CHK>1</CHK></PKT>\r\n"
                u"\r\n"
                u"not a packet, 100％\r\n"
                u"<PKT><GBN>0</GBN><CFG>2</CFG><WEB>http://127.0.0.1:8080/</WEB></PKT>\r\n");
  const std::string recentAfter = kBom + Le(RecentLine(1) + u"\r\n" + RecentLine(2) + u"\r\n");
  // Four cycles show that after the first load the bytes are fixed: each later load and save
  // writes exactly what it read.
  for (int cycle = 0; cycle < 4; ++cycle) {
    {
      CDataManager dm(dir.path());
      // Settings keep every line, the blank and the non-packet one too, so four come back; the
      // recent list keeps only its two packets.
      EXPECT_EQ(dm.Settings().size(), 4u) << cycle;
      EXPECT_EQ(dm.GetCfgPacket().GetValue(tag::ID), u"kim％");
      EXPECT_EQ(dm.RecentStocks().size(), 2u);
    }
    EXPECT_EQ(ReadBytes(cfg), cfgAfter) << "cycle " << cycle;
    EXPECT_EQ(ReadBytes(recent), recentAfter) << "cycle " << cycle;
  }
}

TEST(SettingsFiles, DamagedOrForeignFiles) {
  const std::u16string pkt = u"<PKT><GBN>0</GBN><CFG>1</CFG><ID>이</ID></PKT>";
  const std::string pkt8 = "<PKT><GBN>0</GBN><CFG>1</CFG><ID>\xEC\x9D\xB4</ID></PKT>";
  // 5 << 20 UTF-16 units take 10 MiB once encoded, the size the case name gives.
  const std::u16string longLine = u"<PKT><GBN>0</GBN><X>" + std::u16string(5u << 20, u'x') + u"</X></PKT>";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::u16string> settings;  // every line
    std::size_t recent;                   // lines holding "</PKT>"
  } cases[] = {
      {"UTF-16 LE without BOM", Le(pkt + u"\r\n"), {pkt}, 1},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + pkt8 + "\r\n", {pkt}, 1},
      {"UTF-8 without BOM", pkt8 + "\n" + pkt8 + "\n", {pkt, pkt}, 2},
      {"odd byte count", kBom + Le(pkt + u"\r\n" + pkt) + "<", {pkt, pkt}, 2},
      {"missing last line end", kBom + Le(u"a\r\n" + pkt), {u"a", pkt}, 1},
      {"cut inside the last packet", kBom + Le(pkt + u"\r\n<PKT><GBN>0</GB"), {pkt, u"<PKT><GBN>0</GB"}, 1},
      {"only a BOM", kBom, {}, 0},
      {"empty file", "", {}, 0},
      {"a 10 MB line", kBom + Le(longLine + u"\r\n" + pkt + u"\r\n"), {longLine, pkt}, 2},
      {"binary noise", std::string("\x00\x01\xFF\xFE\x0A\x00\x80", 7), 
       {std::u16string{char16_t(0x0100), char16_t(0xFEFF)}}, 0},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteBytes(dir.path() / kSettingsFileName, c.bytes);
    WriteBytes(dir.path() / kRecentFileName, c.bytes);
    {
      CDataManager dm(dir.path());
      EXPECT_EQ(Texts(dm.Settings()), c.settings) << c.what;
      EXPECT_EQ(dm.RecentStocks().size(), c.recent) << c.what;
    }
    // Whatever was read is written back in the program's own format.
    const auto back = ReadTextLines(dir.path() / kSettingsFileName);
    // After the manager is gone the settings file must decode to the very lines that were read and
    // begin with the BOM, whatever encoding it had before.
    ASSERT_TRUE(back.has_value()) << c.what;
    EXPECT_EQ(*back, c.settings) << c.what;
    EXPECT_EQ(ReadBytes(dir.path() / kSettingsFileName).substr(0, 2), kBom) << c.what;
  }
}

TEST(SettingsFiles, NoFilesYetGiveTheLoginPacketOnExit) {
  TempDir dir;
  {
    CDataManager dm(dir.path());
    EXPECT_TRUE(dm.Settings().empty());
    EXPECT_TRUE(dm.RecentStocks().empty());
    // GetCfgPacket yields a packet even with no settings loaded; the ID set here is what the saved
    // login line carries.
    dm.GetCfgPacket().SetValue(tag::ID, u"trader");
  }
  EXPECT_EQ(ReadBytes(dir.path() / "kjx.cfg"),
            kBom + Le(u"<PKT><GBN>0</GBN><CFG>1</CFG><ID>trader</ID></PKT>\r\n"));
  // With no recent stocks the recent file is still written, holding the BOM alone.
  EXPECT_EQ(ReadBytes(dir.path() / "sch.dat"), kBom);
}

TEST(SettingsFiles, FortyRecentLinesLoadWholeAndTrimOnTheNextSelection) {
  TempDir dir;
  std::u16string text;
  for (int i = 1; i <= 40; ++i) text += RecentLine(i) + u"\r\n";
  WriteBytes(dir.path() / "sch.dat", kBom + Le(text));
  CDataManager dm(dir.path());
  ASSERT_EQ(dm.RecentStocks().size(), 40u);
  Packet stock(u"<PKT><GBN>3002</GBN><SHCODE>99</SHCODE><HNAME>새</HNAME></PKT>");
  // Forty loaded plus one added make 41; trimming to thirty drops codes 1 to 11, so the front is
  // code 12, the new stock is last, and the 11 dropped entries are what DoneQueueSize counts.
  dm.AddRecentStock(stock);
  ASSERT_EQ(dm.RecentStocks().size(), 30u);
  EXPECT_EQ(dm.RecentStocks().front()->GetValue(tag::SHCODE), u"12");
  EXPECT_EQ(dm.RecentStocks().back()->GetValue(tag::SHCODE), u"99");
  EXPECT_EQ(dm.DoneQueueSize(), 11u);
}

TEST(SettingsFiles, AFailedSaveLeavesThePreviousFiles) {
  TempDir dir;
  const std::string oldCfg = kBom + Le(u"<PKT><GBN>0</GBN><CFG>1</CFG><ID>old</ID></PKT>\r\n");
  WriteBytes(dir.path() / "kjx.cfg", oldCfg);
  CDataManager dm(dir.path());
  // Enough to pass a small file-size limit, which fails the write part way
  // as a full disk does (for root too, whom a read-only folder does not stop).
  dm.GetCfgPacket().SetValue(tag::ID, std::u16string(10000, u'n'));
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ is ignored so that crossing the size limit makes the write fail with an error instead
  // of ending the test process.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved1 = dm.SaveConfig();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved1);
  EXPECT_EQ(ReadBytes(dir.path() / "kjx.cfg"), oldCfg);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "no temporary file is left behind";
}

TEST(SettingsFiles, AFolderThatIsAFileReadsNothingAndWritesNothing) {
  TempDir dir;
  const fs::path notAFolder = dir.path() / "file";
  WriteBytes(notAFolder, "x");
  {
    // A path naming a regular file stands in for the folder: nothing loads, both saves report
    // failure, and the file keeps its one byte even after the manager is destroyed.
    CDataManager dm(notAFolder);
    EXPECT_TRUE(dm.Settings().empty());
    dm.GetCfgPacket();
    EXPECT_FALSE(dm.SaveConfig());
    EXPECT_FALSE(dm.SaveRecent());
  }
  EXPECT_EQ(ReadBytes(notAFolder), "x");
}

}  // namespace
}  // namespace yul
