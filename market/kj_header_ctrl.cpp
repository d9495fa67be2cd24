/*
 * Paints the scan grid's header items. OnDrawItem draws the border and face in the pressed or
 * plain colours. For real columns it then adds an inner fill tinted by the title's entry, the sort
 * arrow, and the centred title.
 */
#include "market/kj_header_ctrl.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include "controls/cell_text.h"
#include "market/model/grid_title.h"

namespace yul {
namespace {

const wxColour kFace(246, 246, 246);
const wxColour kFacePressed(214, 214, 214);
const wxColour kBorder(190, 190, 190);
const wxColour kBorderPressed(140, 140, 140);
const wxColour kArrow(90, 90, 90);
const wxColour kTitleText(0, 0, 0);
constexpr int kTitleInset = 5;
constexpr int kArrowWidth = 7;
constexpr int kArrowRight = 6;  // from the item's right edge

}  // namespace

void CKJHeaderCtrl::OnDrawItem(wxDC& dc, int item, const wxRect& rect, bool pressed, bool /*highlighted*/,
                               const std::u16string& title) const {
  if (rect.IsEmpty()) return;
  dc.SetPen(wxPen(pressed ? kBorderPressed : kBorder));
  dc.SetBrush(wxBrush(pressed ? kFacePressed : kFace));
  dc.DrawRectangle(rect);
  // Item -1 is the area right of the last title, so it stops after the border and face.
  if (item < 0) return;

  const wxRect fill = wxRect(rect).Deflate(1);
  if (!fill.IsEmpty()) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(FindGridTitle(title).tinted ? kTint : backColour));
    dc.DrawRectangle(fill);
  }
  // A nonzero state draws an arrow: a positive state points up, a negative one points down.
  if (const int state = m_sort.StateOf(item); state != 0) DrawSortArrow(dc, rect, state > 0);
  if (!title.empty() && title.front() != u'@') {
    dc.SetTextForeground(kTitleText);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    DrawCellText(dc, title, rect, TextAlign::kCenter, kTitleInset);
  }
}

// A small filled triangle at the right of the item, pointing up for an
// ascending sort and down for a descending one.
void CKJHeaderCtrl::DrawSortArrow(wxDC& dc, const wxRect& rect, bool ascending) const {
  // With kArrowWidth 7 the height is 4 rows. Each row is one narrower on both sides: the widest
  // spans left to left + 7 and the narrowest left + 3 to left + 4. Ascending puts the narrowest
  // row on top. A cell too narrow to keep left past x + 1 gets no arrow.
  const int height = (kArrowWidth + 1) / 2;
  const int left = rect.GetRight() - kArrowRight - kArrowWidth + 1;
  if (left <= rect.x + 1) return;
  const int top = rect.y + (rect.height - height) / 2;
  dc.SetPen(wxPen(kArrow));
  for (int i = 0; i < height; ++i) {
    const int y = ascending ? top + i : top + height - 1 - i;
    dc.DrawLine(left + (height - 1 - i), y, left + kArrowWidth - (height - 1 - i), y);
  }
}

}  // namespace yul
