/*
 * Centres the frame, content plus a rim on each side, in the usable area, shrinking it where the
 * area is too small.
 */
#include "controls/frame_placement.h"

namespace yul {

Rect PlaceFrame(const Rect& workArea, const Rect& desktop, int contentWidth, int contentHeight, int rimX, int rimY) {
  // A work area of 1920 by 560 is under 600 high, so the whole desktop is used instead.
  const Rect area = workArea.Height() < 600 || workArea.Width() < 600 ? desktop : workArea;
  const int wantedWidth = contentWidth + 2 * rimX;
  const int wantedHeight = contentHeight + 2 * rimY;
  int x = 0, y = 0, width = 0, height = 0;
  if (area.Width() < wantedWidth) {
    x = area.left;
    width = area.Width();
  } else {
    x = area.left + (area.Width() - wantedWidth) / 2;
    width = wantedWidth;
  }
  if (area.Height() < wantedHeight) {
    y = area.top;
    // An area 700 high with 800 wanted gives height 650 from the area's top.
    height = area.Height() - 50;
  } else {
    y = area.top + (area.Height() - wantedHeight) / 2;
    height = wantedHeight;
  }
  return RectXYWH(x, y, width, height);
}

}  // namespace yul
