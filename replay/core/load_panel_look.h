#pragma once
// What the download's progress panel (300 x 60) shows for a (total, done)
// pair: the grey panel inside a 2-pixel rim, and while blocks are read the
// download text (the short one for an odd block, the long one for an even
// block, so the first shows the long one) with the blue bar grown to done of
// total; once reading has finished (total -1) the analysing text with the
// bar full; otherwise the grey panel alone. No toolkit here.

#include <cstdint>
#include <string>

#include "platform/core/color_ref.h"
#include "platform/core/rect.h"

namespace yul {

struct LoadPanelLook {
  static constexpr ColorRef kRim = Rgb(58, 58, 58);  // the player's background around the panel
  static constexpr ColorRef kPanel = Rgb(216, 216, 216);
  static constexpr ColorRef kBar = Rgb(30, 40, 235);

  Rect panel;     // the client less 2 pixels on each side
  Rect textBox;   // the panel moved 10 right and 10 down, 20 pixels high
  Rect barBox;    // 10 in from the left, right and bottom, 30 from the top
  std::u16string text;  // "" for none
  Rect bar;             // empty for none
};

LoadPanelLook LoadPanelLookOf(int width, int height, std::int32_t total, std::int32_t done);

inline constexpr std::u16string_view kDownloadingShort = u"DATA 다운로드중";
inline constexpr std::u16string_view kDownloadingLong = u"DATA 다운로드중..........";
inline constexpr std::u16string_view kAnalysing = u"DATA 분석중...........";

}  // namespace yul
