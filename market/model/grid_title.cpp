/*
 * Holds the fixed table of sixteen known column titles and looks a title up in it by exact
 * comparison, falling back to a default entry.
 */
#include "market/model/grid_title.h"

#include <array>

namespace yul {
namespace {

using F = GridField;
using A = GridAlign;

// title, field, align, sign colour, sorts, tinted, badge
constexpr std::array<GridTitle, 16> kTitles{{
    {u"종목코드", F::kCode, A::kLeft, false, true, false, -1},
    {u"종목명", F::kName, A::kLeft, false, true, false, -1},
    {u"임박", F::kNearBadge, A::kLeft, false, true, false, kBadgeNearCapture},
    {u"뮤켄", F::kAskBadge, A::kLeft, false, true, false, kBadgeAskHeavy},
    {u"현재가", F::kPrice, A::kRight, true, true, false, -1},
    {u"포착가", F::kCapture, A::kRight, false, true, true, -1},
    {u"알람가1", F::kAlarm1, A::kRight, false, false, true, -1},
    {u"알람가2", F::kAlarm2, A::kRight, false, false, true, -1},
    {u"재료일자", F::kMaterialDate, A::kCenter, false, true, false, -1},
    {u"등락률", F::kRate, A::kRight, true, true, false, -1},
    {u"대비", F::kChange, A::kRight, true, true, false, -1},
    {u"거래량", F::kDayVolume, A::kRight, false, true, false, -1},
    {u"매도잔량", F::kTotalAsk, A::kRight, false, true, false, -1},
    {u"매수잔량", F::kTotalBid, A::kRight, false, true, false, -1},
    {u"매수강도", F::kBuyStrength, A::kRight, false, true, false, -1},
    {u"메모", F::kMemo, A::kLeft, false, true, false, -1},
}};

// The default entry has field kNone, left alignment, and no sort, tint or badge. It is static, so
// the returned reference stays valid.
constexpr GridTitle kOther{};

}  // namespace

const GridTitle& FindGridTitle(std::u16string_view title) {
  // A linear scan over the table; the first entry whose whole title equals the argument is
  // returned.
  for (const GridTitle& t : kTitles) {
    if (t.title == title) return t;
  }
  return kOther;
}

}  // namespace yul
