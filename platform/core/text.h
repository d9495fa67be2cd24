#pragma once
// UTF-8 <-> UTF-16 conversion. Every received byte passes through
// Utf8ToUtf16, so it has an ASCII fast path.

#include <cstddef>
#include <string>
#include <string_view>

namespace yul {

// Decodes UTF-8; every invalid sequence (overlong form, lone continuation
// byte, truncated sequence, encoded surrogate, code point above U+10FFFF)
// becomes one U+FFFD per maximal invalid subpart, as the Unicode standard
// recommends.
std::u16string Utf8ToUtf16(std::string_view bytes);
void AppendUtf8ToUtf16(std::string_view bytes, std::u16string& out);

// Encodes UTF-16; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Plain ASCII widening/narrowing for texts known to be ASCII (tags, numbers).
std::u16string AsciiToUtf16(std::string_view ascii);

}  // namespace yul
