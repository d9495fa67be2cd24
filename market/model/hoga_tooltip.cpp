/*
 * Turns a cursor position into the price tooltip's rate text. PriceTipTextAt maps device pixels to
 * canvas units first, then PriceTipText picks the level painted in that row and formats its
 * distance from the base price.
 */
#include "market/model/hoga_tooltip.h"

#include "market/model/hoga_layout.h"
#include "market/model/hoga_paint_state.h"
#include "session/number_format.h"

namespace yul {

std::u16string PriceTipText(HogaPoint canvas, const HogaPaintState& state) {
  if (!hoga_layout::kPriceRect.Contains(canvas.x, canvas.y) || state.m_basePrice == 0) return {};
  // Rows 0..19 are asks, with row 19 the best (level 0); rows 20..39 are bids. Example: y 365
  // gives row 20, which is bid[0].
  const int row = canvas.y / hoga_layout::kRowHeight;
  // The price column reaches y 722, so y 720..722 gives row 40, which has no level.
  if (row > 39) return {};
  const HOGA& level = row >= 20 ? state.bid[row - 20] : state.ask[19 - row];
  // In double: the difference of two hostile prices leaves 32 bits.
  const double base = state.m_basePrice;
  // Example: price 10500 against base 10000 gives (10500 - 10000) x 100 / 10000 = 5.
  std::u16string text = FormatRate((static_cast<double>(level.price) - base) * 100.0 / base);
  text += u'％';
  return text;
}

std::u16string PriceTipTextAt(HogaPoint device, const HogaMapping& mapping, const HogaPaintState& state) {
  const std::optional<HogaPoint> canvas = mapping.ToCanvas(device);
  return canvas ? PriceTipText(*canvas, state) : std::u16string();
}

}  // namespace yul
