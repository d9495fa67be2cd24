#include "platform/ui/browser.h"

#include <wx/log.h>
#include <wx/utils.h>

#include "platform/ui/wx_text.h"

namespace yul {

bool IsBrowsableUrl(std::string_view url) {
  auto startsWith = [&](std::string_view p) {
    if (url.size() <= p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != p[i]) return false;
    }
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  for (unsigned char c : url) {
    if (c <= 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
  }
  return true;
}

bool OpenBrowser(std::string_view url) {
  if (!IsBrowsableUrl(url)) return false;
  // A machine without a browser is not the user's error to read about: the
  // toolkit's own (English) box stays shut, the caller gets the result.
  wxLogNull quiet;
  return wxLaunchDefaultBrowser(Utf8ToWx(url));
}

}  // namespace yul
