#pragma once
// Which addresses the updater may download from: http or https only, and only
// the host of the version page or a host the HOSTS setting adds. URLs are
// parsed by the same library that later connects, so the host checked is the
// host reached.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yul::updater {

struct UrlOrigin {
  std::string scheme;  // "http" or "https"
  std::string host;    // lower case
  int port = 0;        // the explicit port, or the scheme's default
  bool explicitPort = false;
};

std::optional<UrlOrigin> ParseHttpUrl(std::string_view url);

class UrlPolicy {
 public:
  // `extraHosts`: "host" (the scheme's default port) or "host:port".
  UrlPolicy(std::string_view versionPage, const std::vector<std::string>& extraHosts);
  bool Allows(std::string_view url) const;

 private:
  struct Allowed {
    std::string host;
    int port;  // 0: the default port of the URL's scheme
  };
  std::vector<Allowed> allowed_;
};

}  // namespace yul::updater
