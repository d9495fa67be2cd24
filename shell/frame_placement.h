#pragma once
// Where the main frame opens. No toolkit here.

#include "controls/control_rect.h"
#include "controls/frame_border.h"

namespace yul {

// The content the frame is made for, without its rim.
inline constexpr int kMainFrameContentWidth = 1274;
inline constexpr int kMainFrameContentHeight = 944;

// `workArea`: the desktop without its panels; `desktop`: the whole screen.
// A work area under 600 pixels in either direction (a panel along a side) is
// replaced by the whole desktop. The frame (content plus rim) is centred;
// where the area is too narrow it takes the area's width, where too low the
// area's height less 50 pixels, from the area's left or top edge.
Rect PlaceMainFrame(const Rect& workArea, const Rect& desktop, int rimX = kFrameRim, int rimY = kFrameRim);

}  // namespace yul
