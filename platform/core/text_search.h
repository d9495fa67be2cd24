#pragma once
// Substring search over UTF-16 text. Packets are full of "<", so a search that
// filters on the first character alone stops at every tag; this one filters
// on the first two characters, eight positions at a time.

#include <cstddef>
#include <string_view>

namespace yul {

// Position of the first `needle` in `text` at or after `from`; npos if none.
std::size_t FindText(std::u16string_view text, std::u16string_view needle, std::size_t from = 0);

}  // namespace yul
