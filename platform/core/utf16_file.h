#pragma once
// Text files of lines in UTF-16 little-endian with a byte-order mark and CR LF
// line ends, the format of the program's settings and layout files.
//
// Reading is tolerant, because a file may be damaged or written by another
// tool: the byte-order mark decides the encoding (FF FE UTF-16 LE, FE FF
// UTF-16 BE, EF BB BF UTF-8); without one, a file holding NUL bytes is read
// as UTF-16 (the byte order with more NULs in the high byte) and any other as
// UTF-8. Invalid UTF-8 becomes U+FFFD; a last odd byte of UTF-16 is dropped.
// Lines are cut at LF; one CR right before it is part of the line end; a last
// line without a line end is still a line. Lines have no length limit.
//
// Writing never leaves a damaged file: the text goes to a temporary file in
// the same folder, which replaces the old file by rename only once it is
// complete and on disk; any failure leaves the old file as it was. A symbolic
// link is written through: the temporary file goes beside the link's target,
// which it replaces, and the link stays. Where the folder allows no new file
// but the file itself may be written, the file is rewritten in place
// (truncated, written, synced), as a plain text stream would.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yul {

// Files above this size are not read (a settings file is a few lines).
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{64} << 20;

// The lines of a file's bytes, by the rules above.
std::vector<std::u16string> DecodeTextLines(std::string_view bytes);
// BOM, then every line followed by CR LF, in UTF-16 LE.
std::string EncodeUtf16Lines(const std::vector<std::u16string_view>& lines);

// Nothing when the file is missing, is not a regular file, is larger than
// kMaxTextFileBytes or cannot be read.
std::optional<std::vector<std::u16string>> ReadTextLines(const std::filesystem::path& file);
// False when the file could not be replaced; it is then unchanged.
bool WriteUtf16Lines(const std::filesystem::path& file, const std::vector<std::u16string_view>& lines);

}  // namespace yul
