/*
 * Reads a day of per-minute book points from a 3015 message and turns plot geometry into pixels.
 * PlotRect gives the plot, GridOf the grid lines from its height, XOfTime and XOfHour the x
 * positions, and BarOf one bar per point against that grid. LiveMinutePoint makes the point that a
 * new book minute appends to a loaded day. Each result comes from the arguments alone; nothing is
 * kept between calls.
 */
#include "market/model/yul.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/text_number.h"
#include "session/packet.h"

namespace yul::ratio_pane {
namespace {

constexpr std::int32_t kMinStamp = 1000;
constexpr std::size_t kTimeFrom = 8;  // HHMMSS starts at the stamp's ninth character

std::u16string Ascii(const char* text, int n) {
  std::u16string out;
  for (int i = 0; i < n; ++i) out.push_back(static_cast<char16_t>(text[i]));
  return out;
}

}  // namespace

std::vector<YUL> LoadMinuteHistory(std::u16string_view data) {
  std::vector<YUL> points;
  for (std::u16string_view line : SplitLines(data)) {
    // The stamp is the text before the first "|": a line that starts with
    // one has an empty stamp and is dropped. A kept line has no leading
    // separator, so the protocol's field cut gives fields 1 and 2 as they
    // stand.
    const std::u16string_view stamp = line.substr(0, line.find(u'|'));
    if (ToInt32(stamp) <= kMinStamp) continue;
    const std::vector<std::u16string_view> fields = SplitFields(line);
    YUL point;
    point.stamp.assign(stamp);
    // Characters 9 on are HHMMSS, so a stamp ending in 093000 gives 93000. A stamp of at most
    // eight characters has no time part and gives 0.
    point.time = stamp.size() > kTimeFrom ? ToInt32(stamp.substr(kTimeFrom)) : 0;
    point.totalAsk = ToInt32(FieldAt(fields, 1));
    point.totalBid = ToInt32(FieldAt(fields, 2));
    points.push_back(std::move(point));
  }
  return points;
}

Rect PlotRect(int clientWidth, int clientHeight) {
  Rect plot{25, 5, clientWidth - 7, clientHeight - 10};
  plot.right = std::max(plot.right, plot.left);
  plot.bottom = std::max(plot.bottom, plot.top);
  return plot;
}

double PixelsPerSecond(const Rect& plot) { return (plot.Width() - 2) / static_cast<double>(kDaySeconds); }

Grid GridOf(const Rect& plot) {
  Grid g;
  const int h = plot.Height();
  g.steps = h < 60 ? 3 : static_cast<int>(h * 0.5 * 0.125);
  g.midY = plot.top + h / 2;
  g.unitHeight = h * 0.5 / g.steps;
  g.unit = static_cast<int>(g.unitHeight);
  g.lowerY = g.midY + (g.steps - 1) * g.unit;
  g.upperY = g.midY - (g.steps - 1) * g.unit;
  return g;
}

std::int64_t XOfTime(std::int32_t time, const Rect& plot) {
  // 090000 has zero minutes and seconds, so the difference keeps hours since 09:00, minutes and
  // seconds in their own digits: 103015 gives 13015, then 15 + 30 * 60 + 1 * 3600 = 5415 seconds.
  // A time before 09:00 gives a negative r and s, so x lands left of plot.left.
  const std::int64_t r = std::int64_t{time} - 90000;
  const std::int64_t s = r % 100 + (r % 10000 / 100) * 60 + (r / 10000) * 3600;
  return plot.left + std::int64_t{plot.Width()} * s / kDaySeconds;
}

int XOfHour(int k, const Rect& plot) {
  return static_cast<int>(plot.left + std::int64_t{plot.Width()} * 3600 * k / kDaySeconds);
}

Bar BarOf(const YUL& point, const Rect& plot, const Grid& grid) {
  Bar bar;
  bar.x = XOfTime(point.time, plot);
  // std::clamp needs its low bound at or below its high bound; max(limit, 0) keeps that true when
  // an outer line sits on the middle.
  const auto length = [&](double ratio, int limit) {
    // Clipped while still a real number: a one-sided book's ratio times the
    // unit can be far beyond any integer.
    return static_cast<int>(std::clamp(ratio * grid.unitHeight, 0.0, static_cast<double>(std::max(limit, 0))));
  };
  // Bid 100 and ask 300 with unitHeight 8 give ratio 3, a red bar 24 pixels up from midY. A bid of
  // 0 divides by 1, so the ratio is the ask total and the bar stops at upperY.
  if (point.totalBid < point.totalAsk) {
    const double bid = point.totalBid == 0 ? 1.0 : point.totalBid;
    bar.color = kUp;
    bar.top = grid.midY - length(point.totalAsk / bid, grid.midY - grid.upperY);
    bar.bottom = grid.midY;
  } else if (point.totalBid > point.totalAsk) {
    const double ask = point.totalAsk == 0 ? 1.0 : point.totalAsk;
    bar.color = kDown;
    bar.top = grid.midY;
    bar.bottom = grid.midY + length(point.totalBid / ask, grid.lowerY - grid.midY);
  } else {
    bar.color = kUp;
    bar.top = grid.midY - 1;
    bar.bottom = grid.midY;
  }
  return bar;
}

std::optional<YUL> LiveMinutePoint(const std::vector<YUL>& points, std::int32_t businessDate,
                                   std::u16string_view bookTime, std::int32_t totalBid, std::int32_t totalAsk) {
  if (points.empty()) return std::nullopt;
  // Integer division drops the seconds, so 103047 becomes 103000. When the last loaded point is
  // already at or past that minute, nothing is added.
  const std::int32_t minute = ToInt32(bookTime) / 100 * 100;
  if (points.back().time >= minute) return std::nullopt;
  char buf[40];
  const int n = std::snprintf(buf, sizeof buf, "%d%06d", businessDate, minute);
  YUL point;
  point.stamp = Ascii(buf, n);
  point.time = minute;
  point.totalBid = totalBid;
  point.totalAsk = totalAsk;
  return point;
}

}  // namespace yul::ratio_pane
