#include "controls/tip_wnd.h"

#include <wx/brush.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/pen.h>

#include "controls/tip_text.h"
#include "platform/ui/frame_pen.h"
#include "platform/ui/fonts.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/wx_color.h"
#include "platform/ui/wx_text.h"

namespace yul {

void PaintTip(wxWindow& window, const TipLook& look, const wxFont& font, const std::u16string& text) {
  wxPaintDC target(&window);
  const wxRect client(window.GetClientSize());
  CMemoryDC dc(target, client);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(ToWxColour(look.back)));
  dc.DrawRectangle(client);
  dc.SetPen(FramePen(*wxBLACK));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(client);

  const wxRect area = client.Deflate(look.margin, look.margin);
  if (area.IsEmpty()) return;
  dc.SetFont(font);
  dc.SetTextForeground(ToWxColour(look.text));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  wxDCClipper clip(dc, area);
  const int lineHeight = dc.GetCharHeight();
  int y = area.y;
  for (const std::u16string& line : SplitTipLines(text)) {
    if (y >= area.GetBottom() + 1) break;
    dc.DrawText(wxControl::Ellipsize(ToWx(line), dc, wxELLIPSIZE_END, area.width), area.x, y);
    y += lineHeight;
  }
}

bool CTipWnd::Create(wxWindow* parent, const wxRect& rect, int id, bool visible) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
  m_font = MakeFont("굴림", 8);
  if (!visible) Hide();
  Bind(wxEVT_PAINT, &CTipWnd::OnPaint, this);
  return true;
}

void CTipWnd::SetText(std::u16string_view text) {
  if (text.empty()) {
    Hide();
    return;
  }
  if (!IsShown()) Show();
  m_strText.assign(text);
  Refresh(false);
}

void CTipWnd::SetColors(ColorRef back, ColorRef text) {
  m_look.back = back;
  m_look.text = text;
  Refresh(false);
}

void CTipWnd::SetMargin(int margin) {
  m_look.margin = margin;
  Refresh(false);
}

void CTipWnd::OnPaint(wxPaintEvent&) { PaintTip(*this, m_look, m_font, m_strText); }

}  // namespace yul
