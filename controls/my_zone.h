#pragma once
// The translucent cyan overlay of the chart's drag selection: a hidden child
// with a thin border that its owner shows and moves; it paints cyan at alpha
// 110 over whatever lies under it.

#include <wx/window.h>

namespace yul {

class CMyZone : public wxWindow {
 public:
  CMyZone() = default;
  bool Create(wxWindow* parent, int id, const wxRect& rect = wxRect());

 private:
  void OnPaint(wxPaintEvent&);
};

}  // namespace yul
