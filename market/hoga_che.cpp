/*
 * Fills and draws the tick list. AddTick inserts a row with the time text and the comma-formatted
 * price and volume, sets each cell's colour, and trims the list to kMaxTicks rows. DrawItem
 * stripes every row, then draws each cell in its colour.
 */
#include "market/hoga_che.h"

#include <cstdio>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "platform/core/text_slice.h"
#include "platform/ui/fonts.h"
#include "platform/ui/wx_color.h"
#include "session/number_format.h"

namespace yul {
namespace {

constexpr ColorRef kText = Rgb(50, 50, 50);
constexpr ColorRef kUp = Rgb(244, 35, 6);
constexpr ColorRef kDown = Rgb(18, 73, 192);
constexpr int kTextPadding = 2;

// "%06d" of the time shown as HH:MM:SS.
std::u16string TickTime(std::int32_t time) {
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, "%06d", time);
  const std::u16string t(buf, buf + n);
  std::u16string out(Mid(t, 0, 2));
  out += u':';
  out += Mid(t, 2, 2);
  out += u':';
  out += Mid(t, 4, 2);
  return out;
}

}  // namespace

bool CHogaChe::CreateList(wxWindow* parent, int id, const wxRect& rect) {
  return Create(parent, id, rect, CListCtrlEx::kNoHeader);
}

void CHogaChe::InsertTickColumns() {
  InsertColumn(0, u"시간", Align::kLeft, 60);
  InsertColumn(1, u"가격", Align::kRight, 80);
  InsertColumn(2, u"체결량", Align::kRight, 80);
}

void CHogaChe::AddTick(const CPKT& quote, int row) {
  const int r = InsertItem(row, TickTime(quote.time));
  SetItemUserData(r, nullptr);
  SetCellColors(r, 0, kText);
  SetItemText(r, 1, FormatComma(quote.price));
  // A sign below 3 gives the up colour, exactly 3 the plain text colour, and anything above 3 the
  // down colour.
  SetCellColors(r, 1, quote.sign < 3 ? kUp : quote.sign == 3 ? kText : kDown);
  SetItemText(r, 2, FormatComma(quote.tickVolume));
  // Only a side of exactly "+" counts as up; any other side, the empty one included, gets the down
  // colour.
  SetCellColors(r, 2, quote.side == u"+" ? kUp : kDown);
  if (r == 0) RefreshItem(0);
  // The row is inserted first, so the list can hold kMaxTicks + 1 rows. The row at index kMaxTicks
  // then goes, which is the bottom row when ticks arrive at row 0. Its record is freed before the
  // row itself.
  if (GetItemCount() > kMaxTicks) {
    DeleteItemData(kMaxTicks);
    DeleteItem(kMaxTicks);
  }
}

void CHogaChe::ClearTicks() {
  DeleteAllItemData();
  DeleteAllItems();
}

void CHogaChe::DrawItem(wxDC& dc, int row, const wxRect& rowRect) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(row % 2 == 0 ? wxColour(248, 248, 248) : *wxWHITE));
  dc.DrawRectangle(rowRect);
  dc.SetFont(FontNormal());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // The stripe is painted before this check, so a row without a record still shows its background.
  if (GetItemData(row) == nullptr) return;
  int x = rowRect.x;
  for (int column = 0; column < GetColumnCount(); ++column) {
    const CellInfo* cell = FindCellInfo(row, column);
    if (cell == nullptr) return;
    const int width = GetColumnWidth(column);
    // A cell whose colour is kNoColor falls back to black.
    dc.SetTextForeground(cell->text != kNoColor ? ToWxColour(cell->text) : *wxBLACK);
    DrawCellText(dc, row, column, wxRect(x, rowRect.y, width, rowRect.height), kTextPadding);
    x += width;
  }
}

}  // namespace yul
