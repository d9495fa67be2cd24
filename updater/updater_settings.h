#pragma once
// What the updater reads from "kjx.cfg" in its own folder (it never writes
// it): the code 0 packet with CFG 2 carries WEB (the management server's base
// address), SYSTEM (the folder of SYSTEM items), PUBKEY (the publisher's
// Ed25519 public key, base64) and HOSTS (further download hosts, ","). In
// the two addresses a "％" reads as the "%" that YUL's rewriting replaced.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yul::updater {

struct UpdaterSettings {
  std::string versionPage = "http://127.0.0.1/boqver.aspx";
  std::optional<std::string> systemDir;  // absent: SYSTEM items are skipped
  std::string publicKey;                 // base64 as written; empty: none
  std::vector<std::string> extraHosts;
};

// The settings file's text: UTF-16 little-endian with a byte-order mark, one
// packet per line. Anything else reads as no settings (the defaults).
UpdaterSettings ParseUpdaterSettings(std::string_view fileBytes);
UpdaterSettings ReadUpdaterSettings(const std::string& appDir);

}  // namespace yul::updater
