#pragma once
// The address of a page of the management server: the page's name below the
// WEB setting's base address, a missing trailing "/" supplied. The login
// page and the replay data page are both found this way.

#include <string>
#include <string_view>

namespace yul {

std::string PageUrl(const std::string& webBase, std::string_view page);

}  // namespace yul
