#pragma once
// The tip window of CTipWnd as a window of its own on the desktop (the
// tile's candle popup): placed in screen coordinates, never activated.

#include <wx/popupwin.h>

#include "controls/tip_window.h"

namespace yul {

class CTipPopup : public TipWindow<wxPopupWindow> {
 public:
  CTipPopup() = default;
  bool Create(wxWindow* owner, const wxRect& screenRect, int id);
};

}  // namespace yul
