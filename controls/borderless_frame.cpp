#include "controls/borderless_frame.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/pen.h>

#include "platform/ui/window_manager_sizing.h"

namespace yul {

wxDEFINE_EVENT(EVT_FRAME_MAXIMISED_STATE, wxCommandEvent);

namespace {

const wxColour kRim(58, 58, 58);

wxStockCursor CursorFor(BorderHit hit) {
  switch (hit) {
    case BorderHit::kTop:
    case BorderHit::kBottom:
      return wxCURSOR_SIZENS;
    case BorderHit::kLeft:
    case BorderHit::kRight:
      return wxCURSOR_SIZEWE;
    case BorderHit::kTopLeft:
    case BorderHit::kBottomRight:
      return wxCURSOR_SIZENWSE;
    case BorderHit::kTopRight:
    case BorderHit::kBottomLeft:
      return wxCURSOR_SIZENESW;
    default:
      return wxCURSOR_ARROW;
  }
}

bool IsEdge(BorderHit hit) { return hit != BorderHit::kNowhere && hit != BorderHit::kClient; }

}  // namespace

bool CBorderlessFrame::Create(wxWindow* parent, const wxString& title, const wxPoint& pos, const wxSize& size) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // No system caption or border; the window manager still lists, resizes,
  // maximises and minimises it, down to the least size. Without a resizable
  // border the toolkit would fix the window's size for the window manager.
  if (!wxFrame::Create(parent, wxID_ANY, title, pos, size,
                       wxBORDER_NONE | wxRESIZE_BORDER | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxSYSTEM_MENU |
                           wxCLIP_CHILDREN))
    return false;
  LetWindowManagerSize(*this);
  WatchWindowState(*this, [this] { OnWindowState(); });
  SetBackgroundColour(kRim);
  SetMinSize(wxSize(kMinWidth, kMinHeight));
  Bind(wxEVT_PAINT, &CBorderlessFrame::OnPaint, this);
  Bind(wxEVT_SIZE, &CBorderlessFrame::OnSize, this);
  Bind(wxEVT_MOTION, &CBorderlessFrame::OnMotion, this);
  Bind(wxEVT_LEFT_DOWN, &CBorderlessFrame::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &CBorderlessFrame::OnLeftUp, this);
  Bind(wxEVT_LEAVE_WINDOW, &CBorderlessFrame::OnLeave, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CBorderlessFrame::OnCaptureLost, this);
  return true;
}

wxRect CBorderlessFrame::ContentRect() const {
  wxRect r(GetClientSize());
  r.Deflate(kFrameRim, kFrameRim);
  if (r.width < 0) r.width = 0;
  if (r.height < 0) r.height = 0;
  return r;
}

BorderHit CBorderlessFrame::HitTest(const wxPoint& p) const {
  const wxSize size = GetClientSize();
  return HitTestBorder(p.x, p.y, size.x, size.y);
}

void CBorderlessFrame::ShowMaximised(bool maximise) {
  if (maximise == IsFrameMaximised()) return;
  if (maximise) {
    // Where the window really is: under a reparenting window manager its
    // own idea of its position can lag behind.
    m_rcRestore = wxRect(ClientToScreen(wxPoint(0, 0)), GetSize());
    m_bMaximised = true;
    SetSize(wxDisplay(this).GetClientArea());
  } else {
    // The window manager puts back the size it maximised from.
    if (IsMaximized()) Maximize(false);
    if (m_bMaximised) {
      m_bMaximised = false;
      SetSize(m_rcRestore);
    }
  }
  TellMaximisedState();
}

// The desktop maximised, restored or minimised the window.
void CBorderlessFrame::OnWindowState() {
  if (IsMaximized() && m_sizing != BorderHit::kNowhere) {
    // A drag of the rim ends where the window manager takes over.
    if (HasCapture()) ReleaseMouse();
    m_sizing = BorderHit::kNowhere;
  }
  TellMaximisedState();
}

void CBorderlessFrame::TellMaximisedState() {
  const bool now = IsFrameMaximised();
  if (now == m_bWasMaximised) return;
  m_bWasMaximised = now;
  wxCommandEvent changed(EVT_FRAME_MAXIMISED_STATE, GetId());
  changed.SetEventObject(this);
  changed.SetInt(now ? 1 : 0);
  ProcessWindowEvent(changed);
}

void CBorderlessFrame::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // Only the rim shows: the content covers the rest.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kRim));
  const wxSize size = GetClientSize();
  dc.DrawRectangle(0, 0, size.x, kFrameRim);
  dc.DrawRectangle(0, size.y - kFrameRim, size.x, kFrameRim);
  dc.DrawRectangle(0, 0, kFrameRim, size.y);
  dc.DrawRectangle(size.x - kFrameRim, 0, kFrameRim, size.y);
}

void CBorderlessFrame::OnSize(wxSizeEvent& event) {
  LayoutContent(ContentRect());
  Refresh(false);
  event.Skip();
}

void CBorderlessFrame::ShowCursorFor(BorderHit hit) { SetCursor(wxCursor(CursorFor(hit))); }

void CBorderlessFrame::OnMotion(wxMouseEvent& event) {
  if (m_sizing != BorderHit::kNowhere) {
    const wxPoint now = ClientToScreen(event.GetPosition());
    const FrameRect r =
        ResizeByEdge(m_rectStart, m_sizing, now.x - m_sizeStart.x, now.y - m_sizeStart.y, kMinWidth, kMinHeight);
    if (r.x == m_rectStart.x && r.y == m_rectStart.y) {
      SetSize(r.width, r.height);  // the left and top edges stay where they are
    } else {
      SetSize(r.x, r.y, r.width, r.height);
    }
    return;
  }
  // A maximised or minimised window is not resized from its rim.
  const BorderHit hit = IsFrameMaximised() || IsIconized() ? BorderHit::kClient : HitTest(event.GetPosition());
  ShowCursorFor(hit);
}

void CBorderlessFrame::OnLeftDown(wxMouseEvent& event) {
  if (IsFrameMaximised() || IsIconized()) return;
  const BorderHit hit = HitTest(event.GetPosition());
  if (!IsEdge(hit)) return;
  m_sizing = hit;
  m_sizeStart = ClientToScreen(event.GetPosition());
  // Where the window really is: under a reparenting window manager the
  // frame's own idea of its position can lag behind (or stay at 0,0).
  const wxPoint origin = ClientToScreen(wxPoint(0, 0));
  const wxSize size = GetSize();
  m_rectStart = {origin.x, origin.y, size.x, size.y};
  CaptureMouse();
}

void CBorderlessFrame::OnLeftUp(wxMouseEvent&) {
  if (HasCapture()) ReleaseMouse();
  m_sizing = BorderHit::kNowhere;
}

void CBorderlessFrame::OnLeave(wxMouseEvent&) {
  if (m_sizing == BorderHit::kNowhere) ShowCursorFor(BorderHit::kClient);
}

void CBorderlessFrame::OnCaptureLost(wxMouseCaptureLostEvent&) { m_sizing = BorderHit::kNowhere; }

}  // namespace yul
