#pragma once
// Opens a web page in the user's browser.

#include <string_view>

namespace yul {

// Only http and https addresses without blanks or control characters are
// handed to the desktop; anything else is refused (false), so a settings
// value can never start some other program.
bool IsBrowsableUrl(std::string_view url);
// False, silently, when no browser could be started.
bool OpenBrowser(std::string_view url);

}  // namespace yul
