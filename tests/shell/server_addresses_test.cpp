#include "shell/server_addresses.h"

#include <gtest/gtest.h>

namespace yul {
namespace {

// Wraps each line, in the order given, as one Packet built from its text, giving the list
// ReadServerAddresses takes.
PacketList Settings(std::initializer_list<const char16_t*> lines) {
  PacketList list;
  for (const char16_t* line : lines) list.push_back(std::make_unique<Packet>(std::u16string(line)));
  return list;
}

TEST(ServerAddresses, FromTheAddressLine) {
  const auto a = ReadServerAddresses(Settings({
      u"<PKT><GBN>0</GBN><CFG>1</CFG><ID>kim</ID><CHK>1</CHK></PKT>",
      u"<PKT><GBN>0</GBN><CFG>2</CFG><WEB>http://127.0.0.1:8080/</WEB><MEMBER>https://member.example:8443/site/</MEMBER></PKT>",
      u"<PKT><GBN>0</GBN><CFG>2</CFG><WEB>http://second/</WEB></PKT>",
  }));
  EXPECT_EQ(a.web, "http://127.0.0.1:8080/");
  EXPECT_EQ(a.member, "https://member.example:8443/site/");
  EXPECT_EQ(LostPasswordUrl(a.member), "https://member.example:8443/site/member/lost.aspx");
  EXPECT_EQ(LostPasswordUrl("http://127.0.0.1:8080"), "http://127.0.0.1:8080/member/lost.aspx");
}

TEST(ServerAddresses, DefaultsAndEscapes) {
  auto a = ReadServerAddresses(Settings({u"<PKT><GBN>0</GBN><CFG>1</CFG></PKT>"}));
  EXPECT_EQ(a.web, "http://127.0.0.1/");
  EXPECT_EQ(a.member, "http://127.0.0.1/");
  a = ReadServerAddresses(Settings({u"<PKT><GBN>0</GBN><CFG>2</CFG><WEB></WEB><MEMBER>http://h/a%20b/</MEMBER></PKT>"}));
  EXPECT_EQ(a.web, "http://127.0.0.1/") << "an empty value is as absent";
  EXPECT_EQ(a.member, "http://h/a%20b/") << "an escape survives the settings text";
}

}  // namespace
}  // namespace yul
