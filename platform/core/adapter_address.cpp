/*
 * Finds a hardware address for the login. The link-layer entries from getifaddrs are collected
 * into AdapterInfo records. SelectAdapterAddress picks the first usable one, and
 * FormatAdapterAddress prints it as twelve uppercase hex digits. On failure the caller gets an
 * "Error : <errno> " text instead.
 */
#include "platform/core/adapter_address.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace yul {

std::optional<std::array<std::uint8_t, 6>> SelectAdapterAddress(const std::vector<AdapterInfo>& adapters) {
  for (const auto& a : adapters) {
    // The list's order decides which address wins. Down, loopback and non-6-byte adapters are
    // skipped.
    if (!a.up || a.loopback || a.address.size() != 6) continue;
    if (std::all_of(a.address.begin(), a.address.end(), [](std::uint8_t b) { return b == 0; })) continue;
    std::array<std::uint8_t, 6> out{};
    std::copy(a.address.begin(), a.address.end(), out.begin());
    return out;
  }
  return std::nullopt;
}

std::string FormatAdapterAddress(const std::array<std::uint8_t, 6>& a) {
  // Twelve hex digits plus the terminating NUL.
  char buf[13];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X%02X%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
  return buf;
}

std::string GetMacAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    return "Error : " + std::to_string(errno) + " ";
  }
  std::vector<AdapterInfo> adapters;
  for (ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
    // Only packet-family entries carry a hardware address.
    if (it->ifa_addr == nullptr || it->ifa_addr->sa_family != AF_PACKET) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(it->ifa_addr);
    AdapterInfo info;
    info.name = it->ifa_name ? it->ifa_name : "";
    info.up = (it->ifa_flags & IFF_UP) != 0;
    info.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
    // The length is capped at the size of sll_addr, so the copy stays inside the structure.
    const std::size_t len = std::min<std::size_t>(ll->sll_halen, sizeof ll->sll_addr);
    info.address.assign(ll->sll_addr, ll->sll_addr + len);
    adapters.push_back(std::move(info));
  }
  // The list is freed before selection, because the records own copies of everything they need.
  freeifaddrs(list);
  if (auto chosen = SelectAdapterAddress(adapters)) return FormatAdapterAddress(*chosen);
  // No usable adapter: the login still goes out, with an error text in its place.
  return "Error : " + std::to_string(ENODEV) + " ";
}

}  // namespace yul
