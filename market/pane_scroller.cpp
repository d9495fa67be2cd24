#include "market/pane_scroller.h"

#include <wx/settings.h>

#include "platform/ui/window_geometry.h"

namespace yul {
namespace {

int Orientation(ScrollBar bar) { return bar == ScrollBar::kVertical ? wxVERTICAL : wxHORIZONTAL; }

}  // namespace

WxPaneScroller::WxPaneScroller(wxWindow& window) : m_window(window) { m_scroller.window = this; }

void WxPaneScroller::OnScroll(wxScrollWinEvent& event) {
  const wxEventType type = event.GetEventType();
  ScrollCode code = ScrollCode::kEndScroll;
  if (type == wxEVT_SCROLLWIN_LINEUP) code = ScrollCode::kLineUp;
  else if (type == wxEVT_SCROLLWIN_LINEDOWN) code = ScrollCode::kLineDown;
  else if (type == wxEVT_SCROLLWIN_PAGEUP) code = ScrollCode::kPageUp;
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN) code = ScrollCode::kPageDown;
  else if (type == wxEVT_SCROLLWIN_THUMBTRACK) code = ScrollCode::kThumbTrack;
  else if (type == wxEVT_SCROLLWIN_THUMBRELEASE) code = ScrollCode::kThumbPosition;
  else if (type == wxEVT_SCROLLWIN_TOP) code = ScrollCode::kTop;
  else if (type == wxEVT_SCROLLWIN_BOTTOM) code = ScrollCode::kBottom;
  m_trackPosition = event.GetPosition();
  if (event.GetOrientation() == wxVERTICAL) {
    m_scroller.OnVScroll(code);
  } else {
    m_scroller.OnHScroll(code);
  }
  m_trackPosition = -1;
}

bool WxPaneScroller::OnMouseWheel(const wxMouseEvent& event) {
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) return false;
  m_wheelLines = event.IsPageScroll() ? CPaneScroller::kPageScroll : event.GetLinesPerAction();
  return m_scroller.OnMouseWheel(event.GetWheelRotation()) != 0;
}

Rect WxPaneScroller::ClientRect() const {
  const wxSize client = m_window.GetClientSize();
  return {0, 0, client.x, client.y};
}

Rect WxPaneScroller::WindowRectInClient() const {
  const wxPoint origin = m_window.GetClientAreaOrigin();
  const wxSize size = m_window.GetSize();
  return {-origin.x, -origin.y, size.x - origin.x, size.y - origin.y};
}

int WxPaneScroller::BarThickness(ScrollBar bar) const {
  return wxSystemSettings::GetMetric(bar == ScrollBar::kVertical ? wxSYS_VSCROLL_X : wxSYS_HSCROLL_Y, &m_window);
}

void WxPaneScroller::SetBar(ScrollBar bar, int max, int page, int position) {
  // wx counts the range's length (0..max is max + 1 long); nothing to scroll
  // is a range of 0, which the window's style keeps shown and disabled.
  if (max > 0) {
    m_window.SetScrollbar(Orientation(bar), position, page, max + 1, true);
  } else {
    m_window.SetScrollbar(Orientation(bar), 0, 0, 0, true);
  }
}

int WxPaneScroller::BarPosition(ScrollBar bar) const { return m_window.GetScrollPos(Orientation(bar)); }

void WxPaneScroller::SetBarPosition(ScrollBar bar, int position) {
  m_window.SetScrollPos(Orientation(bar), position, true);
}

int WxPaneScroller::TrackPosition(ScrollBar bar) const {
  return m_trackPosition >= 0 ? m_trackPosition : BarPosition(bar);
}

// The shown child windows move as the pixels would. wxGTK's own window
// scrolling also allocates the hidden children (the board's spare tiles),
// which GTK refuses with a warning each; a hidden child is placed again by
// its owner when it is shown.
void WxPaneScroller::ScrollContents(int dx, int dy) {
  if (m_mover) {
    m_mover();
    m_window.Refresh(false);
    return;
  }
  for (wxWindow* child : m_window.GetChildren()) {
    if (!child->IsShown() || child->IsTopLevel()) continue;
    const wxRect r = child->GetRect();
    PlaceWindow(*child, r.x + dx, r.y + dy, r.width, r.height);
  }
  m_window.Refresh(false);
}

}  // namespace yul
