#pragma once
// The web login exchange without any window: the form body, the POST to
// "login_yul.aspx" below the management server's address, and the reading of
// the reply. The dialog only gathers the texts and shows the outcome.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/http_client.h"

namespace yul {

// application/x-www-form-urlencoded of UTF-8 text: letters, digits and
// "*-._" stay, a blank becomes "+", every other byte "%XX".
std::string FormEncode(const std::string& utf8);

// "id=..&pwd=..&mac=.." in this order, UTF-8; nullopt when the body would pass
// the 1023 bytes the login page accepts.
std::optional<std::string> BuildLoginForm(const std::u16string& id, const std::u16string& password,
                                          const std::string& mac);

inline constexpr std::size_t kMaxLoginFormBytes = 1023;
inline constexpr std::size_t kMaxLoginReplyBytes = 64 * 1024;

// The login page's address: "login_yul.aspx" below the WEB setting (a
// missing trailing "/" is supplied).
std::string LoginPageUrl(const std::string& webBase);

enum class WebLoginFailure { kNone, kFormTooLong, kNoReply };

struct WebLoginReply {
  WebLoginFailure failure = WebLoginFailure::kNoReply;
  std::u16string text;  // the reply decoded from UTF-8 ("" unless received)
  bool received() const { return failure == WebLoginFailure::kNone; }
};

// Blocking POST. A transfer that fails midway or a status other than 200 is
// no reply at all: a partial body is never parsed.
WebLoginReply RequestWebLogin(IHttpClient& http, const std::string& webBase, const std::u16string& id,
                              const std::u16string& password, const std::string& mac);

struct LoginOutcome {
  bool accepted = false;     // RTN is exactly "OK"
  std::u16string message;    // what the user is shown when not accepted
  std::u16string serverIp;   // IP
  std::int32_t serverPort = 0;  // PORT
};

// Reads the reply's RTN, IP and PORT. An empty or failed reply gets a message
// the user can understand instead of an empty box.
LoginOutcome EvaluateLoginReply(const WebLoginReply& reply);

inline constexpr std::u16string_view kNoReplyMessage = u"로그인 서버에 연결할 수 없습니다.\n잠시 후 다시 시도해 주세요.";
inline constexpr std::u16string_view kEmptyRefusalMessage = u"로그인에 실패했습니다.";
inline constexpr std::u16string_view kFormTooLongMessage = u"아이디 또는 비밀번호가 너무 깁니다.";

}  // namespace yul
