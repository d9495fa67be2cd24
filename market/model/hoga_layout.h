#pragma once
// Where and how the order-book picture draws, on its design canvas of
// 580 x 756 units: 20 ask rows above 20 bid rows around the price column,
// the information panel right of the best asks, the footer. Plain functions
// of plain values, so the rules are tested without a window. Rectangles are
// left/top inclusive, right/bottom exclusive.

#include <array>
#include <cstdint>
#include <string>

#include "market/model/hoga.h"
#include "market/model/hoga_changes.h"
#include "platform/core/color_ref.h"
#include "platform/core/rect.h"

namespace yul {

struct HogaPaintState;

namespace hoga_layout {

inline constexpr int kCanvasWidth = 580;
inline constexpr int kCanvasHeight = 756;
inline constexpr int kRowHeight = 18;
inline constexpr int kColWidth = 120;
inline constexpr int kLevels = 20;
inline constexpr Rect kCanvas{0, 0, kCanvasWidth, kCanvasHeight};
inline constexpr Rect kPriceRect{240, 0, 340, 723};  // the price tooltip's column
inline constexpr Rect kMemoRect{341, 0, 580, 180};
inline constexpr Rect kTickListRect{0, 362, 240, 542};
inline constexpr Rect kFooterRect{0, 724, 580, 756};
inline constexpr Rect kInfoRect{341, 180, 580, 360};        // rows 10..19
inline constexpr Rect kDayPricesRect{341, 180, 471, 234};   // rows 10..12
inline constexpr Rect kMasterValuesRect{341, 234, 471, 360};  // rows 13..19
inline constexpr int kAskBarFull = 238;
inline constexpr int kBidBarFull = 237;

// Ask level i (0 the best) sits in row 19 - i, bid level i in row 20 + i;
// the best ten of each side sit one unit lower.
constexpr int AskRowTop(int index) { return kRowHeight * (19 - index) + (index < 10 ? 1 : 0); }
constexpr int BidRowTop(int index) { return kRowHeight * (20 + index) + 2 + (index > 9 ? 1 : 0); }
// Everything an ask row paints (x 0..340) and a bid row (x 240..580).
constexpr Rect AskRowRect(int index) { return {0, AskRowTop(index), 340, AskRowTop(index) + kRowHeight}; }
constexpr Rect BidRowRect(int index) { return {240, BidRowTop(index), 580, BidRowTop(index) + kRowHeight}; }

// A bar's length for `qty` against the bar scale `max`: nothing for a
// quantity of 0 or less, the full length for one at or above the scale (a
// scale of 0 included), else qty x full / max truncated, in 64 bits.
int BarLength(std::int32_t qty, std::int32_t max, int full);
// The bar of ask level i grows left from x 239, the bid bar right from 342;
// empty when there is none.
Rect AskBarRect(int index, std::int32_t askQty, std::int32_t max);
Rect BidBarRect(int index, std::int32_t bidQty, std::int32_t max);

// The price cell of a level: the day high (which wins over the low) and
// the day low fill the cell and write white; other prices are red above
// the base price, blue below it, grey at it.
struct PriceLook {
  ColorRef cellFill = kNoColor;  // kNoColor: the row's own price-cell colour
  ColorRef text = 0;
};
PriceLook PriceLookOf(std::int32_t price, std::int32_t high, std::int32_t low, std::int32_t basePrice);

// The third column of a level whose `level` the painter has set: its
// change's magnitude in red (rising) or blue, else its time text in grey.
struct CellText {
  std::u16string text;
  ColorRef color = 0;
};
CellText ThirdColumnOf(const HOGA& level, std::u16string_view today);

// Red for a positive change, blue for a negative one.
ColorRef ChangeColor(std::int32_t change);
// A day price against the master's base price.
ColorRef DayPriceColor(std::int32_t value, std::int32_t kprc);

// The master cells and the day prices show only for the master of the
// book's own code ("SHCODE" equal to the code, exactly).
bool MasterShows(const HogaPaintState& state);

// The information panel's label of rows 10..19 ("" for row 16).
std::u16string_view InfoLabel(int row);
// Rows 10..19 of the panel alternate RGB(248, 248, 248) and white.
ColorRef InfoRowFill(int row);

// The footer's book time: HH:MM:SS of the first six characters.
std::u16string FooterTimeText(const HogaTime& time);

// The canvas rectangles a change set names (everything: the whole canvas);
// returns how many were written.
int ChangedRects(const HogaChanges& changes, std::array<Rect, 44>& out);

}  // namespace hoga_layout
}  // namespace yul
