/*
 * Holds one item block's text and reads tag values from it by plain substring search. There is no
 * parsing, nesting or unescaping.
 */
#include "updater/packet.h"

namespace yul::updater {

std::u16string Packet::GetValue(std::u16string_view tag, std::u16string_view def) const {
  std::u16string open;
  open.reserve(tag.size() + 2);
  open += u'<';
  open += tag;
  open += u'>';
  const std::size_t at = text_.find(open);
  if (at == std::u16string::npos) return std::u16string(def);
  const std::size_t start = at + open.size();
  std::u16string close;
  close.reserve(tag.size() + 3);
  close += u"</";
  close += tag;
  close += u'>';
  // The close is also searched from the start. For "</A><A>x" it comes before the value, so the
  // result is empty.
  const std::size_t end = text_.find(close);
  if (end == std::u16string::npos) return std::u16string(def);
  if (end < start) return {};
  return text_.substr(start, end - start);
}

}  // namespace yul::updater
