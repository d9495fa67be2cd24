/*
 * Creates the crosshair as a hidden, borderless child sized thickness by length, then shows it and
 * slides it along one axis on each MoveTo; painting just clears it to the line colour.
 */
#include "controls/my_line.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/display.h>

#include "platform/ui/window_geometry.h"
#include "platform/ui/wx_color.h"

namespace yul {

namespace {

wxRect VirtualScreen() {
  wxRect all;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) all.Union(wxDisplay(i).GetGeometry());
  return all;
}

}  // namespace

bool CMyLine::Create(wxWindow* parent, bool vertical, int length, int thickness, ColorRef color) {
  m_bVertical = vertical;
  m_nThickness = thickness;
  m_clrLine = color;
  if (length <= 0) {
    const wxRect screen = VirtualScreen();
    // With two 1920x1080 displays side by side, a horizontal line of length 0 becomes 3840 long.
    length = vertical ? screen.height : screen.width;
  }
  const wxSize size = vertical ? wxSize(thickness, length) : wxSize(length, thickness);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, wxID_ANY, wxPoint(0, 0), size, wxBORDER_NONE)) return false;
  wxWindow::Hide();
  // Parked at (-1,-1) until the first MoveTo shows and places it.
  MoveWindowTo(*this, -1, -1);
  Bind(wxEVT_PAINT, &CMyLine::OnPaint, this);
  return true;
}

void CMyLine::MoveTo(int x, int y) {
  if (!IsShown()) Show();
  const wxPoint at = GetPosition();
  if (m_bVertical) {
    MoveWindowTo(*this, x, at.y);
  } else {
    MoveWindowTo(*this, at.x, y);
  }
  // No erase is needed, because the paint handler fills every pixel.
  Refresh(false);
}

void CMyLine::Hide() {
  if (IsShown()) wxWindow::Hide();
}

void CMyLine::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(ToWxColour(m_clrLine)));
  dc.Clear();
}

}  // namespace yul
