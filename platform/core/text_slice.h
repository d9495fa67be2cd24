#pragma once
// Fixed-position slices of wire text. Server texts are often shorter than a
// layout expects, so every position clamps to the text and nothing throws.

#include <cstddef>
#include <string>
#include <string_view>

namespace yul {

// `count` characters from `first`; a negative first counts as 0, a count
// that runs past the end stops there, a negative count gives "".
std::u16string_view Mid(std::u16string_view text, long first, long count);
// From `first` to the end.
std::u16string_view Mid(std::u16string_view text, long first);
// The first `count` characters (all of them when the text is shorter).
std::u16string_view Left(std::u16string_view text, long count);
// The last `count` characters.
std::u16string_view Right(std::u16string_view text, long count);
// Inserts `what` at `index`, clamped to [0, size]; returns the new length.
std::size_t Insert(std::u16string& text, long index, std::u16string_view what);

}  // namespace yul
