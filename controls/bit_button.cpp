#include "controls/bit_button.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/dcmemory.h>
#include <wx/utils.h>

#include "platform/ui/window_geometry.h"
#include "platform/ui/resource_images.h"

namespace yul {

bool CBitButton::Create(const wxString& caption, long /*style*/, const wxRect& rect, wxWindow* parent, int id) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);  // it never erases its background
  if (!wxControl::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
  SetLabel(caption);
  Bind(wxEVT_PAINT, &CBitButton::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CBitButton::OnLeftDown, this);
  // wx reports the second press of a quick double click only as a double click.
  Bind(wxEVT_LEFT_DCLICK, &CBitButton::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CBitButton::OnLeftUp, this);
  Bind(wxEVT_ENTER_WINDOW, &CBitButton::OnEnter, this);
  Bind(wxEVT_MOTION, &CBitButton::OnEnter, this);
  Bind(wxEVT_LEAVE_WINDOW, &CBitButton::OnLeave, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CBitButton::OnCaptureLost, this);
  Bind(wxEVT_SHOW, &CBitButton::OnShow, this);
  SetHandCursor(m_bHandCursor);
  return true;
}

void CBitButton::SetHandCursor(bool on) {
  m_bHandCursor = on;
  if (GetHandle() != nullptr) SetCursor(on ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
}

void CBitButton::SetBitmap(int resourceId) {
  if (m_bFirstLoad) {
    m_logic.offBitmapId = resourceId;
    m_bFirstLoad = false;
  }
  LoadBitmap(resourceId);
}

void CBitButton::LoadBitmap(int resourceId) {
  m_bitmap = LoadResourceBitmap(resourceId);
  m_nCurrentBitmapId = resourceId;
  if (m_bitmap.IsOk()) {
    m_nWidth = m_bitmap.GetWidth();
    m_nHeight = m_bHoverImage ? m_bitmap.GetHeight() / 2 : m_bitmap.GetHeight();
  } else {
    m_nWidth = m_nHeight = 0;
  }
  m_bLoaded = true;
  if (GetHandle() != nullptr) {
    SetSize(m_nWidth, m_nHeight);
    Refresh(false);
  }
}

void CBitButton::Toggle() {
  const auto r = m_logic.Toggle();
  if (!r.changed) return;
  LoadBitmap(r.loadBitmap);
  if (r.setEnabled) Enable(r.enabled);
  Refresh();
  Update();
}

void CBitButton::SetToggleState(int state) {
  const auto r = m_logic.SetToggleState(state);
  if (!r.changed) return;
  if (r.loadBitmap != 0) LoadBitmap(r.loadBitmap);
  if (r.setEnabled) Enable(r.enabled);
  if (GetHandle() != nullptr) {
    Refresh();
    Update();
  }
}

void CBitButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // A window wider or higher than its image (the caption buttons are 3
  // pixels wider) shows the parent's background there.
  const wxSize client = GetClientSize();
  if (client.x > m_nWidth || client.y > m_nHeight) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetParent()->GetBackgroundColour()));
    dc.DrawRectangle(m_nWidth, 0, client.x - m_nWidth, client.y);
    dc.DrawRectangle(0, m_nHeight, client.x, client.y - m_nHeight);
  }
  if (!m_bitmap.IsOk() || m_nWidth <= 0 || m_nHeight <= 0) return;
  // A button moved from under the pointer (the caption buttons when the
  // frame is maximised or restored) gets no leave event: the pointer is
  // looked at instead.
  if (m_bHovered && !GetScreenRect().Contains(wxGetMousePosition())) m_bHovered = false;
  wxMemoryDC source(m_bitmap);
  dc.Blit(0, 0, m_nWidth, m_nHeight, &source, 0, BitButtonLogic::SourceRow(m_bHoverImage, m_bHovered, m_nHeight));
}

void CBitButton::Shift(int by) {
  if (by != 0) MoveWindowTo(*this, GetPosition().x + by, GetPosition().y + by);
}

void CBitButton::OnLeftDown(wxMouseEvent& event) {
  if (!HasCapture()) CaptureMouse();
  m_bPressed = true;
  Shift(m_logic.LeftDown());
  event.Skip();
}

void CBitButton::OnLeftUp(wxMouseEvent& event) {
  const bool pressed = m_bPressed;
  m_bPressed = false;
  if (HasCapture()) ReleaseMouse();
  // Inside means over the button as it is placed now (it may have moved).
  const bool inside = pressed && wxRect(GetClientSize()).Contains(event.GetPosition());
  const auto r = m_logic.LeftUp(inside);
  if (r.loadBitmap != 0) LoadBitmap(r.loadBitmap);
  Shift(r.shift);
  if (r.clicked) {
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    click.SetInt(m_logic.toggleState);
    ProcessWindowEvent(click);
  }
}

void CBitButton::OnCaptureLost(wxMouseCaptureLostEvent&) { m_bPressed = false; }

void CBitButton::OnEnter(wxMouseEvent& event) {
  if (m_bHoverImage && !m_bHovered) {
    m_bHovered = true;
    Refresh(false);
  }
  event.Skip();
}

void CBitButton::OnShow(wxShowEvent& event) {
  if (!event.IsShown()) m_bHovered = false;  // a hidden button is under no pointer
  event.Skip();
}

void CBitButton::OnLeave(wxMouseEvent& event) {
  if (m_bHoverImage) {
    m_bHovered = false;
    Refresh(false);
  }
  event.Skip();
}

}  // namespace yul
