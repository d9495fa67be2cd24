#pragma once
// The static splitter of the main frame's four panes: a grid of rows and
// columns with thin bars (3 pixels between columns, 4 between rows, a
// 1-pixel border) framed in RGB(180,184,195). Dragging a bar resizes the two
// tracks beside it; every pane keeps its minimum. A pane left less room than
// its children need (IPaneLeast) is hidden whole until the room returns.

#include <vector>

#include <wx/window.h>

#include "controls/splitter_grid_layout.h"

namespace yul {

class CMySplitterWnd : public wxWindow {
 public:
  static constexpr int kBarWidth = 3;   // between columns
  static constexpr int kBarHeight = 4;  // between rows
  static constexpr int kBorder = 1;
  static constexpr int kDefaultMinimum = 10;

  CMySplitterWnd() = default;
  bool CreateStatic(wxWindow* parent, int rows, int columns, int id = wxID_ANY);

  // A pane is a child of this window; it is placed in its cell.
  void SetPane(int row, int column, wxWindow* pane);
  wxWindow* GetPane(int row, int column) const;
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }

  void SetColumnInfo(int column, int ideal, int min);
  void SetRowInfo(int row, int ideal, int min);
  // The sizes the panes have now.
  int GetColumnWidth(int column) const;
  int GetRowHeight(int row) const;
  void RecalcLayout();

  // The bar after column (or row) i, in client coordinates.
  wxRect GetColumnBarRect(int i) const;
  wxRect GetRowBarRect(int i) const;

 private:
  void OnPaint(wxPaintEvent&);
  void OnSize(wxSizeEvent&);
  void OnLeftDown(wxMouseEvent&);
  void OnMotion(wxMouseEvent&);
  void OnLeftUp(wxMouseEvent&);
  void OnCaptureLost(wxMouseCaptureLostEvent&);
  void UpdateSizes();
  // Which bar is at a point: column bar index, row bar index (-1 for none).
  void HitBar(const wxPoint& p, int* column, int* row) const;

  std::vector<TrackInfo> m_columns;
  std::vector<TrackInfo> m_rows;
  std::vector<int> m_columnSizes;
  std::vector<int> m_rowSizes;
  std::vector<wxWindow*> m_panes;  // row-major, not owned (children)
  int m_dragColumn = -1;
  int m_dragRow = -1;
  int m_dragStart = 0;  // the pointer at the start, along the drag
  int m_dragSize = 0;   // the dragged track's size at the start
};

}  // namespace yul
