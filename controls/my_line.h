#pragma once
// A thin coloured line that follows the mouse (the crosshair of the charts,
// tiles and the replay bar).

#include <wx/window.h>

#include "platform/core/color_ref.h"

namespace yul {

class CMyLine : public wxWindow {
 public:
  CMyLine() = default;
  // A hidden line at (-1,-1), thickness x length (vertical) or length x
  // thickness; a length of 0 spans the whole virtual screen.
  bool Create(wxWindow* parent, bool vertical, int length, int thickness, ColorRef color);

  // Shows the line; a vertical line moves to x and keeps its y, a
  // horizontal one moves to y and keeps its x.
  void MoveTo(int x, int y);
  void Hide();
  bool IsVertical() const { return m_bVertical; }

 private:
  void OnPaint(wxPaintEvent&);

  bool m_bVertical = true;
  ColorRef m_clrLine = Rgb(203, 23, 67);
  int m_nThickness = 1;
};

}  // namespace yul
