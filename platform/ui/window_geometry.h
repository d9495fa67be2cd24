#pragma once
// Placing windows at any position, -1 included (wx otherwise reads -1 as
// "leave as it is").

#include <wx/window.h>

namespace yul {

inline void MoveWindowTo(wxWindow& window, int x, int y) {
  const wxSize size = window.GetSize();
  window.SetSize(x, y, size.x, size.y, wxSIZE_ALLOW_MINUS_ONE);
}

inline void PlaceWindow(wxWindow& window, int x, int y, int width, int height) {
  window.SetSize(x, y, width, height, wxSIZE_ALLOW_MINUS_ONE);
}

}  // namespace yul
