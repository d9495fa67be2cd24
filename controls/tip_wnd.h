#pragma once
// A text popup for the tooltips and values of the charts and tiles: a filled
// box with a black frame and the text in 굴림 8 points, lines broken only at
// line breaks, an ellipsis where a line does not fit. SetText with an empty
// text hides it.

#include <string>
#include <string_view>

#include <wx/font.h>
#include <wx/window.h>

#include "platform/ui/color_ref.h"

namespace yul {

// How a tip is painted; CTipWnd (a child window) and CTipPopup (a window of
// its own on the desktop) share it.
struct TipLook {
  ColorRef back = Rgb(255, 255, 255);
  ColorRef text = Rgb(0, 0, 0);
  int margin = 1;
};
void PaintTip(wxWindow& window, const TipLook& look, const wxFont& font, const std::u16string& text);

class CTipWnd : public wxWindow {
 public:
  CTipWnd() = default;
  bool Create(wxWindow* parent, const wxRect& rect, int id, bool visible = false);

  void SetText(std::u16string_view text);
  const std::u16string& GetText() const { return m_strText; }
  void SetColors(ColorRef back, ColorRef text);
  void SetMargin(int margin);
  const TipLook& GetLook() const { return m_look; }

 private:
  void OnPaint(wxPaintEvent&);

  std::u16string m_strText;
  TipLook m_look;
  wxFont m_font;
};

}  // namespace yul
