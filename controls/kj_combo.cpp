/*
 * Paints the closed box through a memory DC: the parent's background, then the native choice
 * control with its focus and disabled state, then the selected item's text cut with an end
 * ellipsis to fit.
 */
#include "controls/kj_combo.h"

#include <wx/control.h>
#include <wx/renderer.h>

#include "platform/ui/memory_dc.h"

namespace yul {

void CKJCombo::PaintBox(wxDC& target, const wxRect& client) {
  CMemoryDC dc(target, client);
  dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
  dc.Clear();
  int flags = 0;
  if (HasFocus()) flags |= wxCONTROL_FOCUSED;
  if (!IsEnabled()) flags |= wxCONTROL_DISABLED;
  wxRendererNative::Get().DrawChoice(this, dc, client, flags);
  // Without a selection only the empty native box shows.
  if (GetCurSel() < 0) return;
  dc.SetFont(GetFont());
  dc.SetTextForeground(IsEnabled() ? *wxBLACK : wxColour(128, 128, 128));
  // The text starts 6 pixels in and stops a square of the box's height short of the right edge.
  const wxRect text(client.x + 6, client.y, client.width - 6 - client.height, client.height);
  dc.DrawLabel(wxControl::Ellipsize(GetLBText(GetCurSel()), dc, wxELLIPSIZE_END, text.width), text,
               wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

}  // namespace yul
