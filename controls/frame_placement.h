#pragma once
// Where a borderless frame (the main frame, the replay frame) opens. No
// toolkit here.

#include "controls/frame_border.h"
#include "platform/core/rect.h"

namespace yul {

// `workArea`: the area to open in (the desktop without its panels, or the
// whole desktop); `desktop`: the whole screen. A work area under 600 pixels
// in either direction (a panel along a side) is replaced by the whole
// desktop. The frame (content plus rim) is centred; where the area is too
// narrow it takes the area's width, where too low the area's height less 50
// pixels, from the area's left or top edge.
Rect PlaceFrame(const Rect& workArea, const Rect& desktop, int contentWidth, int contentHeight, int rimX = kFrameRim,
                int rimY = kFrameRim);

}  // namespace yul
