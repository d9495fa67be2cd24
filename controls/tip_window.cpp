#include "controls/tip_window.h"

#include <wx/brush.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/pen.h>

#include "controls/tip_text.h"
#include "platform/ui/frame_pen.h"
#include "platform/ui/fonts.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/wx_color.h"
#include "platform/ui/wx_text.h"

namespace yul {

void PaintTip(wxWindow& window, const TipLook& look, const wxFont& font, const std::u16string& text) {
  wxPaintDC target(&window);
  const wxRect client(window.GetClientSize());
  CMemoryDC dc(target, client);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(ToWxColour(look.back)));
  dc.DrawRectangle(client);
  dc.SetPen(FramePen(*wxBLACK));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(client);

  const wxRect area = client.Deflate(look.margin, look.margin);
  if (area.IsEmpty()) return;
  dc.SetFont(font);
  dc.SetTextForeground(ToWxColour(look.text));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  wxDCClipper clip(dc, area);
  const int lineHeight = dc.GetCharHeight();
  int y = area.y;
  for (const std::u16string& line : SplitTipLines(text)) {
    if (y >= area.GetBottom() + 1) break;
    dc.DrawText(wxControl::Ellipsize(ToWx(line), dc, wxELLIPSIZE_END, area.width), area.x, y);
    y += lineHeight;
  }
}

}  // namespace yul
