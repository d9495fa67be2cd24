/*
 * Slices UTF-16 text by position without ever throwing. Every position and count goes through
 * ClampIndex, which maps values of 0 or below to 0 and values past the end to the size. Because of
 * that, substr never receives a position beyond the text.
 */
#include "platform/core/text_slice.h"

#include <algorithm>

namespace yul {
namespace {
std::size_t ClampIndex(std::u16string_view text, long index) {
  if (index <= 0) return 0;
  return std::min(static_cast<std::size_t>(index), text.size());
}
}  // namespace

std::u16string_view Mid(std::u16string_view text, long first, long count) {
  if (count <= 0) return {};
  const std::size_t start = ClampIndex(text, first);
  // Because start is never above size, this subtraction cannot underflow.
  const std::size_t len = std::min(static_cast<std::size_t>(count), text.size() - start);
  return text.substr(start, len);
}

std::u16string_view Mid(std::u16string_view text, long first) {
  return text.substr(ClampIndex(text, first));
}

std::u16string_view Left(std::u16string_view text, long count) {
  return text.substr(0, ClampIndex(text, count));
}

// For example, a count of 10 on "abc" clamps to 3 and returns the whole text.
std::u16string_view Right(std::u16string_view text, long count) {
  const std::size_t len = ClampIndex(text, count);
  return text.substr(text.size() - len);
}

std::size_t Insert(std::u16string& text, long index, std::u16string_view what) {
  text.insert(ClampIndex(text, index), what);
  return text.size();
}

}  // namespace yul
