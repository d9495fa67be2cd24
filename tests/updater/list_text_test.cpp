// The version list as text: packet values, item blocks, reply decoding,
// settings, argument splitting, path rules and the download host rule.

#include <gtest/gtest.h>

#include "platform/core/text.h"
#include "updater/item_blocks.h"
#include "updater/launcher.h"
#include "updater/packet.h"
#include "updater/update_paths.h"
#include "updater/updater_settings.h"
#include "updater/url_policy.h"

namespace yul::updater {
namespace {

TEST(UpdaterPacket, KeepsPercentAndReadsValuesAsTheSessionPacketDoes) {
  const Packet p(u"<PKT><PARAMS> -rate 5%</PARAMS><A>1</A><A>2</A><DT1>x</DT1><B></B></PKT>");
  EXPECT_EQ(p.GetText().find(u'%') != std::u16string::npos, true);
  EXPECT_EQ(p.GetValue(u"PARAMS"), u" -rate 5%");
  EXPECT_EQ(p.GetValue(u"A"), u"1");
  EXPECT_EQ(p.GetValue(u"DT", u"def"), u"def");
  EXPECT_EQ(p.GetValue(u"B", u"def"), u"");
  EXPECT_EQ(p.GetValue(u"CRC"), u"");
  // A closing tag before the opening one reads as empty.
  EXPECT_EQ(Packet(u"</X>..<X>v").GetValue(u"X", u"d"), u"");
}

TEST(ItemBlocks, CutsEveryBlockIncludingOneAtTheStart) {
  const auto items = SplitItemBlocks(u"<PKT><TYPE>FILE</TYPE></PKT>junk<PKT><TYPE>EXEC</TYPE></PKT>\r\n<PKT><TYPE>X");
  ASSERT_TRUE(items.has_value());
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[0].GetValue(u"TYPE"), u"FILE");
  EXPECT_EQ((*items)[1].GetValue(u"TYPE"), u"EXEC");
  EXPECT_TRUE(SplitItemBlocks(u"")->empty());
  EXPECT_TRUE(SplitItemBlocks(u"<PKT><TYPE>FILE</TYPE>")->empty());
  // A start inside a block makes a second block that ends at the same end.
  const auto nested = SplitItemBlocks(u"<PKT>a<PKT>b</PKT>");
  ASSERT_TRUE(nested.has_value());
  ASSERT_EQ(nested->size(), 2u);
  EXPECT_EQ((*nested)[0].GetText(), u"<PKT>a<PKT>b</PKT>");
  EXPECT_EQ((*nested)[1].GetText(), u"<PKT>b</PKT>");
  // Each start still ends at the first end after it, also after a reuse.
  const auto chain = SplitItemBlocks(u"<PKT>a<PKT>b</PKT>c<PKT>d</PKT>");
  ASSERT_TRUE(chain.has_value());
  ASSERT_EQ(chain->size(), 3u);
  EXPECT_EQ((*chain)[1].GetText(), u"<PKT>b</PKT>");
  EXPECT_EQ((*chain)[2].GetText(), u"<PKT>d</PKT>");
}

std::u16string Repeat(std::u16string_view part, std::size_t n) {
  std::u16string out;
  out.reserve(part.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += part;
  return out;
}

TEST(ItemBlocks, ManyOrOverlappingBlocksPastTheBoundsBreakTheReply) {
  const std::u16string block = u"<PKT><TYPE>FILE</TYPE></PKT>";
  const auto most = SplitItemBlocks(Repeat(block, kMaxItemBlocks));
  ASSERT_TRUE(most.has_value());
  EXPECT_EQ(most->size(), kMaxItemBlocks);
  EXPECT_FALSE(SplitItemBlocks(Repeat(block, kMaxItemBlocks + 1)).has_value());
  // Two starts before one end hold less than twice the reply; three do not.
  EXPECT_TRUE(SplitItemBlocks(u"<PKT>" + Repeat(u"x", 100) + u"<PKT></PKT>").has_value());
  EXPECT_FALSE(SplitItemBlocks(Repeat(u"<PKT>", 3) + Repeat(u"x", 100) + u"</PKT>").has_value());
  // Starts with no end anywhere make nothing, and fast.
  EXPECT_TRUE(SplitItemBlocks(Repeat(u"<PKT>", 100000))->empty());
}

TEST(VersionReply, Utf8WhenValidElseCp949) {
  EXPECT_EQ(DecodeVersionReply("<FILE>\xED\x95\x9C.txt</FILE>"), u"<FILE>\uD55C.txt</FILE>");
  // "한글" in CP949.
  EXPECT_EQ(DecodeVersionReply("<FILE>\xC7\xD1\xB1\xDB</FILE>"), u"<FILE>\uD55C\uAE00</FILE>");
  // A byte CP949 cannot place either.
  EXPECT_EQ(DecodeVersionReply("a\xFF" "b"), u"a\uFFFD" u"b");
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // beyond U+10FFFF
  EXPECT_TRUE(IsValidUtf8("plain \xF0\x9F\x98\x80"));
}

std::string Utf16File(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

TEST(UpdaterSettings, ReadsTheConfigurationLine) {
  const auto s = ParseUpdaterSettings(Utf16File(
      u"<PKT><GBN>0</GBN><CFG>1</CFG><WEB>http://wrong/</WEB></PKT>\r\n"
      u"<PKT><GBN>0</GBN><CFG>2</CFG><WEB>http://127.0.0.1:8080</WEB><SYSTEM>/opt/sys</SYSTEM>"
      u"<PUBKEY> abc= </PUBKEY><HOSTS>cdn.example:81, mirror.example ,</HOSTS></PKT>\r\n"));
  EXPECT_EQ(s.versionPage, "http://127.0.0.1:8080/boqver.aspx");
  ASSERT_TRUE(s.systemDir.has_value());
  EXPECT_EQ(*s.systemDir, "/opt/sys");
  EXPECT_EQ(s.publicKey, "abc=");
  EXPECT_EQ(s.extraHosts, (std::vector<std::string>{"cdn.example:81", "mirror.example"}));

  const UpdaterSettings defaults;
  EXPECT_EQ(ParseUpdaterSettings("").versionPage, "http://127.0.0.1/boqver.aspx");
  EXPECT_EQ(ParseUpdaterSettings("<PKT><GBN>0</GBN><CFG>2</CFG><WEB>http://x/</WEB></PKT>").versionPage,
            defaults.versionPage);  // not UTF-16: ignored
  EXPECT_FALSE(ParseUpdaterSettings(Utf16File(u"<PKT><GBN>0</GBN><CFG>2</CFG></PKT>")).systemDir.has_value());
}

TEST(UpdaterSettings, AddressesReadTheFullWidthPercentThatYulWritesAsPercent) {
  // YUL writes every "%" of a settings line back as "％".
  const auto s = ParseUpdaterSettings(Utf16File(
      u"<PKT><GBN>0</GBN><CFG>2</CFG><WEB>http://127.0.0.1:8080/\uFF0575pd/</WEB>"
      u"<HOSTS>cdn\uFF052Eexample</HOSTS><PUBKEY>abc=</PUBKEY></PKT>\r\n"));
  EXPECT_EQ(s.versionPage, "http://127.0.0.1:8080/%75pd/boqver.aspx");
  EXPECT_EQ(s.extraHosts, (std::vector<std::string>{"cdn%2Eexample"}));
}

TEST(SplitArguments, BlanksSeparateQuotesGroup) {
  struct Case {
    std::u16string params;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {u" -auto", {"-auto"}},
      {u"", {}},
      {u"   ", {}},
      {u" a  b\tc ", {"a", "b", "c"}},
      {u" \"two words\" x", {"two words", "x"}},
      {u" pre\"mid dle\"post", {"premid dlepost"}},
      {u" \"\" x", {"", "x"}},
      {u" \"open to end", {"open to end"}},
      {u" C:\\path\\x; rm -rf / $(id) `id` | & > <", {"C:\\path\\x;", "rm", "-rf", "/", "$(id)", "`id`", "|", "&", ">", "<"}},
      {u" \uD55C\uAE00", {"\xED\x95\x9C\xEA\xB8\x80"}},
  };
  for (const Case& c : cases) {
    const auto got = SplitArguments(c.params);
    ASSERT_TRUE(got.has_value()) << Utf16ToUtf8(c.params);
    EXPECT_EQ(*got, c.args) << Utf16ToUtf8(c.params);
  }
  EXPECT_FALSE(SplitArguments(std::u16string(u" a") + char16_t(0) + u"b").has_value());
}

TEST(NormalizeRelativePath, AcceptsOnlyPathsThatStayBelowTheirFolder) {
  const std::vector<std::pair<std::u16string, const char*>> cases = {
      {u"YUL", "YUL"},
      {u"bin\\x.dll", "bin/x.dll"},
      {u"a/./b//c", "a/b/c"},
      {u"..x\\y..", "..x/y.."},
      {u"", nullptr},
      {u".", nullptr},
      {u"..\\..\\x", nullptr},
      {u"a\\..\\b", nullptr},
      {u"a/b/..", nullptr},
      {u"/etc/x", nullptr},
      {u"\\etc\\x", nullptr},
      {u"C:\\x", nullptr},
      {u"c:x", nullptr},
  };
  for (const auto& [file, want] : cases) {
    const auto got = NormalizeRelativePath(file);
    if (want == nullptr) {
      EXPECT_FALSE(got.has_value()) << Utf16ToUtf8(file);
    } else {
      ASSERT_TRUE(got.has_value()) << Utf16ToUtf8(file);
      EXPECT_EQ(*got, want);
    }
  }
  EXPECT_FALSE(NormalizeRelativePath(std::u16string(u"a") + char16_t(0) + u"b").has_value());
}

TEST(UrlPolicy, OnlyHttpToTheVersionPageHostOrAddedHosts) {
  const UrlPolicy policy("http://127.0.0.1:8080/boqver.aspx", {"cdn.example", "mirror.example:9000"});
  const std::vector<std::pair<const char*, bool>> cases = {
      {"http://127.0.0.1:8080/files/a.zip", true},
      {"HTTP://127.0.0.1:8080/a.zip", true},
      {"http://127.0.0.1:8081/a.zip", false},
      {"http://127.0.0.1/a.zip", false},
      {"http://127.0.0.2:8080/a.zip", false},
      {"http://cdn.example/a.zip", true},
      {"https://cdn.example/a.zip", true},
      {"http://cdn.example:8080/a.zip", false},
      {"http://mirror.example:9000/a.zip", true},
      {"http://mirror.example/a.zip", false},
      {"http://127.0.0.1:8080@evil.example/a.zip", false},
      {"ftp://127.0.0.1:8080/a.zip", false},
      {"file:///etc/passwd", false},
      {"127.0.0.1:8080/a.zip", false},
      {"", false},
      {"http://127.0.0.1:8080/a b.zip", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(policy.Allows(url), allowed) << url;
  const UrlPolicy plain("http://127.0.0.1/boqver.aspx", {});
  EXPECT_TRUE(plain.Allows("http://127.0.0.1/x.zip"));
  EXPECT_TRUE(plain.Allows("http://127.0.0.1:80/x.zip"));
  EXPECT_FALSE(plain.Allows("http://127.0.0.1:81/x.zip"));
}

}  // namespace
}  // namespace yul::updater
