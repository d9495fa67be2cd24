#pragma once
// The two files the program keeps between runs, in its own folder: the
// settings file "kjx.cfg" (login settings and other local packets) and the
// recent-stock file "sch.dat". One packet text per line, UTF-16 LE with a
// byte-order mark, CR LF (platform/core/utf16_file.h).

#include <filesystem>
#include <memory>
#include <vector>

#include "session/packet.h"

namespace yul {

inline constexpr const char* kSettingsFileName = "kjx.cfg";
inline constexpr const char* kRecentFileName = "sch.dat";

using PacketList = std::vector<std::unique_ptr<Packet>>;

// Every line, empty ones included, becomes a packet of the text constructor
// (so "%" comes back as "％"), in file order; nothing when the file cannot be
// read.
PacketList ReadSettingsFile(const std::filesystem::path& file);
// Every line that contains "</PKT>" becomes a packet, in file order; other
// lines are skipped. No count limit.
PacketList ReadRecentFile(const std::filesystem::path& file);
// Each packet's text and one line end, in list order. False when the file
// could not be written; the previous file is then as it was.
bool WritePacketFile(const std::filesystem::path& file, const PacketList& packets);

}  // namespace yul
