/*
 * Creates the selection overlay hidden, with a simple border and a transparent background style.
 * It paints its whole client area translucent cyan through a graphics context, which can blend
 * alpha.
 */
#include "controls/my_zone.h"

#include <memory>

#include <wx/dcclient.h>
#include <wx/graphics.h>

namespace yul {

bool CMyZone::Create(wxWindow* parent, int id, const wxRect& rect) {
  // Nothing is erased, so what lies under the window shows through.
  SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_SIMPLE)) return false;
  wxWindow::Hide();
  Bind(wxEVT_PAINT, &CMyZone::OnPaint, this);
  return true;
}

void CMyZone::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
  // Without a graphics context nothing is painted.
  if (!gc) return;
  const wxSize size = GetClientSize();
  gc->SetPen(wxNullPen);
  gc->SetBrush(wxBrush(wxColour(0, 255, 255, 110)));
  gc->DrawRectangle(0, 0, size.x, size.y);
}

}  // namespace yul
