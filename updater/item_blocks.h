#pragma once
// The version reply: its bytes as text, and the item blocks cut from it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "updater/packet.h"

namespace yul::updater {

// UTF-8 when the bytes are valid UTF-8; otherwise CP949, the code page of the
// server's older pages (an undecodable byte becomes U+FFFD).
std::u16string DecodeVersionReply(std::string_view bytes);
bool IsValidUtf8(std::string_view bytes);

// Every "<PKT>" up to the first "</PKT>" after it, both included, in reply
// order. The search starts at index 0, so a block at the very start counts.
// After a start at e, the end and the next start are both searched from e + 1;
// a start without an end adds nothing.
// Starts inside one block make blocks that overlap, so a page of nothing but
// starts would hold text quadratic in its size: beyond `kMaxItemBlocks`
// blocks, or beyond twice the reply's length in block text, the reply counts
// as broken and the result is none.
constexpr std::size_t kMaxItemBlocks = 10000;
std::optional<std::vector<Packet>> SplitItemBlocks(std::u16string_view reply);

}  // namespace yul::updater
