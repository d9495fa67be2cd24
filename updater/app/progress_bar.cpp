/*
 * Draws a bordered bar whose green fill grows with position over range. Each setter stores its
 * value and asks for a repaint, and all drawing goes through a memory DC.
 */
#include "updater/app/progress_bar.h"

#include <wx/dcclient.h>

#include "updater/app/memory_dc.h"

namespace yul::updater {

CProgressBar::CProgressBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE) {
  // With paint-only background there is no separate erase, which would flicker under the buffered
  // paint.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CProgressBar::OnPaint, this);
}

void CProgressBar::SetRange(int range) {
  range_ = range < 0 ? 0 : range;
  Refresh(false);
}

void CProgressBar::SetPos(int pos) {
  pos_ = pos;
  Refresh(false);
}

void CProgressBar::OnPaint(wxPaintEvent& /*event*/) {
  wxPaintDC dc(this);
  const wxRect client(wxPoint(0, 0), GetClientSize());
  CMemoryDC mem(dc, &client);
  mem.SetPen(wxPen(wxColour(141, 169, 196)));
  mem.SetBrush(wxBrush(wxColour(29, 53, 87)));
  mem.DrawRectangle(client);
  // The position is clamped to 0..range only when drawn, so GetPos still returns what was set.
  int clamped = pos_ < 0 ? 0 : (pos_ > range_ ? range_ : pos_);
  if (range_ > 0 && clamped > 0) {
    const int inner = client.width - 4;
    // Worked example: a width of 204 leaves 200 inside the border, and position 30 of 120 fills 50
    // pixels. The 64-bit product cannot overflow.
    const int fill = static_cast<int>(static_cast<long long>(inner) * clamped / range_);
    mem.SetPen(*wxTRANSPARENT_PEN);
    mem.SetBrush(wxBrush(wxColour(47, 179, 90)));
    mem.DrawRectangle(2, 2, fill, client.height - 4);
  }
}

}  // namespace yul::updater
