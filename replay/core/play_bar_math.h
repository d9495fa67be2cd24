#pragma once
// The replay control bar's arithmetic: times on the strip, slider positions
// and strip clicks to seek times, the clock text, the speed steps. The bar
// spans 08:00:00 to 16:00:00. No wx header here.

#include <cstdint>
#include <optional>
#include <string>

namespace yul::play_bar {

inline constexpr int kRange = 28800;  // seconds from 08:00:00 to 16:00:00
inline constexpr int kSliderPage = 300;

// "%02d%02d%02d" of hours, minutes and seconds; negative counts as 0.
std::string SecondsToHhmmss(std::int64_t seconds);
std::int64_t SecondsToHhmmssNumber(std::int64_t seconds);

// x of an HHMMSS time on a strip from `left` to `right`.
int TimeToX(std::int64_t hhmmss, int left, int right);

// The seek time (HHMMSS) of a slider released at `position` (0 ... kRange).
std::int64_t SliderSeekTime(int position);

// The seek time of a press at x on the strip [left, right); none outside.
std::optional<std::int64_t> StripSeekTime(int x, int left, int right);

// The clock text "HH:MM:SS" of a play clock in milliseconds.
std::string ClockText(std::int64_t clockMs);

// The slider position of a play clock. Before 08:00:00 the slider stands
// at its left end.
int SliderPosition(std::int64_t clockMs);

// FF doubles up to 128, RF halves down to 1.
inline int FasterSpeed(int speed) { return speed >= 128 ? 128 : speed * 2; }
inline int SlowerSpeed(int speed) { return speed <= 1 ? 1 : speed / 2; }

}  // namespace yul::play_bar
