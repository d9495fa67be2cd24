/*
 * Parses one history line into a price level and formats the level's time for the book's third
 * column.
 */
#include "market/model/hoga.h"

#include "market/model/field_cursor.h"
#include "platform/core/text_number.h"
#include "platform/core/text_slice.h"

namespace yul {
namespace {

std::u16string Joined(std::u16string_view a, char16_t sepAB, std::u16string_view b, char16_t sepBC,
                      std::u16string_view c) {
  std::u16string out;
  out.reserve(a.size() + b.size() + c.size() + 2);
  out += a;
  out += sepAB;
  out += b;
  out += sepBC;
  out += c;
  return out;
}

}  // namespace

void HOGA::ParseLine(std::u16string_view line) {
  FieldCursor fields(line);
  time.Assign(fields.Next());
  price = ToInt32(fields.Next());
  bidQty = ToInt32(fields.Next());
  askQty = ToInt32(fields.Next());
}

std::u16string HOGA::GetTimeText(std::u16string_view today) const {
  const std::u16string_view t = time.Kept();
  if (time.Length() > 13) {
    // For "20141215093005" with today "20141215" this gives "09:30:05"; on another day it gives
    // "12/15 09:30".
    if (Left(t, 8) == today) return Joined(Mid(t, 8, 2), u':', Mid(t, 10, 2), u':', Mid(t, 12, 2));
    std::u16string out = Joined(Mid(t, 4, 2), u'/', Mid(t, 6, 2), u' ', Mid(t, 8, 2));
    out += u':';
    out += Mid(t, 10, 2);
    return out;
  }
  // A six-character live time shows only when the painter has set level to 11 or above; every
  // other length falls through to an empty text.
  if (time.Length() == 6 && level >= 11) return Joined(Mid(t, 0, 2), u':', Mid(t, 2, 2), u':', Mid(t, 4, 2));
  return {};
}

}  // namespace yul
