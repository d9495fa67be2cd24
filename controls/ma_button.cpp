/*
 * Paints the moving-average switch: a dark-framed square in the face colour and, only when
 * checked, a white tick of two lines whose ends and pen width come from MACheckMark.
 */
#include "controls/ma_button.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include "controls/button_look.h"
#include "platform/ui/frame_pen.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/wx_color.h"

namespace yul {

void CMAButton::DrawItem(wxDC& target, const wxRect& item) {
  CMemoryDC dc(target, item);
  dc.SetPen(FramePen(wxColour(50, 50, 50)));
  dc.SetBrush(wxBrush(ToWxColour(GetFaceColor())));
  dc.DrawRectangle(item);
  if (!GetCheck()) return;
  // wxRect's right and bottom are inclusive, so adding one hands MACheckMark exclusive edges.
  const CheckMark m = MACheckMark({item.GetLeft(), item.GetTop(), item.GetRight() + 1, item.GetBottom() + 1});
  dc.SetPen(wxPen(*wxWHITE, m.penWidth));
  dc.DrawLine(m.first.x0, m.first.y0, m.first.x1, m.first.y1);
  dc.DrawLine(m.second.x0, m.second.y0, m.second.x1, m.second.y1);
}

}  // namespace yul
