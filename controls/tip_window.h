#pragma once
// What the child tip (CTipWnd) and the desktop tip (CTipPopup) share: the
// text, its look and font, the setters, the size the text needs and the
// paint. Only creation differs.

#include <string>
#include <string_view>

#include <wx/font.h>
#include <wx/window.h>

#include "platform/core/color_ref.h"

namespace yul {

// How a tip is painted.
struct TipLook {
  ColorRef back = Rgb(255, 255, 255);
  ColorRef text = Rgb(0, 0, 0);
  int margin = 1;
};
void PaintTip(wxWindow& window, const TipLook& look, const wxFont& font, const std::u16string& text);
// What the text needs as PaintTip draws it: its widest line and all its lines
// (a closing line break adds none), each margin included; never below `least`.
wxSize TipFittingSize(const TipLook& look, const wxFont& font, std::u16string_view text, const wxSize& least);

// Base is the toolkit window the tip is made of.
template <class Base>
class TipWindow : public Base {
 public:
  // An empty text hides the tip.
  void SetText(std::u16string_view text) {
    if (text.empty()) {
      this->Hide();
      return;
    }
    if (!this->IsShown()) this->Show();
    m_strText.assign(text);
    this->Refresh(false);
  }
  const std::u16string& GetText() const { return m_strText; }
  void SetColors(ColorRef back, ColorRef text) {
    m_look.back = back;
    m_look.text = text;
    this->Refresh(false);
  }
  void SetMargin(int margin) {
    m_look.margin = margin;
    this->Refresh(false);
  }
  const TipLook& GetLook() const { return m_look; }
  // For an owner whose fixed size was made for a smaller font than ours: it
  // gives that size as the least and the text decides beyond it.
  wxSize FittingSize(std::u16string_view text, const wxSize& least) const {
    return TipFittingSize(m_look, m_font, text, least);
  }

 protected:
  // Called by Create once the window exists.
  void StartTip(const wxFont& font) {
    m_font = font;
    this->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintTip(*this, m_look, m_font, m_strText); });
  }

 private:
  std::u16string m_strText;
  TipLook m_look;
  wxFont m_font;
};

}  // namespace yul
