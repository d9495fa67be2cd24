// The web login over the real HTTP client against the local test peer's
// login page: what the page decodes is what the user typed.
#include <sodium.h>

#include <gtest/gtest.h>

#include "platform/core/adapter_address.h"
#include "platform/core/text.h"
#include "session/wire_test_support.h"
#include "shell/web_login.h"

namespace yul {
namespace {

std::string Sha256Hex(const std::string& text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  std::string out;
  for (unsigned char b : digest) {
    static const char* hex = "0123456789abcdef";
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

class WebLoginPeer : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(peer.ok()); }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(peer.httpPort()) + "/"; }

  test::PeerProcess peer{{"--stocks", "10"}};
  CurlHttpClient http;
};

TEST_F(WebLoginPeer, AnyPasswordReachesThePageUnchanged) {
  // The password is never logged by the page, only its digest.
  const std::u16string passwords[] = {u"p&w=1%+ 2", u"비밀번호&=%+", u"a+b%20c&id=x"};
  for (const auto& password : passwords) {
    const auto outcome = EvaluateLoginReply(RequestWebLogin(http, Base(), u"김트레이더", password, GetMacAddress()));
    EXPECT_FALSE(outcome.accepted);
    EXPECT_EQ(outcome.message, u"아이디 또는 비밀번호가 맞지 않습니다.") << "the Korean refusal arrives whole";
    const std::string log = peer.Get("/_login/log");
    EXPECT_NE(log.find(Sha256Hex(Utf16ToUtf8(password))), std::string::npos) << Utf16ToUtf8(password);
  }
  const std::string log = peer.Get("/_login/log");
  EXPECT_NE(log.find("\"id\": \"김트레이더\""), std::string::npos) << log;
  EXPECT_NE(log.find("\"fields\": [\"id\", \"pwd\", \"mac\"]"), std::string::npos) << "in this order";
}

TEST_F(WebLoginPeer, DemoAccountGetsTheDataServer) {
  const auto outcome = EvaluateLoginReply(RequestWebLogin(http, Base(), u"trader7", u"demo", GetMacAddress()));
  ASSERT_TRUE(outcome.accepted) << Utf16ToUtf8(outcome.message);
  EXPECT_EQ(outcome.serverIp, u"127.0.0.1");
  EXPECT_EQ(outcome.serverPort, peer.dataPort());
  const std::string log = peer.Get("/_login/log");
  EXPECT_NE(log.find("\"mac\": \"" + GetMacAddress() + "\""), std::string::npos) << log;
}

// The login page may name the data server by a host name, which the client
// resolves itself.
TEST(WebLoginPeerByName, DemoAccountGetsTheDataServersName) {
  test::PeerProcess peer({"--stocks", "10", "--login-host", "localhost"});
  ASSERT_TRUE(peer.ok());
  CurlHttpClient http;
  const auto outcome = EvaluateLoginReply(RequestWebLogin(
      http, "http://127.0.0.1:" + std::to_string(peer.httpPort()) + "/", u"trader7", u"demo", GetMacAddress()));
  ASSERT_TRUE(outcome.accepted) << Utf16ToUtf8(outcome.message);
  EXPECT_EQ(outcome.serverIp, u"localhost");
  EXPECT_EQ(outcome.serverPort, peer.dataPort());
}

TEST_F(WebLoginPeer, NoServerIsAReadableFailure) {
  // A port that was just given up: the connection is refused.
  int port = 0;
  {
    test::Listener gone;
    port = gone.port();
  }
  const auto outcome =
      EvaluateLoginReply(RequestWebLogin(http, "http://127.0.0.1:" + std::to_string(port) + "/", u"id", u"pw", "M"));
  EXPECT_FALSE(outcome.accepted);
  EXPECT_EQ(outcome.message, kNoReplyMessage);
}

}  // namespace
}  // namespace yul
