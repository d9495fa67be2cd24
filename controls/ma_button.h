#pragma once
// The moving-average switch of the chart window: a small square filled with
// the button's face colour in a dark frame, with a white tick when checked.

#include "controls/owner_draw_button.h"

namespace yul {

class CMAButton : public COwnerDrawButton {
 protected:
  void DrawItem(wxDC& dc, const wxRect& item) override;
};

}  // namespace yul
