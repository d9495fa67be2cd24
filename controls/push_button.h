#pragma once
// A plain push button with a text caption (the scan view's "재검색"): its
// face colour, a one-pixel border and the caption centred on one line in the
// shared 굴림 9-point font, painted through the memory DC. It is no check
// box: a click (press and release inside) sends wxEVT_BUTTON with the
// button's id to the parent and changes no state; a press dragged off and
// released elsewhere sends nothing.

#include "controls/owner_draw_button.h"

namespace yul {

class CPushButton : public COwnerDrawButton {
 public:
  static constexpr ColorRef kDefaultFace = Rgb(227, 227, 227);
  static constexpr ColorRef kDefaultBorder = Rgb(160, 160, 160);
  static constexpr ColorRef kDefaultText = Rgb(0, 0, 0);

  CPushButton();
  bool Create(const wxString& caption, const wxRect& rect, wxWindow* parent, int id);

  // The face colour is COwnerDrawButton::SetFaceColor.
  void SetBorderColor(ColorRef color);
  ColorRef GetBorderColor() const { return m_clrBorder; }
  void SetTextColor(ColorRef color);
  ColorRef GetTextColor() const { return m_clrText; }

 protected:
  void DrawItem(wxDC& dc, const wxRect& item) override;

 private:
  ColorRef m_clrBorder = kDefaultBorder;
  ColorRef m_clrText = kDefaultText;
};

}  // namespace yul
