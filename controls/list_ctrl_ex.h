#pragma once
// The report list control: a custom-drawn list of rows and columns with a
// record per row (user pointer and per-cell colours), column records that pin
// columns against resizing, and a cell colour rule (cell, then row, then
// column, then the list's defaults). Only the rows in view are painted, so
// thousands of rows stay smooth. Subclasses paint their rows themselves by
// overriding DrawItem.
//
// No in-place editing and no sorting of its own: a header click sorts
// nothing (the parent hears of it; SortItems reorders the rows for an owner
// that sorts), a double-click scrolls the cell fully into view, Tab
// (Shift+Tab) scrolls to the last (first) cell shown and moves the focus on,
// and Delete deletes nothing.
// UI thread only: workers hand their changes to the UI thread.
//
// Columns are shown in a display order of their own (position -> column),
// which the user changes by dragging a title to another place; fixed
// columns move like the others and keep their widths.
//
// Notifications to the parent: wxEVT_LIST_ITEM_SELECTED and
// wxEVT_LIST_ITEM_DESELECTED when the selection changes,
// EVT_LISTEX_CLICK and EVT_LISTEX_DBLCLK on clicks (GetIndex() -1 when no
// row was hit), wxEVT_LIST_ITEM_ACTIVATED on a double-click or Enter on a row.
// From the header, for what the user did only: wxEVT_LIST_COL_CLICK when a
// title was clicked (GetColumn() the column), EVT_LISTEX_COLUMN_ORDER when
// a dragged title changed the order (GetColumn() the column moved, GetInt()
// its new position), wxEVT_LIST_COL_END_DRAG when a divider drag changed a
// width (GetColumn() the column, GetInt() its new width).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <wx/listbase.h>
#include <wx/window.h>

#include "controls/list_model.h"
#include "controls/msg_hook.h"
#include "platform/core/window_message.h"
#include "session/locks.h"

namespace yul {

wxDECLARE_EVENT(EVT_LISTEX_CLICK, wxListEvent);
wxDECLARE_EVENT(EVT_LISTEX_DBLCLK, wxListEvent);
wxDECLARE_EVENT(EVT_LISTEX_COLUMN_ORDER, wxListEvent);

class CListCtrlEx : public wxWindow, public IMessageTarget {
 public:
  using ColumnInfo = ListModel::ColumnInfo;
  using ItemData = ListModel::ItemData;
  using CellInfo = ListModel::CellInfo;
  using Align = ListModel::Align;

  enum ListStyle : long {
    kNoHeader = 1,   // no column header
    kGridLines = 2,  // lines between rows and columns
  };

  static constexpr int kDefaultRowHeight = 18;
  static constexpr int kHeaderHeight = 20;

  CListCtrlEx();
  ~CListCtrlEx() override;

  bool Create(wxWindow* parent, int id, const wxRect& rect, long listStyle = 0, long windowStyle = wxBORDER_SIMPLE);

  // Columns.
  int InsertColumn(int column, std::u16string_view title, Align align, int width);
  // Removes a column with its cells and record; later columns move down one
  // index, keeping their places in the display order.
  bool DeleteColumn(int column);
  int GetColumnCount() const { return m_model.GetColumnCount(); }
  int GetColumnWidth(int column) const { return m_model.GetColumnWidth(column); }
  bool SetColumnWidth(int column, int width);
  Align GetColumnAlign(int column) const;
  // Display order (position -> column); the setters repaint and tell nobody.
  std::vector<int> GetColumnOrder() const { return m_model.GetColumnOrder(); }
  bool SetColumnOrder(const std::vector<int>& order);  // every column once
  int GetColumnPosition(int column) const { return m_model.PositionOf(column); }
  // Moves one column to `position`, the others shifting, as a header sets
  // one item's order.
  bool SetColumnPosition(int column, int position);
  int ColumnAtPosition(int position) const { return m_model.ColumnAtPosition(position); }

  // Rows.
  int InsertItem(int row, std::u16string_view text);
  bool SetItemText(int row, int column, std::u16string_view text);
  std::u16string GetItemText(int row, int column) const { return m_model.GetItemText(row, column); }
  bool DeleteItem(int row);
  void DeleteAllItems();
  // A stable sort of the rows (see ListModel::SortItems); the selection stays
  // on its row and nothing is notified.
  void SortItems(const std::function<int(int rowA, int rowB)>& compare);
  int GetItemCount() const { return m_model.GetItemCount(); }

  // Row, cell and column records.
  bool SetItemUserData(int row, void* user);
  void* GetItemUserData(int row) const { return m_model.GetItemUserData(row); }
  ItemData* GetItemData(int row) const { return m_model.GetItemData(row); }
  int DeleteItemData(int row);
  void DeleteAllItemData();
  void SetColumnFixed(int column) { m_model.SetColumnFixed(column); }
  ColumnInfo* FindColumnInfo(int column) const { return m_model.FindColumnInfo(column); }
  CellInfo* FindCellInfo(int row, int column) const { return m_model.FindCellInfo(row, column); }
  CellInfo* AddCellInfo(int row, int column) { return m_model.AddCellInfo(row, column); }
  // Background white unless given, text the given colour.
  bool SetCellColors(int row, int column, ColorRef text, ColorRef back = Rgb(255, 255, 255));
  void SetDefaultColors(ColorRef back, ColorRef text);
  // Added after the framework's operations; no list here appends rows itself.
  virtual int OnAppendRow() { return 0; }

  // Selection and view.
  int GetSelectedItem() const { return m_model.GetSelection(); }
  void SelectItem(int row);  // -1 clears; notifies when it changes
  void EnsureVisible(int row);
  void EnsureCellVisible(int row, int column);
  int GetTopIndex() const { return m_nTopRow; }
  int GetScrollX() const { return m_nScrollX; }
  int GetCountPerPage() const;
  wxRect GetItemRect(int row) const;
  wxRect GetCellRect(int row, int column) const;
  wxRect GetHeaderRect() const;
  int HitTest(const wxPoint& point) const;  // the row, or -1
  // The column under a client point, in the header or the rows, or -1.
  int HitTestColumn(const wxPoint& point) const;
  void RefreshItem(int row);
  void SetRowHeight(int height);
  int GetRowHeight() const { return m_nRowHeight; }
  bool HasHeader() const { return (m_nListStyle & kNoHeader) == 0; }
  bool HasGridLines() const { return (m_nListStyle & kGridLines) != 0; }

  // Paints the part `update` of the client area into `target`; the paint
  // handler calls this, and so can a benchmark.
  void PaintTo(wxDC& target, const wxRect& update);

  // UM_END_EDIT passes through the list's lock.
  void OnMessage(WindowMessage& message) override;

  const ListModel& GetModel() const { return m_model; }
  bool SetFont(const wxFont& font) override;

 protected:
  // One row over its rectangle (client coordinates). The default paints each
  // cell in the colours of the cell rule, the selected row highlighted.
  virtual void DrawItem(wxDC& dc, int row, const wxRect& rowRect);
  virtual void DrawHeader(wxDC& dc, const wxRect& headerRect);
  // Called once per paint before the rows [first, last) are drawn, so a
  // subclass can gather what they show in one go.
  virtual void PrepareRows(int /*first*/, int /*last*/) {}
  // While a title is dragged: the mark where it would go (DrawHeader ends
  // with it; a subclass that draws its own header calls it last).
  void DrawTitleDropMark(wxDC& dc, const wxRect& headerRect);
  // The column whose title is held down, or -1.
  int PressedColumn() const { return m_nPressColumn; }
  // The text of a cell inside `cell`, aligned like its column, one line,
  // with an ellipsis when it does not fit; `padding` pixels off each side.
  void DrawCellText(wxDC& dc, int row, int column, const wxRect& cell, int padding);
  int RowsTop() const { return HasHeader() ? kHeaderHeight : 0; }
  // While frozen (Freeze, a fill of many rows) the scroll bars are left
  // alone; thawing sets them once and repaints.
  void DoThaw() override;

 private:
  void OnPaint(wxPaintEvent&);
  void OnSize(wxSizeEvent&);
  void OnScroll(wxScrollWinEvent&);
  void OnWheel(wxMouseEvent&);
  void OnLeftDown(wxMouseEvent&);
  void OnLeftDClick(wxMouseEvent&);
  void OnMotion(wxMouseEvent&);
  void OnLeftUp(wxMouseEvent&);
  void OnCaptureLost(wxMouseCaptureLostEvent&);
  void OnKeyDown(wxKeyEvent&);
  void UpdateScrollbars();
  void ScrollTo(int topRow, int scrollX);
  void Notify(const wxEventType& type, int row);
  void NotifyColumn(const wxEventType& type, int column, int value);
  // The column whose right edge divider is at x in the header, or -1.
  int HeaderDividerAt(int x) const;
  void EndHeaderDrag(const wxPoint& point, bool released);

  CCriticalSection m_lock;
  ListModel m_model;
  CMsgHook m_hook;
  long m_nListStyle = 0;
  int m_nRowHeight = kDefaultRowHeight;
  int m_nTextHeight = 0;  // of the list's font, measured once per paint
  int m_nTopRow = 0;
  int m_nScrollX = 0;
  struct ScrollState {
    int page = -1, rows = -1, width = -1, totalWidth = -1;
    friend bool operator==(const ScrollState&, const ScrollState&) = default;
  };
  ScrollState m_scroll;      // what the scroll bars were last given
  int m_nResizeColumn = -1;  // a header divider being dragged
  int m_nResizeStartX = 0;
  int m_nResizeStartWidth = 0;
  int m_nPressColumn = -1;  // a title pressed, maybe being dragged
  int m_nPressX = 0;
  bool m_bDragging = false;
  int m_nDropPosition = -1;  // where the dragged title would go
};

}  // namespace yul
