#include "controls/kj_combo_box.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

#include "platform/ui/frame_pen.h"
#include "platform/ui/fonts.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/wx_color.h"
#include "resources/resource_ids.h"

namespace yul {

bool CKJComboBox::Create(long style, const wxRect& rect, wxWindow* parent, int id) {
  if (!CKJComboBase::Create(style, rect, parent, id)) return false;
  m_bmpArrow = LoadResourceBitmap(res::IDB_COMBO_ARROW);
  SetFont(MakeFont("굴림", 9));
  return true;
}

int CKJComboBox::SetCurSel(int index) {
  const int result = CKJComboBase::SetCurSel(index);
  Refresh();
  Update();
  return result;
}

void CKJComboBox::SetBorderColor(ColorRef color) {
  m_clrBorder = color;
  Refresh(false);
}

void CKJComboBox::PaintBox(wxDC& target, const wxRect& window) {
  // The client area is the window grown by one pixel at the top and at the
  // bottom: the frame's top and bottom lines lie just outside the window.
  const wxRect client(window.x, window.y - 1, window.width, window.height + 2);
  CMemoryDC dc(target, window);
  dc.SetPen(FramePen(ToWxColour(m_clrBorder)));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(client);
  if (m_bmpArrow.IsOk()) {
    wxMemoryDC arrow(m_bmpArrow);
    dc.Blit(client.GetRight() + 1 - 20, client.y + 2, 18, 18, &arrow, 0, 0);
  }
  // With the focus the field left of the arrow is highlighted, as a
  // drop-down list shows it, in the colour of the list's highlighted row.
  const bool focused = HasFocus();
  if (focused) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(HighlightColour()));
    dc.DrawRectangle(wxRect(window.x + 2, window.y + 2, std::max(0, window.width - 2 - 22), window.height - 4));
  }
  if (GetCurSel() < 0) return;
  dc.SetFont(FontNormal());
  dc.SetTextForeground(focused ? *wxWHITE : *wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxRect text(client.x + 4, client.y, client.width - 4 - 20, client.height);
  dc.DrawLabel(wxControl::Ellipsize(GetLBText(GetCurSel()), dc, wxELLIPSIZE_END, text.width), text,
               wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

}  // namespace yul
