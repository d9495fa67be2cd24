/*
 * Checks that PageUrl joins a base and a page name with exactly one slash: a trailing slash on the
 * base is not doubled, one is added when missing, and an empty base gives a rooted path.
 */
#include "platform/core/page_url.h"

#include <gtest/gtest.h>

namespace yul {
namespace {

TEST(PageUrl, ThePageGoesBelowTheBaseWithOneSlash) {
  struct Case {
    const char* base;
    const char* url;
  };
  for (const Case& c : {Case{"http://127.0.0.1/", "http://127.0.0.1/kj2_hoga_data.aspx"},
                        Case{"http://127.0.0.1:8080", "http://127.0.0.1:8080/kj2_hoga_data.aspx"},
                        Case{"https://web.example/app/", "https://web.example/app/kj2_hoga_data.aspx"},
                        Case{"", "/kj2_hoga_data.aspx"}}) {
    EXPECT_EQ(PageUrl(c.base, "kj2_hoga_data.aspx"), c.url) << c.base;
  }
}

}  // namespace
}  // namespace yul
