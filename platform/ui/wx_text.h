#pragma once
// Texts at the toolkit edge. Protocol and record texts are UTF-16; wx takes
// them here, never through the narrow constructor (which drops Korean text).

#include <string>
#include <string_view>

#include <wx/string.h>

namespace yul {

wxString ToWx(std::u16string_view text);
// UTF-8 source text (literals with Korean in them).
wxString Utf8ToWx(std::string_view utf8);
std::u16string FromWx(const wxString& text);

}  // namespace yul
