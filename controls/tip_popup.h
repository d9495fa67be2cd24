#pragma once
// The tip window of CTipWnd as a window of its own on the desktop (the
// tile's candle popup): placed in screen coordinates, never activated.

#include <string>
#include <string_view>

#include <wx/popupwin.h>

#include "controls/tip_wnd.h"

namespace yul {

class CTipPopup : public wxPopupWindow {
 public:
  CTipPopup() = default;
  bool Create(wxWindow* owner, const wxRect& screenRect, int id);

  void SetText(std::u16string_view text);
  const std::u16string& GetText() const { return m_strText; }
  void SetColors(ColorRef back, ColorRef text);
  void SetMargin(int margin);

 private:
  void OnPaint(wxPaintEvent&);

  std::u16string m_strText;
  TipLook m_look;
  wxFont m_font;
};

}  // namespace yul
