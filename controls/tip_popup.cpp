#include "controls/tip_popup.h"

#include "platform/ui/fonts.h"

namespace yul {

bool CTipPopup::Create(wxWindow* owner, const wxRect& screenRect, int id) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxPopupWindow::Create(owner, wxBORDER_NONE)) return false;
  SetId(id);
  SetSize(screenRect);
  m_font = MakeFont("굴림", 8);
  Bind(wxEVT_PAINT, &CTipPopup::OnPaint, this);
  return true;
}

void CTipPopup::SetText(std::u16string_view text) {
  if (text.empty()) {
    Hide();
    return;
  }
  if (!IsShown()) Show();
  m_strText.assign(text);
  Refresh(false);
}

void CTipPopup::SetColors(ColorRef back, ColorRef text) {
  m_look.back = back;
  m_look.text = text;
  Refresh(false);
}

void CTipPopup::SetMargin(int margin) {
  m_look.margin = margin;
  Refresh(false);
}

void CTipPopup::OnPaint(wxPaintEvent&) { PaintTip(*this, m_look, m_font, m_strText); }

}  // namespace yul
