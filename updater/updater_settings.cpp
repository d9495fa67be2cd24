/*
 * Turns the raw bytes of kjx.cfg into UpdaterSettings. ReadUpdaterSettings loads the file from the
 * given folder under a size cap and passes the bytes to ParseUpdaterSettings. That function
 * decodes UTF-16LE text, reads it line by line as packets and takes values only from the first
 * line with GBN "0" and CFG "2". Fields that line lacks keep the struct's defaults, except PUBKEY,
 * which is taken from it whether set or not.
 */
#include "updater/updater_settings.h"

#include <fstream>
#include <iterator>

#include "platform/core/text.h"
#include "updater/packet.h"

namespace yul::updater {
namespace {

constexpr std::size_t kMaxSettingsFile = 1u << 20;

std::string Trimmed(std::string s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// YUL stores its settings lines with every "%" turned into "％" and writes
// them back so; an address needs its escapes as they were written.
std::string AddressText(std::u16string value) {
  for (auto& c : value) {
    if (c == u'\uFF05') c = u'%';
  }
  return Utf16ToUtf8(value);
}

}  // namespace

UpdaterSettings ParseUpdaterSettings(std::string_view bytes) {
  UpdaterSettings settings;
  // Without the FF FE byte-order mark nothing is parsed and the defaults come back.
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
      static_cast<unsigned char>(bytes[1]) != 0xFE) {
    return settings;
  }
  std::u16string text;
  text.reserve(bytes.size() / 2);
  // Each byte pair is one UTF-16 unit, low byte first; an odd trailing byte is dropped.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                  (static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  std::size_t pos = 0;
  // Using "<=" also reads a last line that has no newline.
  while (pos <= text.size()) {
    std::size_t eol = text.find(u'\n', pos);
    if (eol == std::u16string::npos) eol = text.size();
    std::u16string_view line(text.data() + pos, eol - pos);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    pos = eol + 1;
    const Packet p(line);
    if (p.GetValue(u"GBN") != u"0" || p.GetValue(u"CFG") != u"2") continue;
    std::string web = Trimmed(AddressText(p.GetValue(u"WEB")));
    if (!web.empty()) {
      if (web.back() != '/') web += '/';
      settings.versionPage = web + "boqver.aspx";
    }
    std::string system = Trimmed(Utf16ToUtf8(p.GetValue(u"SYSTEM")));
    if (!system.empty()) settings.systemDir = system;
    settings.publicKey = Trimmed(Utf16ToUtf8(p.GetValue(u"PUBKEY")));
    // Example: "a.com, b.com:8080," yields "a.com" and "b.com:8080"; empty pieces are skipped.
    const std::string hosts = AddressText(p.GetValue(u"HOSTS"));
    std::size_t from = 0;
    while (from <= hosts.size()) {
      std::size_t comma = hosts.find(',', from);
      if (comma == std::string::npos) comma = hosts.size();
      std::string host = Trimmed(hosts.substr(from, comma - from));
      if (!host.empty()) settings.extraHosts.push_back(std::move(host));
      from = comma + 1;
    }
    break;
  }
  return settings;
}

UpdaterSettings ReadUpdaterSettings(const std::string& appDir) {
  std::ifstream in(appDir + "/kjx.cfg", std::ios::binary);
  if (!in) return {};
  std::string bytes;
  char buffer[8192];
  // Reading stops once more than the cap is held, so an oversized file is refused below after at
  // most one extra buffer.
  while (in && bytes.size() <= kMaxSettingsFile) {
    in.read(buffer, sizeof buffer);
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (bytes.size() > kMaxSettingsFile) return {};
  return ParseUpdaterSettings(bytes);
}

}  // namespace yul::updater
