#include "platform/ui/memory_dc.h"

#include <wx/brush.h>
#include <wx/pen.h>

namespace yul {

namespace {

wxRect ClipBoxOf(wxDC& target) {
  wxCoord x = 0, y = 0, w = 0, h = 0;
  target.GetClippingBox(&x, &y, &w, &h);
  if (w > 0 && h > 0) return {x, y, w, h};
  const wxSize size = target.GetSize();
  return {target.DeviceToLogicalX(0), target.DeviceToLogicalY(0), target.DeviceToLogicalXRel(size.x),
          target.DeviceToLogicalYRel(size.y)};
}

}  // namespace

CMemoryDC::CMemoryDC(wxDC& target, bool copyBackground) : m_pDC(&target), m_rect(ClipBoxOf(target)) {
  Init(copyBackground);
}

CMemoryDC::CMemoryDC(wxDC& target, const wxRect& rect, bool copyBackground) : m_pDC(&target), m_rect(rect) {
  Init(copyBackground);
}

void CMemoryDC::Init(bool copyBackground) {
  wxDC& target = *m_pDC;
  const wxPoint deviceTopLeft(target.LogicalToDeviceX(m_rect.x), target.LogicalToDeviceY(m_rect.y));
  const int width = target.LogicalToDeviceXRel(m_rect.width);
  const int height = target.LogicalToDeviceYRel(m_rect.height);
  if (width <= 0 || height <= 0) return;

  m_bitmap.Create(width, height, 24);
  SelectObject(m_bitmap);
  m_bValid = IsOk();
  if (!m_bValid) return;

  // The same mapping as the target, with the rectangle's corner on the
  // bitmap's origin, so painters use the target's coordinates unchanged.
  SetMapMode(target.GetMapMode());
  double sx = 1, sy = 1;
  target.GetUserScale(&sx, &sy);
  SetUserScale(sx, sy);
  target.GetLogicalScale(&sx, &sy);
  SetLogicalScale(sx, sy);
  const wxPoint logicalOrigin = target.GetLogicalOrigin();
  SetLogicalOrigin(logicalOrigin.x, logicalOrigin.y);
  const wxPoint deviceOrigin = target.GetDeviceOrigin();
  SetDeviceOrigin(deviceOrigin.x - deviceTopLeft.x, deviceOrigin.y - deviceTopLeft.y);

  SetFont(target.GetFont());
  SetTextForeground(target.GetTextForeground());
  SetTextBackground(target.GetTextBackground());
  const wxColour background = target.GetTextBackground().IsOk() ? target.GetTextBackground() : *wxWHITE;
  SetBackground(wxBrush(background));

  // Pixels the painter leaves alone show the target's background colour,
  // never what was on the screen before. The copy is taken over it, so a
  // target that cannot be read from still gives a clean background.
  Clear();
  if (copyBackground) Blit(m_rect.x, m_rect.y, m_rect.width, m_rect.height, &target, m_rect.x, m_rect.y);
}

CMemoryDC::~CMemoryDC() {
  if (m_bValid) m_pDC->Blit(m_rect.x, m_rect.y, m_rect.width, m_rect.height, this, m_rect.x, m_rect.y);
  SelectObject(wxNullBitmap);
}

}  // namespace yul
