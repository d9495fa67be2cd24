/*
 * Tests the web login against a fake HTTP client: form encoding and the size limit, the POST sent
 * to the login page, and how each kind of reply becomes an outcome through EvaluateLoginReply.
 */
#include "shell/web_login.h"

#include <gtest/gtest.h>

#include "platform/core/text.h"

namespace yul {
namespace {

// Keeps the last request and a call count, and answers every Request with the canned reply.
class FakeHttp : public IHttpClient {
 public:
  HttpResult Request(const HttpRequest& request) override {
    last = request;
    ++calls;
    return reply;
  }
  HttpResult Download(const HttpRequest&, int) override { return {}; }
  HttpRequest last;
  HttpResult reply;
  int calls = 0;
};

HttpResult Ok(const std::string& body) {
  HttpResult r;
  r.status = 200;
  r.body = body;
  r.bytes = body.size();
  return r;
}

TEST(WebLogin, FormEncodingKeepsOnlyUnreservedBytes) {
  // Letters and * - . _ pass and a space becomes +; the other bytes shown, ~ included, become %
  // with two upper-case hex digits.
  EXPECT_EQ(FormEncode("a&b=c%d+e f*-._~"), "a%26b%3Dc%25d%2Be+f*-._%7E");
  EXPECT_EQ(FormEncode("한"), "%ED%95%9C");
  auto body = BuildLoginForm(u"trader", u"p&w=1%+", "0ABC0012FE01");
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(*body, "id=trader&pwd=p%26w%3D1%25%2B&mac=0ABC0012FE01");
  // An id of 400 three-byte characters yields no form at all rather than a shortened one.
  EXPECT_FALSE(BuildLoginForm(std::u16string(400, u'가'), u"x", "m").has_value());
}

TEST(WebLogin, PostsTheFormToTheLoginPage) {
  FakeHttp http;
  http.reply = Ok("<PKT><RTN>OK</RTN><IP>127.0.0.1</IP><PORT>9100</PORT></PKT>");
  auto reply = RequestWebLogin(http, "http://127.0.0.1:8080", u"kim", u"demo", "MAC");
  EXPECT_EQ(http.last.method, "POST");
  // The page name is joined to a base that has no trailing slash with one slash between.
  EXPECT_EQ(http.last.url, "http://127.0.0.1:8080/login_yul.aspx");
  EXPECT_EQ(http.last.userAgent, "KJ SESSION");
  EXPECT_EQ(http.last.body, "id=kim&pwd=demo&mac=MAC");
  ASSERT_EQ(http.last.headers.size(), 1u);
  EXPECT_EQ(http.last.headers[0], "Content-Type: application/x-www-form-urlencoded");
  auto outcome = EvaluateLoginReply(reply);
  EXPECT_TRUE(outcome.accepted);
  EXPECT_EQ(outcome.serverIp, u"127.0.0.1");
  EXPECT_EQ(outcome.serverPort, 9100);
}

TEST(WebLogin, ReplyHandling) {
  struct Case {
    const char* what;
    HttpResult http;
    bool accepted;
    std::u16string message;
    std::u16string ip;
    int port;
  };
  HttpResult broken = Ok("<PKT><RTN>OK</RTN><IP>1.2.3.4</IP>");
  broken.error = HttpError::kTransport;
  HttpResult notFound = Ok("<PKT><RTN>OK</RTN></PKT>");
  notFound.status = 404;
  // Only an RTN of exactly OK accepts, even without IP and PORT; any other RTN text is shown as
  // the refusal, and a transport error or non-200 status gives kNoReplyMessage though the body
  // says OK.
  const Case cases[] = {
      {"refusal text is shown", Ok("<PKT><RTN>비밀번호가 틀립니다</RTN></PKT>"), false, u"비밀번호가 틀립니다", u"", 0},
      {"lower-case ok is a refusal", Ok("<PKT><RTN>ok</RTN></PKT>"), false, u"ok", u"", 0},
      {"missing IP and PORT is accepted", Ok("<PKT><RTN>OK</RTN></PKT>"), true, u"", u"", 0},
      {"no RTN gets a readable message", Ok("<html>error</html>"), false, std::u16string(kEmptyRefusalMessage), u"", 0},
      {"broken transfer is no reply", broken, false, std::u16string(kNoReplyMessage), u"", 0},
      {"status other than 200 is no reply", notFound, false, std::u16string(kNoReplyMessage), u"", 0},
  };
  for (const auto& c : cases) {
    FakeHttp http;
    http.reply = c.http;
    const auto outcome = EvaluateLoginReply(RequestWebLogin(http, "http://127.0.0.1/", u"id", u"pw", "M"));
    EXPECT_EQ(outcome.accepted, c.accepted) << c.what;
    EXPECT_EQ(outcome.message, c.message) << c.what;
    EXPECT_EQ(outcome.serverIp, c.ip) << c.what;
    EXPECT_EQ(outcome.serverPort, c.port) << c.what;
  }
}

TEST(WebLogin, LongReplyWithMultiByteTextDecodesWhole) {
  std::string name;
  while (name.size() < 1500) name += "가나다";  // three-byte characters across any piece boundary
  FakeHttp http;
  // The loop stops at 1503 bytes, 167 copies of the nine-byte text, so the RTN value is long and
  // entirely multi-byte.
  http.reply = Ok("<PKT><RTN>" + name + "</RTN></PKT>");
  const auto outcome = EvaluateLoginReply(RequestWebLogin(http, "http://127.0.0.1/", u"id", u"pw", "M"));
  EXPECT_EQ(outcome.message, Utf8ToUtf16(name));
}

TEST(WebLogin, TooLongFormIsNotSent) {
  FakeHttp http;
  const auto reply = RequestWebLogin(http, "http://127.0.0.1/", std::u16string(1100, u'x'), u"pw", "M");
  // The size check runs before any request, so the client is never called.
  EXPECT_EQ(http.calls, 0);
  EXPECT_EQ(EvaluateLoginReply(reply).message, kFormTooLongMessage);
}

}  // namespace
}  // namespace yul
