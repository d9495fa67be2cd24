#pragma once
// The layout file of a grid and a search kind: "grid_<grid>_<kind>.grd" in
// the program's folder, one column packet per line in column index order,
// UTF-16 LE with a byte-order mark and CR LF. A kind of 0 or below has no
// file. The file is the user's own but is read like any input from disk:
// one larger than kMaxBytes is not read at all and only the first
// kMaxGridColumns lines become columns.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "session/settings_files.h"

namespace yul {

class GridLayoutFile {
 public:
  static constexpr std::uintmax_t kMaxBytes = std::uintmax_t{64} << 10;

  static std::string FileName(std::int32_t grid, std::int32_t kind);
  static std::filesystem::path PathOf(const std::filesystem::path& folder, std::int32_t grid, std::int32_t kind);

  // The columns of a file's lines: every line trimmed of blanks, tabs, CR and
  // LF at both ends, empty lines skipped, each other line one packet (the text
  // constructor's "％" rule), at most kMaxGridColumns of them.
  static PacketList ParseLines(const std::vector<std::u16string>& lines);

  // The columns of the file (ParseLines). Nothing when the kind is 0 or below
  // or the file is missing, unreadable or too large.
  static PacketList Read(const std::filesystem::path& folder, std::int32_t grid, std::int32_t kind);

  // Replaces the file with the packets' texts (the old file stays whole when
  // that fails). False, and nothing written, for a kind of 0 or below.
  static bool Write(const std::filesystem::path& folder, std::int32_t grid, std::int32_t kind,
                    const PacketList& columns);
};

}  // namespace yul
