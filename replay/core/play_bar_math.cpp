#include "replay/core/play_bar_math.h"

#include <algorithm>
#include <cstdio>

#include "replay/core/play_engine.h"

namespace yul::play_bar {

std::string SecondsToHhmmss(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld%02lld%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
  return text;
}

std::int64_t SecondsToHhmmssNumber(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  return seconds / 3600 * 10000 + seconds % 3600 / 60 * 100 + seconds % 60;
}

int TimeToX(std::int64_t hhmmss, int left, int right) {
  const std::int64_t d = hhmmss - 80000;
  const std::int64_t m = (d % 10000) / 100;
  std::int64_t seconds = (d / 10000) * 3600 + m * 60 + d % 100;
  if (m > 60) seconds -= 2400;
  return static_cast<int>(left + seconds * (right - left) / kRange);
}

std::int64_t SliderSeekTime(int position) {
  return SecondsToHhmmssNumber(static_cast<std::int64_t>(std::clamp(position, 0, kRange)) + kRange);
}

std::optional<std::int64_t> StripSeekTime(int x, int left, int right) {
  if (x < left || x >= right) return std::nullopt;
  const std::int64_t seconds =
      kRange + static_cast<std::int64_t>(x - left) * kRange / (right - left);
  return SecondsToHhmmssNumber(seconds);
}

std::string ClockText(std::int64_t clockMs) {
  const std::string s = SecondsToHhmmss(clockMs / 1000);  // at least six digits
  const std::size_t hours = s.size() - 4;
  return s.substr(0, hours) + ":" + s.substr(hours, 2) + ":" + s.substr(hours + 2);
}

int SliderPosition(std::int64_t clockMs) {
  const std::int64_t t = SecondsToHhmmssNumber(clockMs / 1000);
  // The digits of t - 80000 read as a time; a negative difference reads 0.
  const std::int64_t seconds = HhmmssToMs(t - 80000) / 1000;
  return static_cast<int>(std::clamp<std::int64_t>(seconds, 0, kRange));
}

}  // namespace yul::play_bar
