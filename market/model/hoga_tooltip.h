#pragma once
// The price tooltip of both order books: over the price column, the rate of
// the level under the cursor against the base price, "%s％" of FormatRate.
// The cursor is taken in canvas units (the owner maps it first), so the text
// names the row that is painted there at every window height.

#include <string>

#include "market/model/hoga_mapping.h"

namespace yul {

struct HogaPaintState;

// Empty outside the price column, below its 40 rows (y 720..722) and while
// the base price is 0 (there is no rate to show).
std::u16string PriceTipText(HogaPoint canvas, const HogaPaintState& state);
// The same for a cursor in device pixels; empty when the mapping maps nothing.
std::u16string PriceTipTextAt(HogaPoint device, const HogaMapping& mapping, const HogaPaintState& state);

}  // namespace yul
