/*
 * Lays out a static grid of panes separated by bars. Each track keeps an ideal and a minimum size;
 * LayoutTracks turns these into current sizes for the client area less the border; RecalcLayout
 * places every pane cell by cell. Bar rectangles are derived from the current sizes, so painting,
 * hit testing and dragging all depend on UpdateSizes having run. Dragging a bar rewrites the
 * ideals of the tracks beside it and relays out on every motion.
 */
#include "controls/my_splitter_wnd.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/pen.h>

#include "platform/ui/frame_pen.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/pane_least.h"
#include "platform/ui/window_geometry.h"

namespace yul {

namespace {
// The window background under the panes and inside the bars; only the bars' inner frames use
// kBarFrame.
const wxColour kFace(240, 240, 240);
const wxColour kBarFrame(180, 184, 195);
}  // namespace

bool CMySplitterWnd::CreateStatic(wxWindow* parent, int rows, int columns, int id) {
  // Counts below one become one, so the grid always has at least one cell and the track vectors
  // are never empty.
  rows = std::max(1, rows);
  columns = std::max(1, columns);
  // A track whose owner gives no minimum still keeps a few pixels.
  m_rows.assign(rows, {0, kDefaultMinimum});
  m_columns.assign(columns, {0, kDefaultMinimum});
  // Cells are row-major: cell (r, c) is at r * columns + c, so in a 2x2 grid cell (1,0) is index
  // 2.
  m_panes.assign(rows * columns, nullptr);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // Starts at the parent's client size; later sizes arrive through OnSize.
  if (!wxWindow::Create(parent, id, wxDefaultPosition, parent->GetClientSize(), wxBORDER_NONE)) return false;
  Bind(wxEVT_PAINT, &CMySplitterWnd::OnPaint, this);
  Bind(wxEVT_SIZE, &CMySplitterWnd::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &CMySplitterWnd::OnLeftDown, this);
  Bind(wxEVT_MOTION, &CMySplitterWnd::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CMySplitterWnd::OnLeftUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMySplitterWnd::OnCaptureLost, this);
  // Sizes exist before any pane is set, so the size and bar getters answer at once.
  UpdateSizes();
  return true;
}

void CMySplitterWnd::SetPane(int row, int column, wxWindow* pane) {
  // Out-of-range cells are ignored.
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return;
  m_panes[row * GetColumnCount() + column] = pane;
  RecalcLayout();
}

wxWindow* CMySplitterWnd::GetPane(int row, int column) const {
  if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return nullptr;
  return m_panes[row * GetColumnCount() + column];
}

void CMySplitterWnd::SetColumnInfo(int column, int ideal, int min) {
  if (column < 0 || column >= GetColumnCount()) return;
  // Takes effect at the next RecalcLayout; setting the info alone does not relay out.
  m_columns[column] = {ideal, min};
}

void CMySplitterWnd::SetRowInfo(int row, int ideal, int min) {
  if (row < 0 || row >= GetRowCount()) return;
  m_rows[row] = {ideal, min};
}

int CMySplitterWnd::GetColumnWidth(int column) const {
  // Returns 0 for an index outside the computed sizes.
  return column >= 0 && column < static_cast<int>(m_columnSizes.size()) ? m_columnSizes[column] : 0;
}

int CMySplitterWnd::GetRowHeight(int row) const {
  return row >= 0 && row < static_cast<int>(m_rowSizes.size()) ? m_rowSizes[row] : 0;
}

void CMySplitterWnd::UpdateSizes() {
  const wxSize client = GetClientSize();
  // Each axis loses the border on both sides; LayoutTracks also receives the bar size to leave
  // between tracks.
  m_columnSizes = LayoutTracks(client.x - 2 * kBorder, m_columns, kBarWidth);
  m_rowSizes = LayoutTracks(client.y - 2 * kBorder, m_rows, kBarHeight);
}

void CMySplitterWnd::RecalcLayout() {
  UpdateSizes();
  int y = kBorder;
  for (int r = 0; r < GetRowCount(); ++r) {
    int x = kBorder;
    for (int c = 0; c < GetColumnCount(); ++c) {
      // A pane squeezed below the room its children need is hidden, not
      // left where it was nor drawn in pieces.
      if (wxWindow* pane = m_panes[r * GetColumnCount() + c])
        PlacePane(*pane, wxRect(x, y, m_columnSizes[c], m_rowSizes[r]), LeastPaneSizeOf(*pane));
      // The next cell starts after this cell's width and a bar, whether or not this cell holds a
      // pane.
      x += m_columnSizes[c] + kBarWidth;
    }
    y += m_rowSizes[r] + kBarHeight;
  }
  // Repaints without erasing, because OnPaint clears the whole window itself.
  Refresh(false);
}

wxRect CMySplitterWnd::GetColumnBarRect(int i) const {
  int x = kBorder;
  // Sums the widths of columns 0..i and then adds i bars: with widths 100 and 200, bar 0 starts at
  // 1+100 = 101 and bar 1 at 1+300+3 = 304.
  for (int c = 0; c <= i && c < static_cast<int>(m_columnSizes.size()); ++c) x += m_columnSizes[c];
  // The bar spans the full client height, across the border too.
  return {x + i * kBarWidth, 0, kBarWidth, GetClientSize().y};
}

wxRect CMySplitterWnd::GetRowBarRect(int i) const {
  int y = kBorder;
  for (int r = 0; r <= i && r < static_cast<int>(m_rowSizes.size()); ++r) y += m_rowSizes[r];
  // The same sum for rows, with 4-pixel bars spanning the full width.
  return {0, y + i * kBarHeight, GetClientSize().x, kBarHeight};
}

void CMySplitterWnd::OnPaint(wxPaintEvent&) {
  wxPaintDC target(this);
  CMemoryDC dc(target);
  dc.SetBackground(wxBrush(kFace));
  dc.Clear();
  // Each bar: the face, then a 1-pixel frame inside it, shrunk by the
  // border width and height.
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.SetPen(FramePen(kBarFrame));
  // Only count-1 bars exist. Deflating by one leaves a 1-wide outline in a 3-wide column bar and a
  // 2-high one in a 4-high row bar.
  for (int c = 0; c + 1 < GetColumnCount(); ++c) dc.DrawRectangle(GetColumnBarRect(c).Deflate(kBorder, kBorder));
  for (int r = 0; r + 1 < GetRowCount(); ++r) dc.DrawRectangle(GetRowBarRect(r).Deflate(kBorder, kBorder));
}

void CMySplitterWnd::OnSize(wxSizeEvent& event) {
  RecalcLayout();
  // Skip lets the default handling of the size event run as well.
  event.Skip();
}

void CMySplitterWnd::HitBar(const wxPoint& p, int* column, int* row) const {
  *column = *row = -1;
  // Where a column bar crosses a row bar, a point reports both.
  for (int c = 0; c + 1 < GetColumnCount(); ++c) {
    if (GetColumnBarRect(c).Contains(p)) *column = c;
  }
  for (int r = 0; r + 1 < GetRowCount(); ++r) {
    if (GetRowBarRect(r).Contains(p)) *row = r;
  }
}

void CMySplitterWnd::OnLeftDown(wxMouseEvent& event) {
  HitBar(event.GetPosition(), &m_dragColumn, &m_dragRow);
  // At a crossing the column bar wins and the row drag is ignored.
  if (m_dragColumn >= 0) {
    m_dragStart = event.GetPosition().x;
    // The start position and size let each motion work from the total travel rather than
    // step-by-step deltas.
    m_dragSize = m_columnSizes[m_dragColumn];
  } else if (m_dragRow >= 0) {
    m_dragStart = event.GetPosition().y;
    m_dragSize = m_rowSizes[m_dragRow];
  } else {
    // A press off every bar starts no drag and takes no capture.
    return;
  }
  CaptureMouse();
}

void CMySplitterWnd::OnMotion(wxMouseEvent& event) {
  int column = -1, row = -1;
  // When not dragging, only the cursor follows the bar under the pointer; wxNullCursor restores
  // the default.
  if (m_dragColumn < 0 && m_dragRow < 0) {
    HitBar(event.GetPosition(), &column, &row);
    SetCursor(column >= 0 ? wxCursor(wxCURSOR_SIZEWE) : row >= 0 ? wxCursor(wxCURSOR_SIZENS) : wxNullCursor);
    return;
  }
  if (m_dragColumn >= 0) {
    const int i = m_dragColumn;
    // A column 100 wide, grabbed at x 101 and dragged to x 131, asks for 130 before ClampTrackDrag
    // limits it.
    const int size = ClampTrackDrag(m_columnSizes, m_columns, i, m_dragSize + event.GetPosition().x - m_dragStart);
    // The dragged column's ideal becomes its new width; the next one keeps
    // the rest (the last one always takes what is left).
    const int both = m_columnSizes[i] + m_columnSizes[i + 1];
    m_columns[i].ideal = size;
    // With sizes 100 and 200 and a new size of 130, the next column's ideal becomes 170.
    if (i + 1 < GetColumnCount() - 1) m_columns[i + 1].ideal = both - size;
  } else {
    const int i = m_dragRow;
    const int size = ClampTrackDrag(m_rowSizes, m_rows, i, m_dragSize + event.GetPosition().y - m_dragStart);
    const int both = m_rowSizes[i] + m_rowSizes[i + 1];
    m_rows[i].ideal = size;
    // Rows follow the same rule with heights.
    if (i + 1 < GetRowCount() - 1) m_rows[i + 1].ideal = both - size;
  }
  // Relays out on each motion, so the panes follow the pointer live.
  RecalcLayout();
}

void CMySplitterWnd::OnLeftUp(wxMouseEvent&) {
  if (HasCapture()) ReleaseMouse();
  // Both drag indices return to -1, so motion goes back to cursor tracking.
  m_dragColumn = m_dragRow = -1;
}

// Losing capture ends the drag and keeps the ideals set so far.
void CMySplitterWnd::OnCaptureLost(wxMouseCaptureLostEvent&) { m_dragColumn = m_dragRow = -1; }

}  // namespace yul
