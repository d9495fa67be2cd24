/*
 * Paints the round button into a memory DC over the item rectangle. The look comes from the
 * colours and the check state, and decides an optional fill of the whole rectangle, the face and
 * border colours of the rounded shape, and the caption's colour.
 */
#include "controls/round_button.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include "platform/ui/frame_pen.h"
#include "platform/ui/fonts.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/wx_color.h"

namespace yul {

CRoundButton::CRoundButton() { SetFaceColor(m_colors.face); }

void CRoundButton::DrawItem(wxDC& target, const wxRect& item) {
  CMemoryDC dc(target, item);
  const RoundButtonLook look = RoundButtonLookFor(m_colors, GetCheck());
  dc.SetFont(FontNormal());
  // With fillRect the corners outside the rounded shape take the face colour as well; without it
  // they are left unpainted here.
  if (look.fillRect) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(look.face)));
    dc.DrawRectangle(item);
  }
  dc.SetPen(FramePen(ToWxColour(look.border)));
  dc.SetBrush(wxBrush(ToWxColour(look.face)));
  // The corner size is the width and height of the corners' ellipse.
  dc.DrawRoundedRectangle(item, m_colors.cornerSize / 2.0);
  dc.SetTextForeground(ToWxColour(look.text));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.DrawLabel(GetLabel(), item, wxALIGN_CENTER);
}

}  // namespace yul
