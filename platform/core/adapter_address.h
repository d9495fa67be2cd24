#pragma once
// The hardware address sent with the web login: the first network adapter that
// is up, not loopback, with a non-zero six-byte address, as twelve upper-case
// hexadecimal digits. When no adapter list can be read: "Error : <errno> ".

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace yul {

struct AdapterInfo {
  std::string name;
  bool up = false;
  bool loopback = false;
  std::vector<std::uint8_t> address;  // hardware address bytes
};

// The selection rule on its own, so it is testable without real adapters.
std::optional<std::array<std::uint8_t, 6>> SelectAdapterAddress(const std::vector<AdapterInfo>& adapters);
std::string FormatAdapterAddress(const std::array<std::uint8_t, 6>& address);

// Reads the system's list (getifaddrs, AF_PACKET).
std::string GetMacAddress();

}  // namespace yul
