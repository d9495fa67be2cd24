/*
 * Gives owner-drawn buttons their mouse behaviour and state. A press captures the mouse and marks
 * the button pressed. A release inside flips the check for automatic check boxes and sends
 * wxEVT_BUTTON. Painting hands the client rectangle to the subclass's DrawItem.
 */
#include "controls/owner_draw_button.h"

#include <wx/dcclient.h>

namespace yul {

bool COwnerDrawButton::Create(const wxString& caption, const wxRect& rect, wxWindow* parent, int id, bool autoCheck) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxControl::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
  SetLabel(caption);
  m_bAutoCheck = autoCheck;
  Bind(wxEVT_PAINT, &COwnerDrawButton::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &COwnerDrawButton::OnLeftDown, this);
  // wx reports the second press of a quick double click only as a double click.
  Bind(wxEVT_LEFT_DCLICK, &COwnerDrawButton::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &COwnerDrawButton::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &COwnerDrawButton::OnCaptureLost, this);
  return true;
}

void COwnerDrawButton::SetCheck(bool checked) {
  if (checked == m_bChecked) return;
  m_bChecked = checked;
  // Before Create there is no native window to refresh, but the value is still stored.
  if (GetHandle() != nullptr) Refresh(false);
}

void COwnerDrawButton::SetFaceColor(ColorRef color) {
  m_clrFace = color;
  if (GetHandle() != nullptr) Refresh(false);
}

void COwnerDrawButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  DrawItem(dc, wxRect(GetClientSize()));
}

void COwnerDrawButton::OnLeftDown(wxMouseEvent& event) {
  if (!HasCapture()) CaptureMouse();
  m_bPressed = true;
  // Skip lets the press reach other handlers too.
  event.Skip();
}

void COwnerDrawButton::OnLeftUp(wxMouseEvent& event) {
  const bool pressed = m_bPressed;
  m_bPressed = false;
  if (HasCapture()) ReleaseMouse();
  // A release after capture loss, or outside the client area, sends nothing and leaves the check
  // state as it was.
  if (!pressed || !wxRect(GetClientSize()).Contains(event.GetPosition())) return;
  if (m_bAutoCheck) SetCheck(!m_bChecked);
  wxCommandEvent click(wxEVT_BUTTON, GetId());
  click.SetEventObject(this);
  // The event's int carries the check state after any flip: 1 checked, 0 not.
  click.SetInt(m_bChecked ? 1 : 0);
  // Processed by this window's handlers first; as a command event it then propagates to the
  // parent.
  ProcessWindowEvent(click);
}

void COwnerDrawButton::OnCaptureLost(wxMouseCaptureLostEvent&) { m_bPressed = false; }

}  // namespace yul
