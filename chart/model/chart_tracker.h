#pragma once
// The chart window's mouse tracking as a state machine, fed every tracking
// tick with a sample of the pointer: the crosshair lines, the date and
// value tips, the candle tooltip when the pointer rests on a candle, and the
// drag selection that ends in a zoom. It says where the overlay windows go;
// the window moves them.

#include <optional>
#include <string>
#include <string_view>

#include "chart/model/pane_view.h"

namespace yul {

struct CursorSample {
  bool active = false;  // the frame holding the chart is the foreground window
  bool inside = false;  // the pointer is over a pane or a window over them
  Point p;         // its last position, in chart-window coordinates
};

struct OverlayLine {
  bool shown = false;
  int pos = 0;  // x of the vertical line, y of the horizontal one
};

struct OverlayTip {
  std::u16string text;  // empty: hidden
  Rect rect;
};

struct ChartOverlay {
  OverlayLine vline;
  OverlayLine hline;
  OverlayTip date;
  OverlayTip value;
  OverlayTip ohlc;  // raised above its siblings whenever it is placed
  bool zoneShown = false;
  Rect zone;
};

// Where the panes are in the chart window, and what they show.
struct TrackFrame {
  const PaneView* price = nullptr;
  Point priceOrigin;
  const PaneView* volume = nullptr;
  Point volumeOrigin;
  Rect candleTrack;
  Rect volumeTrack;
  int clientWidth = 0;
  std::u16string_view period;
};

// A finished drag: the window zooms from the press to the release x.
struct ZoomRequest {
  int pressX = 0;
  int releaseX = 0;
};

class ChartTracker {
 public:
  static constexpr Rect kDateTipStart{2, -15, 67, 0};
  static constexpr Rect kValueTipStart{2, -15, 77, 0};
  static constexpr Rect kOhlcTipStart{0, 0, 200, 225};

  ChartTracker();

  // A left-button press at p on a pane or a crosshair line: a drag starts
  // when p lies in either track rectangle.
  bool Press(Point p, const TrackFrame& frame);
  // A left-button release: the zoom of a drag in progress.
  std::optional<ZoomRequest> Release(Point p);
  // One tracking tick; nothing at all while the frame is not in front.
  std::optional<ZoomRequest> Tick(const CursorSample& sample, const TrackFrame& frame);

  const ChartOverlay& Overlay() const { return overlay_; }
  bool Dragging() const { return dragging_; }
  // No drag, no line, no tip: a tick could only change something once the
  // pointer comes back over the panes.
  bool Idle() const;
  Point PressPoint() const { return press_; }

 private:
  ZoomRequest EndDrag(int x);
  void HideLines();
  void FollowLines(Point p);

  ChartOverlay overlay_;
  std::optional<Point> last_ = Point{-1, -1};
  Point press_;
  bool dragging_ = false;
};

}  // namespace yul
