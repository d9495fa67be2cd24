/*
 * Pure functions behind the order-book picture: bar rectangles sized from quantities, the colours
 * of price, change and day-price cells, the information panel's labels and fills, the footer's
 * time text, and the canvas rectangles that a change set dirties. Painters call them with values
 * from their HogaPaintState copy. ChangedRects turns the HogaChanges the UI thread took into
 * rectangles to refresh.
 */
#include "market/model/hoga_layout.h"

#include "market/model/hoga_paint_state.h"
#include "platform/core/text_slice.h"
#include "session/number_format.h"

namespace yul::hoga_layout {
namespace {

constexpr ColorRef kRed = Rgb(231, 17, 14);
constexpr ColorRef kBlue = Rgb(30, 40, 235);
constexpr ColorRef kText = Rgb(50, 50, 50);
constexpr ColorRef kTimeGrey = Rgb(128, 128, 128);
constexpr ColorRef kEvenRow = Rgb(248, 248, 248);
constexpr ColorRef kWhite = Rgb(255, 255, 255);

constexpr std::u16string_view kLabels[10] = {u"시가", u"고가", u"저가", u"기준가", u"상한가",
                                             u"하한가", u"",    u"PER",  u"PBR",  u"ROE"};

}  // namespace

int BarLength(std::int32_t qty, std::int32_t max, int full) {
  if (qty <= 0) return 0;
  if (qty >= max) return full;
  // The product is formed in 64 bits because qty times full can pass the int32 range. Example: qty
  // 500, max 1000, full 238 gives 500 x 238 / 1000 = 119.
  return static_cast<int>(std::int64_t{qty} * full / max);
}

Rect AskBarRect(int index, std::int32_t askQty, std::int32_t max) {
  const int length = BarLength(askQty, max, kAskBarFull);
  if (length <= 0) return {};
  const int y = AskRowTop(index);
  // The right edge stays at 239 and the bar grows left, inset one unit at the top and the bottom
  // of its 18-unit row. Example: level 0 with length 119 has AskRowTop 18 x 19 + 1 = 343, so the
  // bar is (120, 344, 239, 360).
  return {239 - length, y + 1, 239, y + 17};
}

Rect BidBarRect(int index, std::int32_t bidQty, std::int32_t max) {
  const int length = BarLength(bidQty, max, kBidBarFull);
  if (length <= 0) return {};
  const int y = BidRowTop(index);
  return {342, y + 1, 342 + length, y + 17};
}

PriceLook PriceLookOf(std::int32_t price, std::int32_t high, std::int32_t low, std::int32_t basePrice) {
  // The high is tested first, so a day where high equals low fills the cell red.
  if (price == high) return {kRed, kWhite};
  if (price == low) return {kBlue, kWhite};
  if (price > basePrice) return {kNoColor, Rgb(207, 0, 0)};
  if (price < basePrice) return {kNoColor, Rgb(0, 0, 184)};
  return {kNoColor, kText};
}

CellText ThirdColumnOf(const HOGA& level, std::u16string_view today) {
  if (level.change != 0) return {FormatComma(level.change, true), ChangeColor(level.change)};
  return {level.GetTimeText(today), kTimeGrey};
}

// Zero gives blue, but ThirdColumnOf calls this only for a nonzero change.
ColorRef ChangeColor(std::int32_t change) { return change > 0 ? kRed : kBlue; }

ColorRef DayPriceColor(std::int32_t value, std::int32_t kprc) {
  if (value > kprc) return kRed;
  if (value < kprc) return kBlue;
  return kText;
}

bool MasterShows(const HogaPaintState& state) { return state.hasMaster && state.masterCode == state.m_code; }

// Row 16 lands on the empty label at index 6. Rows outside 10..19 get an empty view instead of
// reading past the table.
std::u16string_view InfoLabel(int row) { return row >= 10 && row <= 19 ? kLabels[row - 10] : std::u16string_view{}; }

ColorRef InfoRowFill(int row) { return row % 2 == 0 ? kEvenRow : kWhite; }

std::u16string FooterTimeText(const HogaTime& time) {
  const std::u16string_view t = time.Kept();
  std::u16string out;
  out.reserve(8);
  out += Mid(t, 0, 2);
  out += u':';
  out += Mid(t, 2, 2);
  out += u':';
  out += Mid(t, 4, 2);
  return out;
}

// Forty row rectangles plus the footer, the day prices and the master values make at most 43,
// which fits in 44. Everything or Grid writes only the whole canvas.
int ChangedRects(const HogaChanges& changes, std::array<Rect, 44>& out) {
  if (changes.IsEverything() || changes.Grid()) {
    out[0] = kCanvas;
    return 1;
  }
  int n = 0;
  // For each level the bid row is written before the ask row; n only counts the rows that are set.
  for (int i = 0; i < kLevels; ++i) {
    if (changes.BidRow(i)) out[n++] = BidRowRect(i);
    if (changes.AskRow(i)) out[n++] = AskRowRect(i);
  }
  if (changes.Footer()) out[n++] = kFooterRect;
  if (changes.DayPrices()) out[n++] = kDayPricesRect;
  if (changes.MasterValues()) out[n++] = kMasterValuesRect;
  return n;
}

}  // namespace yul::hoga_layout
