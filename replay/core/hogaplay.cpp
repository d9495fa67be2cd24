/*
 * Splits one recorded order-book line on '^' into a HOGAPLAY, reading the fields in their fixed
 * order.
 */
#include "replay/core/hogaplay.h"

#include "market/model/field_cursor.h"
#include "platform/core/text_number.h"

namespace yul {

HOGAPLAY ParseHogaPlayLine(std::u16string_view line) {
  HOGAPLAY r;
  FieldCursor f(line, u'^');
  r.lineValue0 = ToInt32(f.Next());
  r.time = ToInt32(f.Next());
  r.lineValue2 = ToInt32(f.Next());
  const std::u16string_view c = f.Next();
  // An empty character field becomes a space, as in the struct's default.
  r.lineChar3 = c.empty() ? u' ' : c.front();
  r.askPrice = ToInt32(f.Next());
  r.askTotal = ToInt32(f.Next());
  r.bidPrice = ToInt32(f.Next());
  r.bidTotal = ToInt32(f.Next());
  // The levels are kept as raw text here.
  r.levels.assign(f.Next());
  return r;
}

}  // namespace yul
