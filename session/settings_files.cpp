/*
 * Reads and writes the program's packet files as lines of text, one packet per line. Every
 * settings line becomes a packet, while a recent-file line becomes one only when it holds a packet
 * end tag. Writing puts out each packet's text in list order.
 */
#include "session/settings_files.h"

#include <string_view>

#include "platform/core/utf16_file.h"

namespace yul {
namespace {

constexpr std::u16string_view kPacketEnd = u"</PKT>";

}  // namespace

PacketList ReadSettingsFile(const std::filesystem::path& file) {
  PacketList out;
  auto lines = ReadTextLines(file);
  // When the lines cannot be read, the caller gets an empty list rather than an error.
  if (!lines) return out;
  out.reserve(lines->size());
  for (const auto& line : *lines) out.push_back(std::make_unique<Packet>(std::u16string_view(line)));
  return out;
}

PacketList ReadRecentFile(const std::filesystem::path& file) {
  PacketList out;
  auto lines = ReadTextLines(file);
  if (!lines) return out;
  for (const auto& line : *lines) {
    if (line.find(kPacketEnd) != std::u16string::npos)
      out.push_back(std::make_unique<Packet>(std::u16string_view(line)));
  }
  return out;
}

bool WritePacketFile(const std::filesystem::path& file, const PacketList& packets) {
  std::vector<std::u16string_view> lines;
  lines.reserve(packets.size());
  for (const auto& p : packets) lines.emplace_back(p->GetText());
  return WriteUtf16Lines(file, lines);
}

}  // namespace yul
