/*
 * Creates the search popup's two-column list and paints its rows cell by cell. DrawItem walks the
 * columns from left to right, fills each cell by selection state, draws its text through
 * DrawCellText using a width kept in the model, and then draws the cell's right and bottom grid
 * lines.
 */
#include "market/stk_list_ctrl.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "controls/cell_text.h"

namespace yul {

namespace {

const wxColour kSelectedBack(51, 153, 255);
const wxColour kGridLine(226, 226, 226);
constexpr int kPadding = 6;

// Any value other than kRight or kCenter, kLeft included, ends in left alignment.
TextAlign CellAlign(ListModel::Align align) {
  switch (align) {
    case ListModel::Align::kRight:
      return TextAlign::kRight;
    case ListModel::Align::kCenter:
      return TextAlign::kCenter;
    case ListModel::Align::kLeft:
      break;
  }
  return TextAlign::kLeft;
}

}  // namespace

bool CStkListCtrl::CreateList(wxWindow* parent, int id, const wxRect& rect) {
  if (!Create(parent, id, rect, kNoHeader | kGridLines, wxBORDER_NONE)) return false;
  InsertColumn(0, u"종목명", Align::kLeft, kNameWidth);
  InsertColumn(1, u"종목코드", Align::kRight, kCodeWidth);
  SetRowHeight(kRowHeight);
  return true;
}

void CStkListCtrl::DrawItem(wxDC& dc, int row, const wxRect& rowRect) {
  const ListModel& model = GetModel();
  const bool selected = row == GetSelectedItem();
  // The clipper keeps the fills and the grid lines, which reach one pixel past the cell, inside
  // this row.
  wxDCClipper clip(dc, rowRect);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  int x = rowRect.x;
  for (int column = 0; column < GetColumnCount(); ++column) {
    const wxRect cell(x, rowRect.y, GetColumnWidth(column), rowRect.height);
    x += cell.width;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(selected ? kSelectedBack : *wxWHITE));
    dc.DrawRectangle(cell);
    const std::u16string& text = model.GetItemTextRef(row, column);
    if (!text.empty()) {
      dc.SetTextForeground(selected ? *wxWHITE : *wxBLACK);
      // The width is measured once per text in the list's font.
      CellTextMetrics metrics;
      metrics.width = model.CachedTextWidth(row, column);
      const int width = yul::DrawCellText(dc, text, cell, CellAlign(GetColumnAlign(column)), kPadding, metrics);
      // A negative width means this cell was not measured yet; the width DrawCellText returns is
      // stored, so later paints of the row reuse it.
      if (metrics.width < 0) model.CacheTextWidth(row, column, width);
    }
    dc.SetPen(wxPen(kGridLine));
    // Each end point is one past the edge because DrawLine leaves its last point out, so the
    // corner pixel is drawn too.
    dc.DrawLine(cell.GetRight(), cell.y, cell.GetRight(), cell.GetBottom() + 1);
    dc.DrawLine(cell.x, cell.GetBottom(), cell.GetRight() + 1, cell.GetBottom());
  }
}

}  // namespace yul
