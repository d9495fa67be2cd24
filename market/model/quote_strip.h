#pragma once
// The texts and colours of the top bar's quote strip, from one consistent
// copy of the order-book view's quote.

#include <cstdint>
#include <string>

namespace yul {

// The five numbers the strip reads, copied together.
struct QuoteSnapshot {
  std::int32_t sign = 3;
  std::int32_t change = 0;
  double rate = 0.0;
  std::int32_t price = 0;
  std::int32_t dayVolume = 0;
};

struct StripColour {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const StripColour&) const = default;
};

struct QuoteStripTexts {
  std::u16string price;
  std::u16string change;   // sign mark, then the amount
  std::u16string rate;     // "+1.50%", "-2.25%", "0.00%"
  std::u16string volume;
  std::u16string ratio;    // "25.00％"; empty when the previous volume is unknown
  // Price, change and rate; not coloured leaves the context's colour (black).
  bool signColoured = false;
  StripColour signColour;
};

inline constexpr StripColour kStripVolumeColour{50, 50, 50};
inline constexpr StripColour kStripRatioColour{128, 128, 128};
// The strip's band starts at this x of the bar.
inline constexpr int kStripLeft = 263;

QuoteStripTexts MakeQuoteStripTexts(const QuoteSnapshot& quote, std::int32_t previousVolume);

}  // namespace yul
