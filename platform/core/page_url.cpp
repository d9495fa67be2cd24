/*
 * Appends the page to the base, first adding "/" unless the base already ends in one; an empty
 * base gives "/" then the page.
 */
#include "platform/core/page_url.h"

namespace yul {

std::string PageUrl(const std::string& webBase, std::string_view page) {
  std::string url = webBase;
  if (url.empty() || url.back() != '/') url.push_back('/');
  url.append(page);
  return url;
}

}  // namespace yul
