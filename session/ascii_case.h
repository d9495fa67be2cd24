#pragma once
// Texts compared with ASCII letters folded, every other character by its
// UTF-16 code unit: the server's answers ("OK", "CPRC") and stock names,
// which pasted or input-method text may hold in small letters.

#include <cstddef>
#include <string_view>

namespace yul {

constexpr char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

constexpr bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

}  // namespace yul
