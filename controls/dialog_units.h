#pragma once
// Dialog units of the dialog font ("MS Shell Dlg", 8 points: 6 by 13 pixels
// of base size) in pixels, rounded as dialog templates are. The windows that
// the templates described keep their sizes this way. No toolkit here.

namespace yul {

constexpr int DialogUnitsToPixelsX(int du) { return (du * 6 + 2) / 4; }
constexpr int DialogUnitsToPixelsY(int du) { return (du * 13 + 4) / 8; }

}  // namespace yul
