/*
 * Converts UTF-16 and UTF-8 texts to and from wxString by way of UTF-8, always passing an explicit
 * length rather than relying on a terminating null.
 */
#include "platform/ui/wx_text.h"

#include "platform/core/text.h"

namespace yul {

wxString ToWx(std::u16string_view text) {
  const std::string utf8 = Utf16ToUtf8(text);
  return wxString::FromUTF8(utf8.data(), utf8.size());
}

wxString Utf8ToWx(std::string_view utf8) { return wxString::FromUTF8(utf8.data(), utf8.size()); }

std::u16string FromWx(const wxString& text) {
  // The buffer owns the UTF-8 bytes for this scope, and length() bounds the view without a null
  // search.
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return Utf8ToUtf16(std::string_view(utf8.data(), utf8.length()));
}

}  // namespace yul
