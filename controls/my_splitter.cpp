/*
 * Implements the free splitter bar. Create stores the panes, colour and geometry. A press captures
 * the mouse, and each motion re-places the bar through the clamping helpers and repaints the
 * parent. Release or capture loss ends the drag, records the ratio and notifies the parent. Every
 * placement and pane rectangle goes through m_geometry and the bar's current rectangle in the
 * parent.
 */
#include "controls/my_splitter.h"

#include <wx/brush.h>
#include <wx/dcclient.h>

#include "platform/ui/window_geometry.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/send_message.h"
#include "platform/ui/wx_color.h"
#include "resources/resource_ids.h"
#include "session/window_messages.h"

namespace yul {

namespace {
// Rect keeps edges and wxRect keeps a size, so {10,20,40,60} becomes x 10, y 20, 30 wide and 40
// high.
wxRect ToWxRect(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }
}  // namespace

bool CMySplitter::Create(wxWindow* parent, bool vertical, wxWindow* firstPane, wxWindow* secondPane, int thickness,
                         ColorRef color) {
  m_pParent = parent;
  m_pFirst = firstPane;
  m_pSecond = secondPane;
  m_clrBar = color;
  m_geometry.vertical = vertical;
  m_geometry.thickness = thickness;
  // Without a first pane the bar starts with zero length.
  const wxRect first = firstPane != nullptr ? firstPane->GetRect() : wxRect();
  const wxSize size = vertical ? wxSize(thickness, first.height) : wxSize(first.width, thickness);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, wxID_ANY, wxPoint(0, 0), size, wxBORDER_NONE)) return false;
  m_cursor = vertical ? wxCursor(wxCURSOR_SIZEWE) : LoadResourceCursor(res::IDC_SPLIT_NS);
  SetCursor(m_cursor);
  const wxSize client = parent->GetClientSize();
  // The limits are the parent's client area at creation; a later parent resize leaves them
  // unchanged until SetLimits is called.
  m_geometry.limits = {0, 0, client.x, client.y};
  Bind(wxEVT_PAINT, &CMySplitter::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CMySplitter::OnLeftDown, this);
  // wx reports the second press of a quick double click only as a double click.
  Bind(wxEVT_LEFT_DCLICK, &CMySplitter::OnLeftDown, this);
  Bind(wxEVT_MOTION, &CMySplitter::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CMySplitter::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMySplitter::OnCaptureLost, this);
  return true;
}

wxRect CMySplitter::GetLimits() const { return ToWxRect(m_geometry.limits); }

Rect CMySplitter::BarInParent() const {
  const wxRect r = GetRect();
  // Back to edges; right and bottom are one past the last pixel.
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}

wxRect CMySplitter::GetFirstPaneRect() const { return ToWxRect(FirstPaneRect(m_geometry, BarInParent())); }
wxRect CMySplitter::GetSecondPaneRect() const { return ToWxRect(SecondPaneRect(m_geometry, BarInParent())); }

void CMySplitter::PlaceBar(int position) {
  MoveBar(position);
  // The ratio comes from where the clamped bar actually ended up, not from the requested position.
  m_dRatio = BarRatio(m_geometry, BarInParent());
}

void CMySplitter::MoveBar(int position) {
  const int p = ClampBarPosition(m_geometry, position);
  if (m_geometry.vertical) {
    // A vertical bar is pinned to the limits' top and a horizontal one to their left, so only the
    // cross-axis coordinate moves.
    MoveWindowTo(*this, p, m_geometry.limits.top);
  } else {
    MoveWindowTo(*this, m_geometry.limits.left, p);
  }
}

void CMySplitter::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.SetBackground(wxBrush(ToWxColour(m_clrBar)));
  dc.Clear();
}

void CMySplitter::OnLeftDown(wxMouseEvent& event) {
  // A second press during a drag must not reset the grab point.
  if (m_bDragging) return;
  m_bDragging = true;
  // Motion subtracts this offset so the bar does not jump: grabbing at x 2 and moving the pointer
  // to parent x 150 places a vertical bar at 148.
  m_grab = event.GetPosition();
  CaptureMouse();
}

void CMySplitter::OnMotion(wxMouseEvent& event) {
  if (!m_bDragging) return;
  // The bar follows the pointer across its direction only.
  const wxPoint inParent = m_pParent->ScreenToClient(ClientToScreen(event.GetPosition()));
  PlaceBar(m_geometry.vertical ? inParent.x - m_grab.x : inParent.y - m_grab.y);
  // Update paints the parent's invalid areas now instead of waiting for the next paint cycle.
  m_pParent->Update();
}

void CMySplitter::OnLeftUp(wxMouseEvent&) {
  if (HasCapture()) ReleaseMouse();
  EndDrag();
}

// Also when the capture is taken away: a drag always ends with one message.
void CMySplitter::OnCaptureLost(wxMouseCaptureLostEvent&) { EndDrag(); }

void CMySplitter::EndDrag() {
  // A release without a press, or a capture loss after the release, sends nothing.
  if (!m_bDragging) return;
  m_bDragging = false;
  m_dRatio = BarRatio(m_geometry, BarInParent());
  // The bar's address goes in wParam so a parent with several bars can tell which one moved.
  SendWindowMessage(m_pParent, WindowMessage(UM_SPLITTER_MOVED, reinterpret_cast<std::uintptr_t>(this), 0));
}

}  // namespace yul
