/*
 * Maps a grid and a kind to a layout file's name, reads that file's lines into column packets, and
 * writes packets back through the shared packet-file writer. Read checks the kind, then that the
 * path is a regular file, then its size, and only after that reads the text, so a missing or
 * oversized file is never read; ParseLines then trims, skips and caps the lines.
 */
#include "market/model/grid_layout_file.h"

#include <memory>
#include <string_view>
#include <system_error>

#include "market/model/grid_column.h"
#include "platform/core/utf16_file.h"

namespace yul {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Strips only the four characters IsBlank accepts, and only at the ends, so "  a b \r" becomes "a
// b".
std::u16string_view Trim(std::u16string_view line) {
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

}  // namespace

std::string GridLayoutFile::FileName(std::int32_t grid, std::int32_t kind) {
  return "grid_" + std::to_string(grid) + "_" + std::to_string(kind) + ".grd";
}

std::filesystem::path GridLayoutFile::PathOf(const std::filesystem::path& folder, std::int32_t grid,
                                             std::int32_t kind) {
  return folder / FileName(grid, kind);
}

PacketList GridLayoutFile::ParseLines(const std::vector<std::u16string>& lines) {
  PacketList columns;
  for (const std::u16string& line : lines) {
    const std::u16string_view text = Trim(line);
    if (text.empty()) continue;
    // The cap is checked after empty lines are skipped, so blank lines never count toward it.
    if (static_cast<int>(columns.size()) >= kMaxGridColumns) break;
    columns.push_back(std::make_unique<Packet>(text));
  }
  return columns;
}

PacketList GridLayoutFile::Read(const std::filesystem::path& folder, std::int32_t grid, std::int32_t kind) {
  PacketList columns;
  if (kind <= 0) return columns;
  const std::filesystem::path file = PathOf(folder, grid, kind);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return columns;
  // On failure file_size reports through ec, which is tested before the size is trusted.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxBytes) return columns;
  const auto lines = ReadTextLines(file);
  if (!lines) return columns;
  return ParseLines(*lines);
}

bool GridLayoutFile::Write(const std::filesystem::path& folder, std::int32_t grid, std::int32_t kind,
                           const PacketList& columns) {
  if (kind <= 0) return false;
  return WritePacketFile(PathOf(folder, grid, kind), columns);
}

}  // namespace yul
