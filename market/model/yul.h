#pragma once
// The per-minute summary point of an order book (YUL) and the arithmetic of
// the ratio pane that shows one bar per minute of the trading day
// (09:00:00 to 15:30:00): the day's points from a 3015 message, the grid
// steps, the x of a time and each point's bar. Plain values and functions,
// so the rules are tested without a window.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color_ref.h"
#include "platform/core/rect.h"

namespace yul {

struct YUL {
  std::u16string stamp;       // YYYYMMDDHHMMSS
  std::int32_t time = 0;      // HHMMSS: the stamp from its ninth character on
  std::int32_t totalBid = 0;  // the book's total bid quantity at that minute
  std::int32_t totalAsk = 0;  // the book's total ask quantity at that minute
  friend bool operator==(const YUL&, const YUL&) = default;
};

namespace ratio_pane {

inline constexpr int kDaySeconds = 23400;  // 09:00:00 to 15:30:00
inline constexpr ColorRef kUp = Rgb(231, 17, 14);
inline constexpr ColorRef kDown = Rgb(30, 40, 235);
inline constexpr ColorRef kGridLine = Rgb(216, 216, 216);

// The points of the DATA value of a 3015 message, in the order received.
// Lines STAMP|TOTASK|TOTBID cut at "\n", empty ones skipped; the stamp is
// the text before the first "|" (so a line that starts with "|" has an empty
// stamp). A line is kept when its stamp reads above 1000 (the reading
// saturates, so any 14-digit stamp passes); a missing field reads 0.
std::vector<YUL> LoadMinuteHistory(std::u16string_view data);

// The client area less 25 pixels at the left, 5 at the top, 7 at the right
// and 10 at the bottom; never narrower or lower than nothing.
Rect PlotRect(int clientWidth, int clientHeight);
// Width of one second of the day.
double PixelsPerSecond(const Rect& plot);

struct Grid {
  int steps = 3;          // n: the lines either side of the middle
  int midY = 75;
  double unitHeight = 0;  // one unit of ratio, before truncation
  int unit = 0;           // unitHeight truncated: the distance between lines
  int lowerY = 100;       // the last line below the middle
  int upperY = 50;        // the last line above it
};
// 3 steps below a plot height of 60, else height / 16.
Grid GridOf(const Rect& plot);

// The x of an HHMMSS time: plot left at 09:00:00, plot right at 15:30:00,
// earlier times left of the plot. In 64 bits: any 32-bit time has an x.
std::int64_t XOfTime(std::int32_t time, const Rect& plot);
// The x of hour line k (09:00 + k hours, k = 0..7).
int XOfHour(int k, const Rect& plot);

struct Bar {
  std::int64_t x = 0;  // one pixel wide: x to x + 1
  int top = 0;
  int bottom = 0;
  ColorRef color = kUp;
};
// Red up from the middle for more asks than bids (ask / bid units), blue
// down for more bids (bid / ask units), a zero total counting as 1, clipped
// at the outer grid lines; equal totals give the red row just above the
// middle. The length is clipped before it is truncated, so a one-sided book
// reaches the outer line instead of overflowing.
Bar BarOf(const YUL& point, const Rect& plot, const Grid& grid);

// The point the live minute adds: when the loaded day has a last point
// older than the minute of `bookTime` (HHMMSS, seconds dropped), a point of
// that minute stamped with the business date, with the totals. Nothing
// before a day is loaded.
std::optional<YUL> LiveMinutePoint(const std::vector<YUL>& points, std::int32_t businessDate,
                                   std::u16string_view bookTime, std::int32_t totalBid, std::int32_t totalAsk);

}  // namespace ratio_pane
}  // namespace yul
