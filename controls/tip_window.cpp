/*
 * Paints a tip and measures the size its text needs, using the same line split for both. PaintTip
 * fills the client area, frames it in black, then draws each line inside the margin.
 * TipFittingSize measures those lines in a one-pixel memory context.
 */
#include "controls/tip_window.h"

#include <algorithm>
#include <vector>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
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

  // With a margin that leaves no room, only the fill and the frame are drawn.
  const wxRect area = client.Deflate(look.margin, look.margin);
  if (area.IsEmpty()) return;
  dc.SetFont(font);
  dc.SetTextForeground(ToWxColour(look.text));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  wxDCClipper clip(dc, area);
  const int lineHeight = dc.GetCharHeight();
  int y = area.y;
  for (const std::u16string& line : SplitTipLines(text)) {
    // GetBottom is the last pixel row of the area, so a line is skipped only when it starts below
    // the area; a line that is partly inside is still drawn, clipped.
    if (y >= area.GetBottom() + 1) break;
    dc.DrawText(wxControl::Ellipsize(ToWx(line), dc, wxELLIPSIZE_END, area.width), area.x, y);
    y += lineHeight;
  }
}

wxSize TipFittingSize(const TipLook& look, const wxFont& font, std::u16string_view text, const wxSize& least) {
  std::vector<std::u16string> lines = SplitTipLines(text);
  // For "ab\n" the split gives "ab" and an empty line, and the empty line is dropped, so one line
  // is counted. An empty text keeps its single empty line, so it still counts one line of height.
  if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  // The same metrics as the paint's memory context.
  wxBitmap probe(1, 1);
  wxMemoryDC dc(probe);
  dc.SetFont(font);
  int width = 0;
  for (const std::u16string& line : lines) width = std::max(width, dc.GetTextExtent(ToWx(line)).x);
  const int height = static_cast<int>(lines.size()) * dc.GetCharHeight();
  // The margin counts on both sides. For a widest line of 40 pixels and a margin of 1, the width
  // is 42 unless `least` is wider.
  return {std::max(least.x, width + 2 * look.margin), std::max(least.y, height + 2 * look.margin)};
}

}  // namespace yul
