/*
 * Pure layout and time arithmetic for the replay control bar. LayoutFor places the parts, AxesFor
 * derives the ratio lines and labels from the strip, and SummaryBars maps summary points onto
 * those axes. Times move between HHMMSS numbers, seconds and pixels on one scale: x 0 is 08:00:00,
 * and kRange seconds span the strip's width.
 */
#include "replay/core/play_bar_math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "replay/core/play_engine.h"

namespace yul::play_bar {

Layout LayoutFor(int width, int height) {
  // span keeps each far edge at or beyond the near one, so tiny clients give zero-width
  // rectangles, not inverted ones.
  const auto span = [](int from, int to) { return std::max(from, to); };
  Layout l;
  l.frame = {145, 25, span(145, width - 3), span(25, height - 5)};
  l.strip = {160, 35, span(160, width - 13), span(35, height - 15)};
  l.slider = {150, 5, span(150, width - 3), 25};
  l.vLine = {l.strip.left, l.strip.top, l.strip.left + 1, l.strip.bottom};
  l.hLine = {l.strip.left, l.strip.top, l.strip.right, l.strip.top + 1};
  // Two pixels are left for the strip's edges. For example, a strip 2882 wide gives 2880 / 28800 =
  // 0.1 pixel per second.
  l.pixelsPerSecond = static_cast<double>(l.strip.Width() - 2) / kRange;
  return l;
}

Axes AxesFor(const Rect& strip) {
  Axes a;
  a.midY = strip.top + strip.Height() / 2;
  // A strip 80 high gives midY = top + 40, unit 10 and lines from midY + 30 up to midY - 30.
  a.unit = strip.Height() * 0.5 * 0.25;
  const int u = static_cast<int>(a.unit);
  for (int k = -3; k <= 3; ++k) a.lineY[static_cast<std::size_t>(k + 3)] = a.midY - k * u;
  a.bottomY = a.midY + 3 * u;
  a.topY = a.midY - 3 * u;
  const int labelRight = strip.left - 3;
  a.labels[0] = {{0, a.bottomY - 6, labelRight, a.bottomY + 6}, 3};
  for (std::size_t i = 1; i < 3; ++i) {
    const int k = i == 1 ? 0 : 3;
    // With u 10, the k 0 box starts at midY - 4 and the k 3 box at midY - 34.
    const int top = a.midY + 6 - (k + 1) * u;
    a.labels[i] = {{0, top, labelRight, top + 12}, k};
  }
  for (int h = 9; h <= 16; ++h) {
    // Hour h is h * 10000 in HHMMSS. For example, 9 lies 3600 s past 08:00:00, an eighth of the
    // way across.
    const int x = TimeToX(h * 10000, strip.left, strip.right);
    // The label's box is as wide as two digits need, centred on the line.
    a.hours[static_cast<std::size_t>(h - 9)] = {x, {x - 10, strip.bottom - 10, x + 10, strip.bottom + 4}, h};
  }
  return a;
}

std::vector<Bar> SummaryBars(const std::deque<YUL>& summary, const Rect& strip, const Axes& axes,
                             double pixelsPerSecond) {
  std::vector<Bar> bars;
  // cursor advances by pixelsPerSecond per drawn point and is truncated each step. It sets only
  // each bar's right edge; the left edge comes from the point's time.
  double cursor = strip.left + 1;
  // A height in pixels of `ratio` steps, clipped to [0, limit] before it
  // becomes an int (a ratio of hostile totals may be huge or negative).
  const auto height = [&](double ratio, int limit) {
    const double h = std::trunc(axes.unit * ratio);
    return h >= limit ? limit : h <= 0 ? 0 : static_cast<int>(h);
  };
  for (const YUL& p : summary) {
    if (p.time < 83000 || p.time > 155900) continue;
    const int left = TimeToX(p.time, strip.left, strip.right);
    int right = static_cast<int>(cursor + pixelsPerSecond);
    // A bar is at least one pixel wide even when cursor trails the point's x.
    if (right <= left) right = left + 1;
    cursor = std::trunc(cursor + pixelsPerSecond);
    const std::int64_t ask = p.totalAsk;
    const std::int64_t bid = p.totalBid;
    Bar bar;
    if (bid < ask) {
      // The heavier side sets the direction. For example, ask 300 and bid 100 give ratio 3, so the
      // bar rises 3 * unit from midY, clipped at topY.
      const int h = height(static_cast<double>(ask) / static_cast<double>(bid == 0 ? 1 : bid), axes.midY - axes.topY);
      bar = {{left, axes.midY - h, right, axes.midY}, kAskHeavy};
    } else if (bid > ask) {
      const int h = height(static_cast<double>(bid) / static_cast<double>(ask == 0 ? 1 : ask), axes.bottomY - axes.midY);
      bar = {{left, axes.midY, right, axes.midY + h}, kBidHeavy};
    } else {
      // Equal totals draw a 1-pixel line just above the middle.
      bar = {{left, axes.midY - 1, right, axes.midY}, kAskHeavy};
    }
    // A zero height leaves an empty rectangle, which is skipped.
    if (!bar.rect.IsEmpty()) bars.push_back(bar);
  }
  return bars;
}

std::string SecondsToHhmmss(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  // Hours are not wrapped at 24, so the text can run past six digits.
  std::snprintf(text, sizeof text, "%02lld%02lld%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
  return text;
}

std::int64_t SecondsToHhmmssNumber(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // For example, 30600 s gives 8 * 10000 + 30 * 100 + 0 = 83000.
  return seconds / 3600 * 10000 + seconds % 3600 / 60 * 100 + seconds % 60;
}

int TimeToX(std::int64_t hhmmss, int left, int right) {
  const std::int64_t d = hhmmss - 80000;
  const std::int64_t m = (d % 10000) / 100;
  std::int64_t seconds = (d / 10000) * 3600 + m * 60 + d % 100;
  if (m > 60) seconds -= 2400;
  // For example, 09:00:00 gives d 10000, m 0 and 3600 s, so x = left + 3600 * (right - left) /
  // 28800.
  return static_cast<int>(left + seconds * (right - left) / kRange);
}

std::int64_t SliderSeekTime(int position) {
  // Adding kRange, itself eight hours in seconds, turns a slider offset into a time of day:
  // position 0 gives 80000, and 3600 gives 90000.
  return SecondsToHhmmssNumber(static_cast<std::int64_t>(std::clamp(position, 0, kRange)) + kRange);
}

std::optional<std::int64_t> StripSeekTime(const Rect& strip, int x, int y) {
  if (!strip.Contains(x, y)) return std::nullopt;
  // For example, a strip 200 wide clicked 50 in gives 28800 + 50 * 28800 / 200 = 36000 s, which is
  // 100000.
  const std::int64_t seconds = kRange + static_cast<std::int64_t>(x - strip.left) * kRange / strip.Width();
  return SecondsToHhmmssNumber(seconds);
}

std::string ClockText(std::int64_t clockMs) {
  const std::string s = SecondsToHhmmss(clockMs / 1000);  // at least six digits
  // For example, "093015" becomes "09:30:15". Longer hour counts keep every digit ahead of the
  // last four.
  const std::size_t hours = s.size() - 4;
  return s.substr(0, hours) + ":" + s.substr(hours, 2) + ":" + s.substr(hours + 2);
}

int SliderPosition(std::int64_t clockMs) {
  // The round trip through HHMMSS drops the milliseconds. For example, 32,400,000 ms gives 90000,
  // then 10000, which is 3600 s.
  const std::int64_t t = SecondsToHhmmssNumber(clockMs / 1000);
  // The digits of t - 80000 read as a time; a negative difference reads 0.
  const std::int64_t seconds = HhmmssToMs(t - 80000) / 1000;
  return static_cast<int>(std::clamp<std::int64_t>(seconds, 0, kRange));
}

std::optional<ClockShow> ClockTimer(bool playing, std::int64_t clockMs) {
  if (!playing || clockMs == 0) return std::nullopt;
  return ClockShow{ClockText(clockMs), SliderPosition(clockMs)};
}

std::string SpeedText(int speed) {
  char text[16];
  std::snprintf(text, sizeof text, "x%d", speed);
  return text;
}

}  // namespace yul::play_bar
