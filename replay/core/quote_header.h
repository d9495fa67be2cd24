#pragma once
// The replay player's quote header, between the search boxes and the
// charts: the tick's price in the large font, then in the small font the
// sign glyph with the change, the rate with "%", the day's volume, and, when
// the master gives the previous day's volume, the day's volume against it
// with "％". Texts and colours only; the window measures and draws them. No
// toolkit here.

#include <cstdint>
#include <string>

#include "platform/core/color_ref.h"
#include "session/cpkt.h"

namespace yul {

struct QuoteHeaderTexts {
  static constexpr ColorRef kUp = Rgb(231, 17, 14);
  static constexpr ColorRef kFlat = Rgb(50, 50, 50);
  static constexpr ColorRef kDown = Rgb(30, 40, 235);
  static constexpr ColorRef kRatio = Rgb(128, 128, 128);

  ColorRef color = kUp;  // of the price, the change and the rate
  std::u16string price;
  std::u16string change;  // the glyph, then the change
  std::u16string rate;
  std::u16string volume;  // in kFlat
  std::u16string ratio;   // in kRatio; empty without a previous volume
};

// `previousVolume`: the master's "JNILVOL".
QuoteHeaderTexts QuoteHeaderOf(const CPKT& quote, std::int32_t previousVolume);

}  // namespace yul
