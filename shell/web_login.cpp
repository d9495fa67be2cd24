/*
 * Builds the URL-encoded login form, POSTs it to the login page under the web base, and turns the
 * reply into a LoginOutcome. RequestWebLogin does all the network work and stores either a failure
 * kind or the decoded reply text in a WebLoginReply. EvaluateLoginReply only reads that struct, so
 * it can also judge a reply built by hand.
 */
#include "shell/web_login.h"

#include "platform/core/page_url.h"
#include "platform/core/text.h"
#include "session/packet.h"
#include "session/protocol.h"

namespace yul {

std::string FormEncode(const std::string& utf8) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The worst case is three output bytes per input byte, when every byte becomes "%XX".
  out.reserve(utf8.size() * 3);
  for (unsigned char c : utf8) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '*' || c == '-' || c == '.' || c == '_';
    if (keep) {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      // The high nibble comes before the low one, so '@' (0x40) becomes "%40" and byte 0xEA
      // becomes "%EA".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::optional<std::string> BuildLoginForm(const std::u16string& id, const std::u16string& password,
                                          const std::string& mac) {
  // The id and password are converted to UTF-8 before escaping, so one Hangul character becomes
  // three "%XX" groups. The mac is escaped byte by byte as given.
  std::string body = "id=" + FormEncode(Utf16ToUtf8(id)) + "&pwd=" + FormEncode(Utf16ToUtf8(password)) +
                     "&mac=" + FormEncode(mac);
  // The limit applies to the encoded body, so escape expansion counts against it. A body of
  // exactly 1023 bytes is still sent.
  if (body.size() > kMaxLoginFormBytes) return std::nullopt;
  return body;
}

std::string LoginPageUrl(const std::string& webBase) { return PageUrl(webBase, "login_yul.aspx"); }

WebLoginReply RequestWebLogin(IHttpClient& http, const std::string& webBase, const std::u16string& id,
                              const std::u16string& password, const std::string& mac) {
  // The reply starts as kNoReply, so any return before the success path reports no reply with
  // empty text.
  WebLoginReply reply;
  auto form = BuildLoginForm(id, password, mac);
  if (!form) {
    reply.failure = WebLoginFailure::kFormTooLong;
    return reply;
  }
  HttpRequest request;
  request.method = "POST";
  request.url = LoginPageUrl(webBase);
  request.headers = {"Content-Type: application/x-www-form-urlencoded"};
  request.body = std::move(*form);
  request.connectTimeout = std::chrono::seconds(10);
  request.totalTimeout = std::chrono::seconds(30);
  request.maxReplySize = kMaxLoginReplyBytes;
  const HttpResult result = http.Request(request);
  // A failed transfer or a status other than 200 returns the default reply: kNoReply and no text.
  if (!result.ok() || result.status != 200) return reply;
  reply.failure = WebLoginFailure::kNone;
  reply.text = Utf8ToString(result.body.data(), result.body.size());
  return reply;
}

LoginOutcome EvaluateLoginReply(const WebLoginReply& reply) {
  LoginOutcome outcome;
  if (!reply.received()) {
    outcome.message = reply.failure == WebLoginFailure::kFormTooLong ? std::u16string(kFormTooLongMessage)
                                                                     : std::u16string(kNoReplyMessage);
    return outcome;
  }
  // The RTN value must be exactly "OK". A missing IP or PORT then reads as "" or 0.
  const Packet packet(reply.text);
  const std::u16string rtn = packet.GetValue(tag::RTN, u"");
  if (rtn == u"OK") {
    outcome.accepted = true;
    outcome.serverIp = packet.GetValue(tag::IP, u"");
    outcome.serverPort = packet.GetIntValue(tag::PORT, 0);
    return outcome;
  }
  // Any other RTN text is shown to the user as it came. An empty or missing RTN gets the generic
  // refusal message instead.
  outcome.message = rtn.empty() ? std::u16string(kEmptyRefusalMessage) : rtn;
  return outcome;
}

}  // namespace yul
