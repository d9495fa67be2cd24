/*
 * Draws one line of cell text. The cell is first narrowed by the padding on each side. Only when
 * the text's full width exceeds that space is it cut with an end ellipsis and measured again. It
 * is then placed by the alignment and centred vertically on the font's line height.
 */
#include "controls/cell_text.h"

#include <wx/control.h>

#include "platform/ui/wx_text.h"

namespace yul {

int DrawCellText(wxDC& dc, const std::u16string& text, const wxRect& rect, TextAlign align, int padding,
                 CellTextMetrics metrics) {
  if (text.empty()) return 0;
  const wxRect inner(rect.x + padding, rect.y, rect.width - 2 * padding, rect.height);
  // No room inside the padding: nothing is drawn, and the given width comes back unchanged, -1
  // included.
  if (inner.width <= 0) return metrics.width;
  wxString shown = ToWx(text);
  const int fullWidth = metrics.width >= 0 ? metrics.width : dc.GetTextExtent(shown).x;
  int width = fullWidth;
  // The ellipsis is worked out only for a text that does not fit.
  if (width > inner.width) {
    shown = wxControl::Ellipsize(shown, dc, wxELLIPSIZE_END, inner.width);
    width = dc.GetTextExtent(shown).x;
  }
  int x = inner.x;
  switch (align) {
    case TextAlign::kRight:
      // GetRight() is the last pixel, so adding 1 ends the text flush with the inner edge; inner x
      // 10, width 50 and a text 20 wide give x 40.
      x = inner.GetRight() + 1 - width;
      break;
    case TextAlign::kCenter:
      x = inner.x + (inner.width - width) / 2;
      break;
    case TextAlign::kLeft:
      break;
  }
  const int textHeight = metrics.textHeight > 0 ? metrics.textHeight : dc.GetCharHeight();
  dc.DrawText(shown, x, inner.y + (inner.height - textHeight) / 2);
  // The full width is returned, not the ellipsized one, so a cached value stays right when the
  // cell is wider later.
  return fullWidth;
}

}  // namespace yul
