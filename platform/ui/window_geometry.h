#pragma once
// Placing windows at any position, -1 included (wx otherwise reads -1 as
// "leave as it is"), and placing panes into the rectangles their owners lay
// out.

#include <algorithm>

#include <wx/window.h>

#include "platform/core/rect.h"

namespace yul {

inline void MoveWindowTo(wxWindow& window, int x, int y) {
  const wxSize size = window.GetSize();
  window.SetSize(x, y, size.x, size.y, wxSIZE_ALLOW_MINUS_ONE);
}

inline void PlaceWindow(wxWindow& window, int x, int y, int width, int height) {
  window.SetSize(x, y, width, height, wxSIZE_ALLOW_MINUS_ONE);
}

// Places a pane into a rectangle of its parent. GTK applies no width or
// height below a pixel (nor below a widget's own least size): a window given
// one stays where it was, drawn and taking clicks. So a pane given less room
// than `least` (a pixel unless said) is hidden instead, and shown again, at
// its new place, as soon as it has the room. The window keeps the rectangle
// asked for either way.
inline void PlacePane(wxWindow& pane, const wxRect& r, const wxSize& least = wxSize(1, 1)) {
  const int width = std::max(0, r.width);
  const int height = std::max(0, r.height);
  const bool room = width >= std::max(1, least.x) && height >= std::max(1, least.y);
  if (!room && pane.IsShown()) pane.Hide();
  PlaceWindow(pane, r.x, r.y, width, height);
  if (room && !pane.IsShown()) pane.Show();
}

inline void PlacePane(wxWindow& pane, const Rect& r, const wxSize& least = wxSize(1, 1)) {
  PlacePane(pane, wxRect(r.left, r.top, r.Width(), r.Height()), least);
}

}  // namespace yul
