#pragma once
// A text popup for the tooltips and values of the charts and tiles: a filled
// box with a black frame and the text in 굴림 8 points, lines broken only at
// line breaks, an ellipsis where a line does not fit. SetText with an empty
// text hides it.

#include <wx/window.h>

#include "controls/tip_window.h"

namespace yul {

class CTipWnd : public TipWindow<wxWindow> {
 public:
  CTipWnd() = default;
  bool Create(wxWindow* parent, const wxRect& rect, int id, bool visible = false);
};

}  // namespace yul
