#pragma once
// The grid's vocabulary: a column's title names what its cells show, how
// they are aligned and coloured, and how the column sorts. One table in
// code; titles match whole and case-sensitively, any other title shows
// nothing and does not sort.

#include <cstdint>
#include <string_view>

namespace yul {

// What a cell shows (and the key it sorts by).
enum class GridField : std::uint8_t {
  kNone,          // any other title
  kCode,          // SHCODE
  kName,          // HNAME
  kNearBadge,     // badge 11 when near the capture price
  kAskBadge,      // badge 13 when the ask total outweighs the bid total
  kPrice,         // quote price, sign colour
  kCapture,       // capture price
  kAlarm1,        // shows the capture price too; no sort key
  kAlarm2,        // alarmPrice2; no sort key
  kMaterialDate,  // ED_YMD as YYYY.MM.DD
  kRate,          // quote rate with its sign, sign colour
  kChange,        // quote change without sign, sign colour
  kDayVolume,
  kTotalAsk,
  kTotalBid,
  kBuyStrength,  // buy volume against sell volume
  kMemo,
};

enum class GridAlign : std::uint8_t { kLeft, kRight, kCenter };

struct GridTitle {
  std::u16string_view title;
  GridField field = GridField::kNone;
  GridAlign align = GridAlign::kLeft;  // of the drawn text, whatever ALIGN says
  bool signColour = false;             // red above, blue below an unchanged quote
  bool sorts = false;                  // has a sort key
  bool tinted = false;                 // its header cell is tinted
  int badge = -1;                      // image of the badge list, or -1
};

// The entry of `title`; the "any other title" entry (field kNone) when the
// table has none.
const GridTitle& FindGridTitle(std::u16string_view title);

// Images of bitmap 340 that the grid draws.
inline constexpr int kBadgeNearCapture = 11;
inline constexpr int kBadgeAskHeavy = 13;

}  // namespace yul
