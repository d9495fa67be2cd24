#pragma once
// The two web addresses the program uses, from the settings file's CFG 2
// line: WEB, the management server (login page), and MEMBER, the member web
// site (lost-password page). Either absent or empty: "http://127.0.0.1/".
// No toolkit here.

#include <string>

#include "session/settings_files.h"

namespace yul {

inline constexpr const char* kDefaultServerAddress = "http://127.0.0.1/";

struct ServerAddresses {
  std::string web = kDefaultServerAddress;
  std::string member = kDefaultServerAddress;
};

// The first settings packet with CFG 2.
ServerAddresses ReadServerAddresses(const PacketList& settings);

// "/member/lost.aspx" of the member web site.
std::string LostPasswordUrl(const std::string& memberBase);

}  // namespace yul
