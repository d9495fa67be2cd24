#pragma once
// Where the replay player puts its children in its client area (x right, y
// down): the header strip y 0..30 across the width with the code box, the
// name box and the quote header in it; the order book in the left column
// (x up to 580) below the strip; the two charts in the right column from x
// 582, one above the other around the splitter bar, over the control bar,
// 136 pixels high, at the bottom. No toolkit here.

#include "platform/core/rect.h"

namespace yul::player_layout {

inline constexpr int kHeaderHeight = 30;
inline constexpr int kBookRight = 580;
inline constexpr int kRightColumn = 582;
inline constexpr int kCtrlHeight = 136;
inline constexpr int kSplitterThickness = 3;
inline constexpr Rect kCodeBox{3, 5, 93, 23};
inline constexpr Rect kNameBox{96, 5, 186, 23};
inline constexpr Rect kQuoteHeader{190, 0, 490, 29};  // the header's clip: y from the top to 29
inline constexpr Rect kUpperChartAtCreation{580, 0, 1260, 402};
inline constexpr Rect kLoadPanel{0, 0, 300, 60};

struct Places {
  Rect book;
  Rect ctrl;
  Rect splitterLimits;  // where the bar moves: the right column above the control bar
  int barY = 0;         // the bar's place in the limits, from the ratio
};

// `ratio`: the splitter bar's (0.5 when it is not above 0). Nothing comes
// out inverted, however small the client.
Places Layout(int clientWidth, int clientHeight, double ratio);

// The load panel centred on the client.
Rect CentredPanel(int clientWidth, int clientHeight);

}  // namespace yul::player_layout
