#pragma once
// Text of a tip window (CTipWnd): broken into lines only where it has line
// breaks. No toolkit here.

#include <string>
#include <string_view>
#include <vector>

namespace yul {

// "\r\n", "\n" and a lone "\r" each end a line.
inline std::vector<std::u16string> SplitTipLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  std::u16string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  lines.push_back(std::move(line));
  return lines;
}

}  // namespace yul
