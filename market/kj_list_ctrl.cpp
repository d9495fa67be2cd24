/*
 * A list control for scan-result grids. Columns come from the layout file, or from the kind's
 * defaults, and after resizes or reorders they are saved back on timers. Rows carry CKJData
 * pointers as user data. Sorting reads each row's key once under the dispatch mutex and then
 * compares by row index. Painting draws from copies that PrepareRows takes for a row range, not
 * from the records. For grid 0, choosing a row posts a select-stock message to the top bar.
 */
#include "market/kj_list_ctrl.h"

#include <algorithm>
#include <optional>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "controls/cell_text.h"
#include "market/model/grid_column.h"
#include "market/model/grid_layout_file.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/select_stock_message.h"

namespace yul {
namespace {

constexpr int kCellInset = 6;
// The badge's place: x = left + (width - 32) / 2, at the cell's top.
constexpr int kBadgeSpan = 32;
const wxColour kGridLine(226, 226, 226);

// Layout-file alignment: 1 means right, 2 means centre, and 0 or any other value means left.
CListCtrlEx::Align ListAlign(int align) {
  switch (align) {
    case 1:
      return CListCtrlEx::Align::kRight;
    case 2:
      return CListCtrlEx::Align::kCenter;
    default:
      return CListCtrlEx::Align::kLeft;
  }
}

// Any value the switch does not return for falls to left.
TextAlign CellAlign(GridAlign align) {
  switch (align) {
    case GridAlign::kRight:
      return TextAlign::kRight;
    case GridAlign::kCenter:
      return TextAlign::kCenter;
    case GridAlign::kLeft:
      break;
  }
  return TextAlign::kLeft;
}

}  // namespace

CKJListCtrl::CKJListCtrl() = default;

// The list's columns go before the packets they were made from.
CKJListCtrl::~CKJListCtrl() {
  Detach();
  RemoveListColumns();
  m_columns.clear();
}

bool CKJListCtrl::Create(wxWindow* parent, int id, const wxRect& rect, IEventLoop& loop, CDataManager& dataManager,
                         long listStyle) {
  // When the base creation fails, no data manager, loop registration or handlers are set.
  if (!CListCtrlEx::Create(parent, id, rect, listStyle)) return false;
  m_pDataManager = &dataManager;
  m_registration.Attach(loop, *this);
  Bind(wxEVT_LIST_COL_CLICK, &CKJListCtrl::OnHeaderItemClick, this);
  Bind(wxEVT_LIST_COL_END_DRAG, &CKJListCtrl::OnHeaderItemChanged, this);
  Bind(EVT_LISTEX_COLUMN_ORDER, &CKJListCtrl::OnHeaderEndDrag, this);
  Bind(wxEVT_LIST_ITEM_SELECTED, &CKJListCtrl::OnItemChangedReflect, this);
  Bind(EVT_LISTEX_CLICK, &CKJListCtrl::OnClickReflect, this);
  Bind(wxEVT_SET_FOCUS, &CKJListCtrl::OnFocusChange, this);
  Bind(wxEVT_KILL_FOCUS, &CKJListCtrl::OnFocusChange, this);
  return true;
}

// --- columns and the layout file --------------------------------------------

void CKJListCtrl::RemoveListColumns() {
  // Columns are deleted from the last one back. m_titles is cleared with them, so it never names a
  // column that is gone.
  for (int column = GetColumnCount() - 1; column >= 0; --column) DeleteColumn(column);
  m_titles.clear();
}

void CKJListCtrl::LoadColumns(std::int32_t kind) {
  RemoveListColumns();
  m_columns.clear();
  m_nKind = kind;
  // Without a data manager no file is read, and InitColumns falls back to the kind's defaults.
  if (m_pDataManager != nullptr) m_columns = GridLayoutFile::Read(m_pDataManager->Folder(), m_nGridNumber, kind);
  InitColumns();
}

void CKJListCtrl::InitColumns() {
  RemoveListColumns();
  // New columns, new meaning of every column index: no sort carries over.
  m_header.SortState().Clear();
  // Defaults are used only for a kind above 0; empty columns with kind 0 leave the list with no
  // columns.
  if (m_columns.empty() && m_nKind > 0) m_columns = DefaultGridColumns(m_nKind);
  for (int i = 0; i < static_cast<int>(m_columns.size()); ++i) {
    const GridColumnSpec spec = ReadGridColumn(*m_columns[i]);
    InsertColumn(i, spec.title, ListAlign(spec.align), spec.width);
    if (spec.fixed) SetColumnFixed(i);
    // m_titles grows in step with the inserted columns, so m_titles[i] always describes column i.
    m_titles.push_back(&FindGridTitle(spec.title));
  }
  SetColumnOrder(DisplayOrderOf(m_columns));
  Refresh(false);
}

void CKJListCtrl::SaveColumns() {
  if (m_nKind == 0 || m_pDataManager == nullptr) return;
  // Only as many columns as both the list and m_columns hold are saved: 5 list columns and 4 specs
  // save 4.
  const int count = std::min(GetColumnCount(), static_cast<int>(m_columns.size()));
  std::vector<int> widths(count), positions(count);
  for (int i = 0; i < count; ++i) {
    widths[i] = GetColumnWidth(i);
    positions[i] = GetColumnPosition(i);
  }
  StoreGridLayout(m_columns, widths, positions);
  GridLayoutFile::Write(m_pDataManager->Folder(), m_nGridNumber, m_nKind, m_columns);
}

void CKJListCtrl::SetBadgeImages(std::vector<wxBitmap> images) {
  m_badges = std::move(images);
  // The row height is the larger of kDefaultRowHeight and the tallest valid badge. Invalid bitmaps
  // are ignored, and the height is set only when it changes.
  int height = kDefaultRowHeight;
  for (const wxBitmap& b : m_badges) {
    if (b.IsOk()) height = std::max(height, b.GetHeight());
  }
  if (height != GetRowHeight()) SetRowHeight(height);
  Refresh(false);
}

// --- rows --------------------------------------------------------------------

int CKJListCtrl::FindRow(const CKJData* record) const {
  // A linear scan matches user-data pointers. Null or absent records give -1.
  if (record == nullptr) return -1;
  const int count = GetItemCount();
  for (int row = 0; row < count; ++row) {
    if (GetItemUserData(row) == record) return row;
  }
  return -1;
}

bool CKJListCtrl::RedrawRecord(const CKJData* record) {
  const int row = FindRow(record);
  if (row < 0) return false;
  RefreshItem(row);
  return true;
}

std::vector<CKJData*> CKJListCtrl::RowRecords(int first, int last) const {
  std::vector<CKJData*> records;
  // last is exclusive: first 3 and last 7 read rows 3 to 6. The reserve is kept at 0 or more when
  // last < first.
  records.reserve(std::max(0, last - first));
  for (int row = first; row < last; ++row) records.push_back(static_cast<CKJData*>(GetItemUserData(row)));
  return records;
}

// --- sorting -------------------------------------------------------------------

void CKJListCtrl::OnHeaderItemClick(wxListEvent& event) {
  event.Skip();
  // The sort state decides the column and direction after the click; SortRows reads them back
  // through SortedColumn and SortDirection.
  m_header.SortState().Click(event.GetColumn());
  SortRows();
  Refresh(false);
}

void CKJListCtrl::SortRows() {
  const int column = SortedColumn();
  // Column -1: the rows stay as they are.
  if (column < 0 || column >= static_cast<int>(m_titles.size()) || m_pDataManager == nullptr) return;
  // Each row's key once, in one hold: the worker rewrites the records.
  m_sortKeys = ReadGridSortKeys(m_pDataManager->DispatchMutex(), *m_titles[column], RowRecords(0, GetItemCount()));
  // A negative direction gives -1, which reverses every comparison.
  m_nSortSign = SortDirection() < 0 ? -1 : 1;
  // The keys were read for rows 0 to count - 1, so the comparator indexes them by row and they are
  // dropped once the sort ends.
  SortItems([this](int a, int b) { return OnCompareItems(a, b); });
  m_sortKeys.clear();
}

int CKJListCtrl::OnCompareItems(int rowA, int rowB) const {
  const int n = static_cast<int>(m_sortKeys.size());
  // A row outside the key range compares as equal.
  if (rowA < 0 || rowB < 0 || rowA >= n || rowB >= n) return 0;
  return m_nSortSign * CompareGridSortKeys(m_sortKeys[rowA], m_sortKeys[rowB]);
}

// --- header changes and their timers ----------------------------------------

void CKJListCtrl::OnHeaderItemChanged(wxListEvent& event) {
  event.Skip();
  Refresh(false);
  Update();
  // A resize redraws at once, while the save waits for kSaveTimer.
  m_registration.SetTimer(kSaveTimer, kSaveDelay);
}

void CKJListCtrl::OnHeaderEndDrag(wxListEvent& event) {
  event.Skip();
  // A column reorder redraws and saves only on the timers.
  m_registration.SetTimer(kRedrawTimer, kRedrawDelay);
  m_registration.SetTimer(kSaveTimer, kSaveDelay);
}

void CKJListCtrl::OnTimer(std::uint32_t id) {
  if (id == kSaveTimer) {
    // Each timer is killed as it fires, so a single setting gives a single action.
    m_registration.KillTimer(kSaveTimer);
    SaveColumns();
  } else if (id == kRedrawTimer) {
    m_registration.KillTimer(kRedrawTimer);
    Refresh(false);
    Update();
  }
}

// --- stock selection ---------------------------------------------------------

void CKJListCtrl::OnItemChangedReflect(wxListEvent& event) {
  event.Skip();
  // A selection event takes m_lock in SelectStockOf; a click does not, and clicks off any row
  // (index below 0) are ignored.
  SelectStockOf(static_cast<int>(event.GetIndex()), true);
}

void CKJListCtrl::OnClickReflect(wxListEvent& event) {
  event.Skip();
  if (event.GetIndex() >= 0) SelectStockOf(static_cast<int>(event.GetIndex()), false);
}

void CKJListCtrl::SelectStockOf(int row, bool underLock) {
  // Only grid 0 with a data manager selects stocks.
  if (m_nGridNumber != 0 || m_pDataManager == nullptr) return;
  const CKJData* record = static_cast<const CKJData*>(GetItemUserData(row));
  if (record == nullptr) return;
  CDataManager& dm = *m_pDataManager;
  std::optional<WindowMessage> message;
  {
    // The dispatch mutex before any lock of a window.
    CMyLock dispatch(dm.DispatchMutex());
    std::optional<CCritSecLock> lock;
    // m_lock is taken after the dispatch mutex, keeping the same order on every path.
    if (underLock) lock.emplace(m_lock);
    // A record whose valid is not 1 returns with both locks released by the scope.
    if (record->valid != 1) return;
    // The message owns a copy: the worker may rewrite the entry.
    if (const Packet* entry = dm.FindMasterEntryLocked(record->SHCODE))
      message = MakeSelectStockMessage(*entry, m_nKind);
  }
  // The message is posted after both locks are released.
  if (message) dm.Post(dm.TopBar(), std::move(*message));
}

void CKJListCtrl::OnFocusChange(wxFocusEvent& event) {
  event.Skip();
  // The highlight shows only while the grid has the focus.
  if (GetSelectedItem() >= 0) RefreshItem(GetSelectedItem());
}

// --- painting --------------------------------------------------------------------

void CKJListCtrl::PrepareRows(int first, int last) {
  // m_nCopyFirst is the row that m_rowCopies[0] belongs to. Without a data manager the copies stay
  // empty and DrawRow paints bare cells.
  m_nCopyFirst = first;
  m_rowCopies.clear();
  if (m_pDataManager == nullptr) return;
  m_rowCopies = CopyGridRows(m_pDataManager->DispatchMutex(), RowRecords(first, last));
}

void CKJListCtrl::DrawItem(wxDC& dc, int row, const wxRect& rowRect) { DrawRow(dc, row, rowRect); }

void CKJListCtrl::DrawRow(wxDC& dc, int row, const wxRect& rowRect) {
  // A row outside the prepared range gets null data, so it draws only its fills and grid lines.
  const int index = row - m_nCopyFirst;
  const GridRow* data =
      index >= 0 && index < static_cast<int>(m_rowCopies.size()) ? &m_rowCopies[index] : nullptr;
  const bool highlighted = row == GetSelectedItem() && HasFocus();
  const int sorted = SortedColumn();
  const int clientWidth = GetClientSize().x;
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  for (const int column : GetColumnOrder()) {
    // Each cell from its own column's span, wherever the column is shown.
    const wxRect cell(rowRect.x + GetModel().ColumnLeft(column), rowRect.y, GetColumnWidth(column), rowRect.height);
    if (cell.width <= 0 || cell.GetRight() < 0 || cell.x >= clientWidth) continue;
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The fill priority is selected and focused first, then the sorted column, then the plain row
    // colour.
    dc.SetBrush(wxBrush(highlighted ? selectedColour : column == sorted ? sortedColour : rowColour));
    dc.DrawRectangle(cell);
    if (data != nullptr && data->present && column < static_cast<int>(m_titles.size())) {
      const GridCell c = MakeGridCell(*m_titles[column], *data);
      // A badge index of 0 or more draws a bitmap instead of text. An index past m_badges or an
      // invalid bitmap draws nothing. A 40-wide cell puts the badge at x + 4, clipped to the cell.
      if (c.badge >= 0) {
        if (c.badge < static_cast<int>(m_badges.size()) && m_badges[c.badge].IsOk()) {
          wxDCClipper clip(dc, cell);
          dc.DrawBitmap(m_badges[c.badge], cell.x + (cell.width - kBadgeSpan) / 2, cell.y, true);
        }
      } else if (!c.text.empty()) {
        dc.SetTextForeground(wxColour(c.colour.r, c.colour.g, c.colour.b));
        yul::DrawCellText(dc, c.text, cell, CellAlign(c.align), kCellInset);
      }
    }
    if (HasGridLines()) {
      dc.SetPen(wxPen(kGridLine));
      // The right and bottom lines end one past the cell, since the end point of a line is not
      // drawn.
      dc.DrawLine(cell.GetRight(), cell.y, cell.GetRight(), cell.GetBottom() + 1);
      dc.DrawLine(cell.x, cell.GetBottom(), cell.GetRight() + 1, cell.GetBottom());
    }
  }
}

void CKJListCtrl::DrawHeader(wxDC& dc, const wxRect& header) {
  // Cells are laid out left to right in display order, shifted by the horizontal scroll. left
  // still advances past skipped cells, so later cells keep their places.
  int left = header.x - GetScrollX();
  const int right = header.GetRight() + 1;
  for (const int column : GetColumnOrder()) {
    const wxRect cell(left, header.y, GetColumnWidth(column), header.height);
    left += cell.width;
    if (cell.width <= 0 || cell.GetRight() < header.x || cell.x >= right) continue;
    const ListModel::Column* c = GetModel().GetColumn(column);
    m_header.OnDrawItem(dc, column, cell, column == PressedColumn(), false, c != nullptr ? c->title : u"");
  }
  // Any width right of the last column is drawn as item -1, and the drop mark goes over
  // everything.
  if (left < right) m_header.OnDrawItem(dc, -1, wxRect(left, header.y, right - left, header.height), false, false, u"");
  DrawTitleDropMark(dc, header);
}

}  // namespace yul
