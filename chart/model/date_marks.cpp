/*
 * Turns a pane's shown candles into separator lines and date labels for one period code. The loop
 * walks the candles oldest first, advancing x one slot per candle, and compares each candle with
 * its older neighbour held in prev. Separators sit at the slot centre; labels go through place,
 * which shares x and the last label's right edge with the loop.
 */
#include "chart/model/date_marks.h"

#include <cmath>

#include "platform/core/text_slice.h"
#include "session/protocol.h"

namespace yul {
namespace {

// Widening each char is enough, since std::to_string yields only ASCII digits and a minus sign.
std::u16string Decimal(long long v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

DateMarks ComputeDateMarks(const PaneView& view, std::u16string_view period, const MeasureText& measure) {
  DateMarks out;
  if (!view.HasCandles()) return out;
  const SeriesSnapshot& s = view.Snapshot();
  const PaneLayout& l = view.Layout();
  const bool labels = view.LabelHeight() > 10;
  const bool daily = period == period::kDay;
  const bool longer = period == period::kMonth || period == period::kWeek;
  const bool minutes = !period.empty() && period.front() == u'm';

  // The first candle older than the window, when held, gives the oldest shown candle a neighbour;
  // without it that candle gets no mark.
  const TICK* prev = s.ref ? &*s.ref : nullptr;
  double x = l.plot.left;
  int lastRight = l.plot.left;
  // Centres a label on trunc(x); one that would start on the last one's
  // right edge or before it is skipped, a new day's too (at 30-minute
  // candles a day is narrower than its label).
  auto place = [&](std::u16string text) {
    const int at = static_cast<int>(std::trunc(x));
    const int width = measure ? measure(text) : 0;
    const int left = at - width / 2;
    // Example: at 100 with width 20 gives left 90 and lastRight 110; a next label at 115 of width
    // 20 would start at 105 and is dropped.
    if (left <= lastRight) return;
    out.labels.push_back({std::move(text), {left, l.label.top, left + width, l.label.bottom}});
    lastRight = left + width;
  };
  for (std::int32_t i = s.windowEnd - 1; i >= s.windowStart; --i) {
    const TICK& cur = s.shown[static_cast<std::size_t>(i - s.windowStart)];
    const int xm = static_cast<int>(std::trunc(x + l.slotWidth / 2));
    if (prev != nullptr) {
      if (daily) {
        if (prev->date / 100 != cur.date / 100) {
          out.separators.push_back({xm, false});
          if (labels) {
            const std::u16string date = Decimal(cur.date);
            place(prev->date / 10000 != cur.date / 10000 ? Decimal(cur.date / 10000)
                                                          : std::u16string(Mid(date, 4, 2)));
          }
        }
      } else if (longer) {
        if (prev->date / 10000 != cur.date / 10000) out.separators.push_back({xm, false});
      } else if (minutes) {
        if (prev->time / 10000 != cur.time / 10000) {
          out.separators.push_back({xm, false});
          if (labels) {
            if (prev->date == cur.date) {
              place(Decimal(cur.time / 10000));
            } else {
              std::u16string md(Mid(Decimal(cur.date), 4, 4));
              if (md.size() > 2) Insert(md, 2, u"/");
              place(std::move(md));
            }
          }
        }
      } else if (prev->date / 100 != cur.date / 100) {
        // Other period codes get a dark separator at each change of date / 100 and no label.
        out.separators.push_back({xm, true});
      }
    }
    prev = &cur;
    x += l.slotWidth;
  }
  return out;
}

}  // namespace yul
