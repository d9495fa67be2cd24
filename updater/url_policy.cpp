/*
 * Decides whether a download address may be fetched. ParseHttpUrl has libcurl's URL parser split a
 * string into scheme, lower-case host and port, accepting only http and https. UrlPolicy parses
 * the version page and each extra host once into host/port pairs. Allows parses each candidate the
 * same way and looks for a matching pair.
 */
#include "updater/url_policy.h"

#include <curl/curl.h>

#include <memory>

#include "platform/core/text_number.h"

namespace yul::updater {
namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::optional<std::string> Part(CURLU* u, CURLUPart part, unsigned flags = 0) {
  char* value = nullptr;
  if (curl_url_get(u, part, &value, flags) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string s(value);
  curl_free(value);
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

std::optional<UrlOrigin> ParseHttpUrl(std::string_view url) {
  // NUL, CR, LF, space and tab are refused before libcurl sees the text.
  if (url.empty() || url.find_first_of(std::string_view("\0\r\n \t", 5)) != std::string_view::npos) {
    return std::nullopt;
  }
  std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
  if (!u) return std::nullopt;
  const std::string text(url);
  if (curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
  auto scheme = Part(u.get(), CURLUPART_SCHEME);
  auto host = Part(u.get(), CURLUPART_HOST);
  if (!scheme || !host || host->empty()) return std::nullopt;
  UrlOrigin origin;
  origin.scheme = Lower(*scheme);
  if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
  origin.host = Lower(*host);
  auto port = Part(u.get(), CURLUPART_PORT);
  origin.explicitPort = port.has_value();
  // Without an explicit port the scheme's default is asked for, so port holds that default when
  // none is written.
  if (!port) port = Part(u.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  origin.port = port ? ToInt32(*port) : 0;
  return origin;
}

UrlPolicy::UrlPolicy(std::string_view versionPage, const std::vector<std::string>& extraHosts) {
  if (auto page = ParseHttpUrl(versionPage)) {
    // A port is kept only when written; 0 then means the default of the checked URL's scheme.
    allowed_.push_back({page->host, page->explicitPort ? page->port : 0});
  }
  for (const std::string& entry : extraHosts) {
    if (auto o = ParseHttpUrl("http://" + entry + "/")) {
      allowed_.push_back({o->host, o->explicitPort ? o->port : 0});
    }
  }
}

bool UrlPolicy::Allows(std::string_view url) const {
  const auto o = ParseHttpUrl(url);
  if (!o) return false;
  const int defaultPort = o->scheme == "https" ? 443 : 80;
  for (const Allowed& a : allowed_) {
    if (a.host != o->host) continue;
    if (a.port == 0 ? o->port == defaultPort : o->port == a.port) return true;
  }
  return false;
}

}  // namespace yul::updater
