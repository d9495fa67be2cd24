/*
 * A report-style list window that draws itself: a ListModel holds the columns, rows, selection,
 * colours and cached text widths, and this class turns that model into pixels, scroll bars and
 * wxListEvent notifications. Each mutator changes the model first, then recomputes the scroll bars
 * and repaints the smallest area it can; while the window is frozen that work is skipped and done
 * once in DoThaw. Painting goes through a memory DC clipped to the update box and draws the
 * header, then only the rows the box reaches. A press on the header either resizes a column from
 * its divider or presses a title, which becomes a click or a drag once the pointer moves far
 * enough; both end in EndHeaderDrag on release or on losing the capture.
 */
#include "controls/list_ctrl_ex.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/pen.h>

#include "controls/cell_text.h"
#include "platform/ui/fonts.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/wx_color.h"
#include "platform/ui/wx_text.h"
#include "session/window_messages.h"

namespace yul {

// Click and double-click events carry the row in m_itemIndex, -1 when the press hit no row; the
// column-order event carries the moved column in m_col and its new position in GetInt.
wxDEFINE_EVENT(EVT_LISTEX_CLICK, wxListEvent);
wxDEFINE_EVENT(EVT_LISTEX_DBLCLK, wxListEvent);
wxDEFINE_EVENT(EVT_LISTEX_COLUMN_ORDER, wxListEvent);

namespace {

const wxColour kSelectionBack(51, 153, 255);
const wxColour kGrid(226, 226, 226);
const wxColour kHeaderFace(240, 240, 240);
const wxColour kHeaderLine(200, 200, 200);
const wxColour kHeaderPressed(218, 218, 218);
const wxColour kDropMark(0, 0, 128);
// The horizontal inset on both sides of cell texts and header titles.
constexpr int kCellPadding = 6;
// The pixels on each side of a column edge that still count as its divider when passed to
// DividerAt.
constexpr int kDividerSlop = 3;
// How far a pressed title moves before it is being dragged, not clicked.
constexpr int kDragThreshold = 4;

// Maps the model's alignment to wx label flags, always centred vertically; kLeft, and any value
// not listed, fall through to the left alignment at the end.
int WxAlign(ListModel::Align a) {
  switch (a) {
    case ListModel::Align::kRight:
      return wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL;
    case ListModel::Align::kCenter:
      return wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
    case ListModel::Align::kLeft:
      break;
  }
  return wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL;
}

}  // namespace

CListCtrlEx::CListCtrlEx() = default;

// The row records go with the model, the hook reference with m_hook.
CListCtrlEx::~CListCtrlEx() = default;

// The list style is kept for the window's own use; the window style always gets both scroll bars
// and wxWANTS_CHARS, so arrows, Enter and Tab reach OnKeyDown instead of being taken for dialog
// navigation.
bool CListCtrlEx::Create(wxWindow* parent, int id, const wxRect& rect, long listStyle, long windowStyle) {
  m_nListStyle = listStyle;
  // With the paint background style wx erases nothing; PaintTo fills the whole update box itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(),
                        windowStyle | wxVSCROLL | wxHSCROLL | wxWANTS_CHARS))
    return false;
  SetFont(FontNormal());
  Bind(wxEVT_PAINT, &CListCtrlEx::OnPaint, this);
  Bind(wxEVT_SIZE, &CListCtrlEx::OnSize, this);
  Bind(wxEVT_SCROLLWIN_TOP, &CListCtrlEx::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_BOTTOM, &CListCtrlEx::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEUP, &CListCtrlEx::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEDOWN, &CListCtrlEx::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEUP, &CListCtrlEx::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CListCtrlEx::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CListCtrlEx::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CListCtrlEx::OnScroll, this);
  Bind(wxEVT_MOUSEWHEEL, &CListCtrlEx::OnWheel, this);
  Bind(wxEVT_LEFT_DOWN, &CListCtrlEx::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CListCtrlEx::OnLeftDClick, this);
  Bind(wxEVT_MOTION, &CListCtrlEx::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CListCtrlEx::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CListCtrlEx::OnCaptureLost, this);
  Bind(wxEVT_KEY_DOWN, &CListCtrlEx::OnKeyDown, this);
  // Sets the bar ranges for the still empty model, so the bars match the content from the start.
  UpdateScrollbars();
  return true;
}

// --- columns and rows --------------------------------------------------------

int CListCtrlEx::InsertColumn(int column, std::u16string_view title, Align align, int width) {
  // The model's returned index is passed on; the total width changed, so the horizontal bar is
  // recomputed.
  const int index = m_model.InsertColumn(column, std::u16string(title), align, width);
  UpdateScrollbars();
  Refresh(false);
  return index;
}

bool CListCtrlEx::DeleteColumn(int column) {
  if (!m_model.DeleteColumn(column)) return false;
  UpdateScrollbars();
  Refresh(false);
  return true;
}

bool CListCtrlEx::SetColumnWidth(int column, int width) {
  if (!m_model.SetColumnWidth(column, width)) return false;
  UpdateScrollbars();
  Refresh(false);
  return true;
}

// Reordering only moves columns sideways and leaves the total width as it was, so unlike a width
// change no scroll bar update is needed.
bool CListCtrlEx::SetColumnOrder(const std::vector<int>& order) {
  if (!m_model.SetColumnOrder(order)) return false;
  Refresh(false);
  return true;
}

bool CListCtrlEx::SetColumnPosition(int column, int position) {
  if (!m_model.SetColumnPosition(column, position)) return false;
  Refresh(false);
  return true;
}

CListCtrlEx::Align CListCtrlEx::GetColumnAlign(int column) const {
  const ListModel::Column* c = m_model.GetColumn(column);
  return c != nullptr ? c->align : Align::kLeft;
}

int CListCtrlEx::InsertItem(int row, std::u16string_view text) {
  const int index = m_model.InsertItem(row, std::u16string(text));
  UpdateScrollbars();
  // While frozen, the return skips the repaint; DoThaw repaints everything.
  if (IsFrozen()) return index;  // thawing repaints
  // The rows from here down have moved.
  const wxSize client = GetClientSize();
  // Repaints from the inserted row or the top row, whichever is lower, to the bottom: inserting
  // row 2 while row 5 is on top pushes every visible row down, so all of them are redrawn.
  const wxRect from = GetItemRect(std::max(index, m_nTopRow));
  if (from.y < client.y) RefreshRect(wxRect(0, from.y, client.x, client.y - from.y), false);
  return index;
}

bool CListCtrlEx::SetItemText(int row, int column, std::u16string_view text) {
  if (!m_model.SetItemText(row, column, std::u16string(text))) return false;
  RefreshItem(row);
  return true;
}

bool CListCtrlEx::DeleteItem(int row) {
  // Read before deleting, because after DeleteItem the model's selection may no longer name that
  // row.
  const int selected = m_model.GetSelection();
  if (!m_model.DeleteItem(row)) return false;
  // Keeps the last page full: 50 rows with 20 per page allow a top row of at most 30.
  const int maxTop = std::max(0, GetItemCount() - GetCountPerPage());
  if (m_nTopRow > maxTop) m_nTopRow = maxTop;
  UpdateScrollbars();
  Refresh(false);
  // Sent after the repaint and only when the deleted row was the selected one; the index names a
  // row that no longer exists.
  if (selected == row) Notify(wxEVT_LIST_ITEM_DESELECTED, row);
  return true;
}

void CListCtrlEx::DeleteAllItems() {
  m_model.DeleteAllItems();
  m_nTopRow = 0;
  UpdateScrollbars();
  Refresh(false);
}

void CListCtrlEx::SortItems(const std::function<int(int, int)>& compare) {
  m_model.SortItems(compare);
  Refresh(false);
}

bool CListCtrlEx::SetItemUserData(int row, void* user) { return m_model.SetItemUserData(row, user); }

int CListCtrlEx::DeleteItemData(int row) { return m_model.DeleteItemData(row); }

void CListCtrlEx::DeleteAllItemData() {
  m_model.DeleteAllItemData();
  Refresh(false);
}

bool CListCtrlEx::SetCellColors(int row, int column, ColorRef text, ColorRef back) {
  if (!m_model.SetCellColors(row, column, text, back)) return false;
  RefreshItem(row);
  return true;
}

void CListCtrlEx::SetDefaultColors(ColorRef back, ColorRef text) {
  m_model.defaultBack = back;
  m_model.defaultText = text;
  Refresh(false);
}

bool CListCtrlEx::SetFont(const wxFont& font) {
  // The cached widths were measured in the old font and would misplace right- or centre-aligned
  // texts.
  m_model.ForgetTextWidths();
  return wxWindow::SetFont(font);
}

// --- geometry ----------------------------------------------------------------

int CListCtrlEx::GetCountPerPage() const {
  // At least one row even when the client area is shorter than a row; with rows starting at 20, a
  // client height of 230 and rows 21 high it is (230 - 20) / 21 = 10.
  return std::max(1, (GetClientSize().y - RowsTop()) / std::max(1, m_nRowHeight));
}

wxRect CListCtrlEx::GetItemRect(int row) const {
  // The row spans all columns or the visible width, whichever is wider, so a selected row's
  // background reaches the right edge; rows above the top row get a y above the rows area.
  const int width = std::max(m_model.TotalWidth(), GetClientSize().x + m_nScrollX);
  return {-m_nScrollX, RowsTop() + (row - m_nTopRow) * m_nRowHeight, width, m_nRowHeight};
}

wxRect CListCtrlEx::GetCellRect(int row, int column) const {
  const wxRect r = GetItemRect(row);
  return {r.x + m_model.ColumnLeft(column), r.y, m_model.GetColumnWidth(column), r.height};
}

wxRect CListCtrlEx::GetHeaderRect() const { return HasHeader() ? wxRect(0, 0, GetClientSize().x, kHeaderHeight) : wxRect(); }

int CListCtrlEx::HitTest(const wxPoint& point) const {
  // -1 over the header or right of the last column; otherwise the row follows from y: with rows
  // starting at 20, rows 21 high and row 10 on top, y = 62 gives 10 + 42 / 21 = 12.
  if (point.y < RowsTop() || point.x + m_nScrollX >= m_model.TotalWidth()) return -1;
  const int row = m_nTopRow + (point.y - RowsTop()) / std::max(1, m_nRowHeight);
  return m_model.IsValidRow(row) ? row : -1;
}

int CListCtrlEx::HitTestColumn(const wxPoint& point) const {
  if (point.y < 0 || point.y >= GetClientSize().y) return -1;
  // In the header any x over a column counts; in the rows area only a point over an existing row
  // does.
  if (point.y >= RowsTop() && HitTest(point) < 0) return -1;
  return m_model.ColumnAt(point.x + m_nScrollX);
}

void CListCtrlEx::RefreshItem(int row) {
  if (IsFrozen()) return;
  const wxRect r = GetItemRect(row);
  // Rows scrolled out of the rows area need no repaint; a visible row is redrawn across the whole
  // client width.
  if (r.GetBottom() < RowsTop() || r.y >= GetClientSize().y) return;
  RefreshRect(wxRect(0, r.y, GetClientSize().x, r.height), false);
}

void CListCtrlEx::SetRowHeight(int height) {
  m_nRowHeight = std::max(1, height);
  UpdateScrollbars();
  Refresh(false);
}

// --- scrolling -----------------------------------------------------------------

void CListCtrlEx::UpdateScrollbars() {
  // Before Create there is no window to set bars on; while frozen DoThaw catches up.
  if (GetHandle() == nullptr || IsFrozen()) return;
  // The view is clamped only to the content here: GTK reports passing client
  // sizes while it shows or hides the bars, and the user's scrolling clamps
  // to the page itself (ScrollTo).
  m_nTopRow = std::clamp(m_nTopRow, 0, std::max(0, GetItemCount() - 1));
  m_nScrollX = std::clamp(m_nScrollX, 0, std::max(0, m_model.TotalWidth() - 1));
  // The bars are reset only when the page, row count or widths changed; otherwise only their
  // positions move.
  const ScrollState state{GetCountPerPage(), GetItemCount(), std::max(1, GetClientSize().x), m_model.TotalWidth()};
  if (state == m_scroll) {
    SetScrollPos(wxVERTICAL, m_nTopRow);
    SetScrollPos(wxHORIZONTAL, m_nScrollX);
    return;
  }
  m_scroll = state;
  // The vertical bar counts rows, the horizontal one pixels.
  SetScrollbar(wxVERTICAL, m_nTopRow, state.page, state.rows);
  SetScrollbar(wxHORIZONTAL, m_nScrollX, state.width, state.totalWidth);
}

void CListCtrlEx::DoThaw() {
  // The base thaw runs first, so the frozen check in UpdateScrollbars passes and the skipped bar
  // and paint work is done here.
  wxWindow::DoThaw();
  UpdateScrollbars();
  Refresh(false);
}

// Clamps to the last full page: 100 rows at 20 per page allow a top row of 80; columns 900 wide in
// a 600-pixel client allow x up to 300. An unchanged position returns before any repaint.
void CListCtrlEx::ScrollTo(int topRow, int scrollX) {
  const int maxTop = std::max(0, GetItemCount() - GetCountPerPage());
  const int maxX = std::max(0, m_model.TotalWidth() - GetClientSize().x);
  topRow = std::clamp(topRow, 0, maxTop);
  scrollX = std::clamp(scrollX, 0, maxX);
  if (topRow == m_nTopRow && scrollX == m_nScrollX) return;
  m_nTopRow = topRow;
  m_nScrollX = scrollX;
  // The whole bar again: its page may be stale when the client area changed
  // without a size event (the scroll bars themselves appearing).
  UpdateScrollbars();
  Refresh(false);
}

void CListCtrlEx::EnsureVisible(int row) {
  if (!m_model.IsValidRow(row)) return;
  // Only the top row changes; the horizontal scroll stays where it is.
  ScrollTo(TopRowToShow(m_nTopRow, row, GetCountPerPage()), m_nScrollX);
}

void CListCtrlEx::EnsureCellVisible(int row, int column) {
  if (!m_model.IsValidRow(row) || column < 0 || column >= GetColumnCount()) return;
  const int left = m_model.ColumnLeft(column);
  const int right = left + m_model.GetColumnWidth(column);
  const int width = GetClientSize().x;
  int x = m_nScrollX;
  // The left edge is tested last and wins when the column is wider than the client: a column from
  // 100 to 800 in a 600-pixel client scrolled to 0 first gives x = 200, then x = 100.
  if (right > x + width) x = right - width;
  if (left < x) x = left;
  ScrollTo(TopRowToShow(m_nTopRow, row, GetCountPerPage()), x);
}

void CListCtrlEx::OnScroll(wxScrollWinEvent& event) {
  const bool vertical = event.GetOrientation() == wxVERTICAL;
  const int page = vertical ? GetCountPerPage() : GetClientSize().x;
  // A line is one row vertically and 20 pixels horizontally; a page is a screenful of each.
  const int line = vertical ? 1 : 20;
  int pos = vertical ? m_nTopRow : m_nScrollX;
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_SCROLLWIN_TOP) {
    pos = 0;
  } else if (type == wxEVT_SCROLLWIN_BOTTOM) {
    // Past the end on purpose: ScrollTo clamps it to the last full page.
    pos = vertical ? GetItemCount() : m_model.TotalWidth();
  } else if (type == wxEVT_SCROLLWIN_LINEUP) {
    pos -= line;
  } else if (type == wxEVT_SCROLLWIN_LINEDOWN) {
    pos += line;
  } else if (type == wxEVT_SCROLLWIN_PAGEUP) {
    pos -= page;
  } else if (type == wxEVT_SCROLLWIN_PAGEDOWN) {
    pos += page;
  } else {
    // Thumb tracking and release carry the new position in the event.
    pos = event.GetPosition();
  }
  if (vertical) {
    ScrollTo(pos, m_nScrollX);
  } else {
    ScrollTo(m_nTopRow, pos);
  }
}

void CListCtrlEx::OnWheel(wxMouseEvent& event) {
  // Whole notches, e.g. a rotation of 240 with a delta of 120 gives 2; vertically each notch moves
  // 3 rows, with positive rotation scrolling up, horizontally 20 pixels.
  const int notches = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
  if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
    ScrollTo(m_nTopRow, m_nScrollX + notches * 20);
  } else {
    ScrollTo(m_nTopRow - notches * 3, m_nScrollX);
  }
}

void CListCtrlEx::OnSize(wxSizeEvent& event) {
  UpdateScrollbars();
  Refresh(false);
  // Skipped so the default size handling still runs.
  event.Skip();
}

// --- painting ----------------------------------------------------------------

void CListCtrlEx::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // Only the damaged part is drawn: one row when one row changed.
  PaintTo(dc, GetUpdateRegion().GetBox().Intersect(wxRect(GetClientSize())));
}

void CListCtrlEx::PaintTo(wxDC& target, const wxRect& update) {
  if (update.IsEmpty()) return;
  CMemoryDC dc(target, update);
  dc.SetFont(GetFont());
  // Kept for DrawCellText, which then needs not measure the line height again.
  m_nTextHeight = dc.GetCharHeight();
  // With no default background set the list is white.
  const ColorRef back = m_model.defaultBack != kNoColor ? m_model.defaultBack : Rgb(255, 255, 255);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(ToWxColour(back)));
  dc.DrawRectangle(update);
  const wxSize client = GetClientSize();
  // The header is drawn only when the update reaches into it.
  if (HasHeader() && update.y < kHeaderHeight) DrawHeader(dc, GetHeaderRect());

  const RowRange rows = VisibleRows(m_nTopRow, GetItemCount(), m_nRowHeight, client.y - RowsTop());
  const int rowHeight = std::max(1, m_nRowHeight);
  // The first row the update touches: with rows starting at 20, rows 21 high and row 10 on top, an
  // update at y = 62 starts at row 12; the max keeps it within the visible rows.
  const int first = std::max(rows.first, m_nTopRow + (update.y - RowsTop()) / rowHeight);
  // The rows the update reaches; none when it lies in the header only.
  const int last = update.GetBottom() < RowsTop()
                       ? first
                       : std::min(rows.last, m_nTopRow + (update.GetBottom() - RowsTop()) / rowHeight + 1);
  // Called only when at least one row will be drawn, with the whole range at once.
  if (first < last) PrepareRows(first, last);
  for (int row = first; row < last; ++row) {
    const wxRect r = GetItemRect(row);
    // Rows are in order, so the first one below the update ends the loop.
    if (r.y > update.GetBottom()) break;
    DrawItem(dc, row, r);
  }
}

void CListCtrlEx::DrawCellText(wxDC& dc, int row, int column, const wxRect& cell, int padding) {
  const std::u16string& text = m_model.GetItemTextRef(row, column);
  if (text.empty() || cell.width - 2 * padding <= 0) return;
  // Texts are measured once in the list's own font.
  const bool ownFont = dc.GetFont() == GetFont();
  CellTextMetrics metrics;
  if (ownFont) {
    metrics.width = m_model.CachedTextWidth(row, column);
    if (m_nTextHeight > 0) metrics.textHeight = m_nTextHeight;
  }
  TextAlign align = TextAlign::kLeft;
  switch (GetColumnAlign(column)) {
    case Align::kRight:
      align = TextAlign::kRight;
      break;
    case Align::kCenter:
      align = TextAlign::kCenter;
      break;
    case Align::kLeft:
      break;
  }
  const int width = yul::DrawCellText(dc, text, cell, align, padding, metrics);
  // The width yul::DrawCellText returns is stored only in the list's font and only when no cached
  // width was found (negative).
  if (ownFont && metrics.width < 0) m_model.CacheTextWidth(row, column, width);
}

void CListCtrlEx::DrawItem(wxDC& dc, int row, const wxRect& rowRect) {
  // A selected row ignores its cell colours and uses the highlight with white text.
  const bool selected = row == m_model.GetSelection();
  const int width = GetClientSize().x;
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  int left = rowRect.x;
  // Columns are walked in display order with the left edge running on; cells off screen are
  // skipped but still move the edge.
  for (const int column : m_model.GetColumnOrder()) {
    const wxRect cell(left, rowRect.y, m_model.GetColumnWidth(column), rowRect.height);
    left += cell.width;
    if (cell.GetRight() < 0 || cell.x >= width) continue;
    const ListModel::CellColors colors = m_model.ResolveCellColors(row, column);
    wxColour back = colors.back != kNoColor ? ToWxColour(colors.back) : *wxWHITE;
    wxColour text = colors.text != kNoColor ? ToWxColour(colors.text) : *wxBLACK;
    if (selected) {
      back = kSelectionBack;
      text = *wxWHITE;
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(cell);
    dc.SetTextForeground(text);
    DrawCellText(dc, row, column, cell, kCellPadding);
    if (HasGridLines()) {
      dc.SetPen(wxPen(kGrid));
      // Each cell draws its right and bottom grid lines; the end points are one past, since
      // DrawLine leaves out its last pixel.
      dc.DrawLine(cell.GetRight(), cell.y, cell.GetRight(), cell.GetBottom() + 1);
      dc.DrawLine(cell.x, cell.GetBottom(), cell.GetRight() + 1, cell.GetBottom());
    }
  }
}

void CListCtrlEx::DrawHeader(wxDC& dc, const wxRect& header) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kHeaderFace));
  dc.DrawRectangle(header);
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  int left = -m_nScrollX;
  for (const int column : m_model.GetColumnOrder()) {
    const wxRect cell(left, header.y, m_model.GetColumnWidth(column), header.height);
    left += cell.width;
    if (cell.GetRight() < 0 || cell.x >= header.width) continue;
    // The pressed title gets a darker face until the press ends.
    if (column == m_nPressColumn) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(kHeaderPressed));
      dc.DrawRectangle(cell);
    }
    const ListModel::Column* c = m_model.GetColumn(column);
    const wxRect inner = cell.Deflate(kCellPadding, 0);
    if (inner.width > 0) {
      dc.DrawLabel(wxControl::Ellipsize(ToWx(c->title), dc, wxELLIPSIZE_END, inner.width), inner, WxAlign(c->align));
    }
    dc.SetPen(wxPen(kHeaderLine));
    // The divider line is inset 3 pixels at the top and 2 at the bottom.
    dc.DrawLine(cell.GetRight(), cell.y + 3, cell.GetRight(), cell.GetBottom() - 2);
  }
  dc.SetPen(wxPen(kHeaderLine));
  dc.DrawLine(header.x, header.GetBottom(), header.GetRight() + 1, header.GetBottom());
  // Drawn last so the mark lies over the titles.
  DrawTitleDropMark(dc, header);
}

void CListCtrlEx::DrawTitleDropMark(wxDC& dc, const wxRect& header) {
  // Where the dragged title would go.
  const int from = m_model.PositionOf(m_nPressColumn);
  const int target = m_model.ColumnAtPosition(m_nDropPosition);
  // Only while dragging, with both columns known, and not on the title's own position.
  if (m_bDragging && from >= 0 && target >= 0 && m_nDropPosition != from) {
    // Moving right marks the target's right edge, moving left its left edge: dragging from
    // position 1 to 3 onto a target at 200 that is 80 wide, unscrolled, gives edge 279 and a mark
    // over pixels 278 and 279.
    const int edge = m_model.ColumnLeft(target) - m_nScrollX +
                     (m_nDropPosition > from ? m_model.GetColumnWidth(target) - 1 : 0);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kDropMark));
    dc.DrawRectangle(std::max(0, edge - 1), header.y, 2, header.height);
  }
}

// --- mouse and keys ----------------------------------------------------------

void CListCtrlEx::Notify(const wxEventType& type, int row) {
  wxListEvent event(type, GetId());
  event.SetEventObject(this);
  event.m_itemIndex = row;
  // wxListEvent is a command event, so after the list's own handlers it travels up to the parent.
  ProcessWindowEvent(event);
}

void CListCtrlEx::NotifyColumn(const wxEventType& type, int column, int value) {
  wxListEvent event(type, GetId());
  event.SetEventObject(this);
  event.m_itemIndex = -1;
  event.m_col = column;
  event.SetInt(value);
  ProcessWindowEvent(event);
}

void CListCtrlEx::SelectItem(int row) {
  const int old = m_model.GetSelection();
  // When the model refuses the selection nothing is repainted or notified.
  if (!m_model.SetSelection(row)) return;
  RefreshItem(old);
  RefreshItem(m_model.GetSelection());
  // The old row's deselection is sent before the new row's selection.
  if (old >= 0) Notify(wxEVT_LIST_ITEM_DESELECTED, old);
  if (m_model.GetSelection() >= 0) Notify(wxEVT_LIST_ITEM_SELECTED, m_model.GetSelection());
}

int CListCtrlEx::HeaderDividerAt(int x) const { return m_model.DividerAt(x + m_nScrollX, kDividerSlop); }

void CListCtrlEx::OnLeftDown(wxMouseEvent& event) {
  // Takes the focus so the keys reach OnKeyDown.
  SetFocus();
  const wxPoint p = event.GetPosition();
  if (HasHeader() && p.y < kHeaderHeight) {
    // A divider of a column that is not pinned starts a resize; a pinned
    // one does nothing. A title is pressed: released there it is a click,
    // moved away it is dragged.
    const int divider = HeaderDividerAt(p.x);
    // A press on any divider ends here, even a pinned one that cannot be resized.
    if (divider >= 0) {
      if (m_model.CanResizeColumn(divider)) {
        m_nResizeColumn = divider;
        m_nResizeStartX = p.x;
        m_nResizeStartWidth = m_model.GetColumnWidth(divider);
        CaptureMouse();
      }
      return;
    }
    const int column = m_model.ColumnAt(p.x + m_nScrollX);
    if (column >= 0) {
      m_nPressColumn = column;
      m_nPressX = p.x;
      m_bDragging = false;
      m_nDropPosition = -1;
      // Capture is taken only when not held, since wx asserts on capturing the mouse twice.
      if (!HasCapture()) CaptureMouse();
      RefreshRect(GetHeaderRect(), false);
    }
    return;
  }
  const int row = HitTest(p);
  if (row >= 0) SelectItem(row);
  // Sent even when the press hit no row, with -1.
  Notify(EVT_LISTEX_CLICK, row);
}

void CListCtrlEx::OnLeftDClick(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  // The toolkit turns the second of two quick presses into this event
  // alone: on the header it is a press like the first, so a title clicked
  // twice quickly is clicked twice.
  if (HasHeader() && p.y < kHeaderHeight) {
    OnLeftDown(event);
    return;
  }
  const int row = HitTest(p);
  if (row >= 0) {
    SelectItem(row);
    // ColumnAt may give -1 right of the last column; EnsureCellVisible then does nothing.
    EnsureCellVisible(row, m_model.ColumnAt(p.x + m_nScrollX));
  }
  Notify(EVT_LISTEX_DBLCLK, row);
  // Activation follows the double-click notification and needs a row.
  if (row >= 0) Notify(wxEVT_LIST_ITEM_ACTIVATED, row);
}

void CListCtrlEx::OnMotion(wxMouseEvent& event) {
  const wxPoint p = event.GetPosition();
  if (m_nResizeColumn >= 0) {
    // The width follows the pointer from the press: 80 wide, moved 15 pixels right, it becomes 95.
    SetColumnWidth(m_nResizeColumn, m_nResizeStartWidth + p.x - m_nResizeStartX);
    return;
  }
  if (m_nPressColumn >= 0) {
    // Every title can be dragged; a pinned column keeps only its width.
    if (!m_bDragging && std::abs(p.x - m_nPressX) > kDragThreshold) m_bDragging = true;
    if (m_bDragging) {
      const int drop = m_model.DropPositionAt(p.x + m_nScrollX);
      if (drop != m_nDropPosition) {
        m_nDropPosition = drop;
        RefreshRect(GetHeaderRect(), false);
      }
    }
    return;
  }
  // The resize cursor shows only over a header divider whose column may be resized.
  const bool overDivider = HasHeader() && p.y < kHeaderHeight && HeaderDividerAt(p.x) >= 0 &&
                           m_model.CanResizeColumn(HeaderDividerAt(p.x));
  SetCursor(overDivider ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
}

void CListCtrlEx::OnLeftUp(wxMouseEvent& event) {
  // Released before EndHeaderDrag, so handlers of its notifications run without the capture held.
  if (HasCapture()) ReleaseMouse();
  EndHeaderDrag(event.GetPosition(), true);
}

// A lost capture ends the press without applying a drag or sending a click; a resize keeps the
// width reached and is still reported.
void CListCtrlEx::OnCaptureLost(wxMouseCaptureLostEvent&) { EndHeaderDrag(wxPoint(), false); }

void CListCtrlEx::EndHeaderDrag(const wxPoint& p, bool released) {
  if (m_nResizeColumn >= 0) {
    const int column = m_nResizeColumn;
    m_nResizeColumn = -1;
    // The width already follows the pointer; the parent hears of it once.
    const int width = m_model.GetColumnWidth(column);
    // The parent hears of a resize only when the width differs from the width at the press.
    if (width != m_nResizeStartWidth) NotifyColumn(wxEVT_LIST_COL_END_DRAG, column, width);
    return;
  }
  if (m_nPressColumn < 0) return;
  const int column = m_nPressColumn;
  const bool dragging = m_bDragging;
  m_nPressColumn = -1;
  m_bDragging = false;
  m_nDropPosition = -1;
  // Clears the pressed shade and the drop mark.
  RefreshRect(GetHeaderRect(), false);
  if (!released) return;
  if (dragging) {
    // The drop position comes from the release point, not from the last motion.
    if (m_model.DragColumn(column, m_model.DropPositionAt(p.x + m_nScrollX))) {
      Refresh(false);
      NotifyColumn(EVT_LISTEX_COLUMN_ORDER, column, m_model.PositionOf(column));
    }
    return;
  }
  // Released over the title it was pressed on: a click, which sorts nothing.
  if (HasHeader() && p.y >= 0 && p.y < kHeaderHeight && HeaderDividerAt(p.x) < 0 &&
      m_model.ColumnAt(p.x + m_nScrollX) == column)
    NotifyColumn(wxEVT_LIST_COL_CLICK, column, 0);
}

void CListCtrlEx::OnKeyDown(wxKeyEvent& event) {
  const int count = GetItemCount();
  const int current = m_model.GetSelection();
  const int page = GetCountPerPage();
  // Every key that does not move the selection returns inside the switch, so only movement keys
  // reach the selection below.
  int target = -2;
  switch (event.GetKeyCode()) {
    // With no selection (-1) Up and Down both select row 0; Page Down counts from row 0.
    case WXK_UP: case WXK_NUMPAD_UP: target = std::max(0, current - 1); break;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: target = std::min(count - 1, current + 1); break;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: target = std::max(0, current - page); break;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: target = std::min(count - 1, std::max(0, current) + page); break;
    case WXK_HOME: case WXK_NUMPAD_HOME: target = 0; break;
    case WXK_END: case WXK_NUMPAD_END: target = count - 1; break;
    case WXK_RETURN: case WXK_NUMPAD_ENTER:
      if (current >= 0) Notify(wxEVT_LIST_ITEM_ACTIVATED, current);
      return;
    case WXK_DELETE: case WXK_NUMPAD_DELETE:
      return;  // deletes nothing
    case WXK_TAB:
      // The walk through every cell for an editor finds none and leaves the
      // list at its last (first) cell; the key then moves the focus on.
      if (count > 0 && GetColumnCount() > 0) {
        if (event.ShiftDown()) {
          EnsureCellVisible(0, m_model.ColumnAtPosition(0));
        } else {
          EnsureCellVisible(count - 1, m_model.ColumnAtPosition(GetColumnCount() - 1));
        }
      }
      // Moves the focus to the next or previous control.
      Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
      return;
    default:
      event.Skip();
      return;
  }
  // An empty list would give -1 here, so nothing is selected.
  if (count <= 0) return;
  SelectItem(target);
  EnsureVisible(target);
}

void CListCtrlEx::OnMessage(WindowMessage& message) {
  // UM_END_EDIT is the only code looked at; any other message is ignored.
  if (message.code == UM_END_EDIT) {
    CCritSecLock lock(m_lock);  // taken and released at once; nothing is held under it
  }
}

}  // namespace yul
