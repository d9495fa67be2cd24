/*
 * Paints a push button into a memory DC: a rectangle in the face colour framed in the border
 * colour, with the label centred in the normal font on a transparent background. Create turns
 * automatic checking off.
 */
#include "controls/push_button.h"

#include <wx/brush.h>

#include "platform/ui/fonts.h"
#include "platform/ui/frame_pen.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/wx_color.h"

namespace yul {

// The face colour lives in the base class, so its default is set through the base setter.
CPushButton::CPushButton() { SetFaceColor(kDefaultFace); }

bool CPushButton::Create(const wxString& caption, const wxRect& rect, wxWindow* parent, int id) {
  return COwnerDrawButton::Create(caption, rect, parent, id, /*autoCheck=*/false);
}

void CPushButton::SetBorderColor(ColorRef color) {
  m_clrBorder = color;
  if (GetHandle() != nullptr) Refresh(false);
}

void CPushButton::SetTextColor(ColorRef color) {
  m_clrText = color;
  if (GetHandle() != nullptr) Refresh(false);
}

void CPushButton::DrawItem(wxDC& target, const wxRect& item) {
  CMemoryDC dc(target, item);
  dc.SetPen(FramePen(ToWxColour(m_clrBorder)));
  dc.SetBrush(wxBrush(ToWxColour(GetFaceColor())));
  dc.DrawRectangle(item);
  dc.SetFont(FontNormal());
  dc.SetTextForeground(ToWxColour(m_clrText));
  // Transparent mode keeps the text from painting a background box over the face.
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawLabel(GetLabel(), item, wxALIGN_CENTER);
}

}  // namespace yul
