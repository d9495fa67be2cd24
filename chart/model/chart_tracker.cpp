/*
 * Follows the pointer over the chart window's price and volume tracks and updates an overlay of
 * crosshair lines, date and value tips, a candle tooltip and a zoom zone. Press starts a drag
 * inside either track. Tick, called with each cursor sample, either stretches the zone or ends the
 * drag with a ZoomRequest from the press x to the current x; Release ends it too. Outside a drag,
 * a moved pointer updates the crosshair and tips, and a pointer at rest since the last sample gets
 * the candle tooltip. last_ holds the previous sample's point, or none when that sample was
 * outside.
 */
#include "chart/model/chart_tracker.h"

#include "chart/model/chart_tips.h"
#include "session/number_format.h"

namespace yul {
namespace {

Point Minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

Rect At(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

}  // namespace

ChartTracker::ChartTracker() {
  // Starting rects matter because the date tip keeps its width and height from here when it moves.
  overlay_.date.rect = kDateTipStart;
  overlay_.value.rect = kValueTipStart;
  overlay_.ohlc.rect = kOhlcTipStart;
}

bool ChartTracker::Press(Point p, const TrackFrame& f) {
  if (!f.candleTrack.Contains(p) && !f.volumeTrack.Contains(p)) return false;
  dragging_ = true;
  press_ = p;
  // A 2-pixel zone at the press, spanning from the candle track's top to the volume track's
  // bottom.
  overlay_.zone = {p.x, f.candleTrack.top, p.x + 2, f.volumeTrack.bottom};
  overlay_.zoneShown = true;
  return true;
}

std::optional<ZoomRequest> ChartTracker::Release(Point p) {
  // A release without a press inside a track yields no zoom.
  if (!dragging_) return std::nullopt;
  dragging_ = false;
  return EndDrag(p.x);
}

ZoomRequest ChartTracker::EndDrag(int x) {
  overlay_.zoneShown = false;
  return {press_.x, x};
}

void ChartTracker::HideLines() {
  overlay_.vline.shown = false;
  overlay_.hline.shown = false;
}

void ChartTracker::FollowLines(Point p) {
  overlay_.vline = {true, p.x};
  overlay_.hline = {true, p.y};
}

bool ChartTracker::Idle() const {
  const ChartOverlay& o = overlay_;
  return !dragging_ && !o.vline.shown && !o.hline.shown && o.date.text.empty() && o.value.text.empty() &&
         o.ohlc.text.empty() && !o.zoneShown;
}

std::optional<ZoomRequest> ChartTracker::Tick(const CursorSample& sample, const TrackFrame& f) {
  // Without an active sample or both panes, nothing changes, not even last_.
  if (!sample.active || f.price == nullptr || f.volume == nullptr) return std::nullopt;
  const std::optional<Point> cur = sample.inside ? std::optional<Point>(sample.p) : std::nullopt;
  const Point p = sample.p;

  if (dragging_) {
    std::optional<ZoomRequest> zoom;
    if (cur && f.candleTrack.Contains(p)) {
      // Dragging left, the zone starts one pixel past the pointer: a press at 100 and pointer at
      // 60 give 61 to 100.
      overlay_.zone = press_.x < p.x ? Rect{press_.x, f.candleTrack.top, p.x, f.volumeTrack.bottom}
                                     : Rect{p.x + 1, f.candleTrack.top, press_.x, f.volumeTrack.bottom};
      overlay_.zone = overlay_.zone.Clamped();
      overlay_.zoneShown = true;
      HideLines();
    } else {
      // Leaving the candle track or the window ends the drag at the sample's x, even outside.
      dragging_ = false;
      zoom = EndDrag(p.x);
    }
    last_ = cur;
    return zoom;
  }

  const PaneView& price = *f.price;
  // True also when this and the last sample were both outside.
  if (cur == last_) {
    // At rest: the tooltip once the pointer lies within the candle's range.
    const TICK* k = cur ? price.GetCandleAtCursor(Minus(*cur, f.priceOrigin)) : nullptr;
    const double v = cur ? price.ValueAtCursor(Minus(*cur, f.priceOrigin)) : 0;
    // The range is widened by 0.001 percent on each side; a low of 10000 admits values above
    // 9999.9.
    if (k != nullptr && k->low - k->low * 0.00001 < v && v < k->high + k->high * 0.00001) {
      overlay_.ohlc.text = CandleTipText(*k, f.period);
      // The 150-wide box flips to the pointer's left when it, plus its 5-pixel gap, would pass the
      // client width.
      const int x = p.x + 155 > f.clientWidth ? p.x - 155 : p.x + 5;
      overlay_.ohlc.rect = At(x, p.y + 5, 150, 90);
    } else {
      overlay_.ohlc.text.clear();
    }
  } else {
    const TICK* k = cur ? price.GetCandleAtCursor(Minus(*cur, f.priceOrigin)) : nullptr;
    if (k == nullptr) {
      overlay_.date.text.clear();
      overlay_.value.text.clear();
      HideLines();
    } else if (const std::int32_t v = price.ValueAtCursor(Minus(*cur, f.priceOrigin)); v > 0) {
      FollowLines(p);
      const Rect& d = overlay_.date.rect;
      overlay_.date.rect = At(p.x - 30, f.candleTrack.bottom - 18, d.Width(), d.Height());
      overlay_.date.text = DateTipText(*k, f.period);
      overlay_.value.rect = At(f.candleTrack.right + 2, p.y - 7, 55, 15);
      overlay_.value.text = FormatComma(v, true);
    } else if (const std::int32_t w = f.volume->ValueAtCursor(Minus(*cur, f.volumeOrigin)); w > 0) {
      FollowLines(p);
      overlay_.value.rect = At(f.candleTrack.right + 2, p.y - 7, 55, 15);
      overlay_.value.text = FormatComma(w, true);
    } else {
      overlay_.date.text.clear();
      overlay_.value.text.clear();
      HideLines();
    }
    // Any movement hides the tooltip, so it shows only after the pointer rests for one sample.
    overlay_.ohlc.text.clear();
  }
  last_ = cur;
  return std::nullopt;
}

}  // namespace yul
