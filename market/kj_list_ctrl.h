#pragma once
// The grid mode of the scan-result view: one row per scan-result record of
// the current search kind, with columns chosen by their titles (the grid's
// vocabulary, market/model/grid_title.h) from the kind's layout file or from
// the kind's default layout.
//
// The owner (the scan-result view) creates the grid, hands it its font and
// badge images (SetFont, SetBadgeImages with LoadBadgeImages()), and refills
// it: SaveColumns, DeleteAllItems, LoadColumns(kind), then InsertItem(i, u"")
// and SetItemUserData(i, record) for each record, under the dispatch mutex.
// The rows hold plain record addresses: the owner removes every row before
// the data manager deletes records. A price push repaints its own row
// (RedrawRecord).
//
// A title click cycles that column's sort (none, ascending, descending); a
// new layout (every refill) starts unsorted, so arrow, shade and row order
// always agree. A row click or a selection change posts UM_SELECT_STOCK with
// a copy of the stock's master entry and the kind to the top bar. Width and
// order changes are saved to the kind's layout file a second after the last
// one. UI thread only.

#include <chrono>
#include <cstdint>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>

#include "controls/list_ctrl_ex.h"
#include "market/kj_header_ctrl.h"
#include "market/model/grid_row.h"
#include "market/model/grid_sort_key.h"
#include "market/model/grid_title.h"
#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"
#include "session/locks.h"
#include "session/settings_files.h"

namespace yul {

class CDataManager;
class CKJData;

class CKJListCtrl : public CListCtrlEx {
 public:
  static constexpr std::uint32_t kSaveTimer = 10203;
  static constexpr std::uint32_t kRedrawTimer = 10204;
  static constexpr std::chrono::milliseconds kSaveDelay{1000};
  static constexpr std::chrono::milliseconds kRedrawDelay{100};
  static inline const wxColour rowColour{255, 255, 255};
  static inline const wxColour selectedColour{253, 239, 243};
  static inline const wxColour sortedColour{250, 250, 250};

  CKJListCtrl();
  ~CKJListCtrl() override;

  // A hidden-or-shown child like any list; registers with `loop` for its
  // timers. The layout files live in `dataManager`'s folder.
  bool Create(wxWindow* parent, int id, const wxRect& rect, IEventLoop& loop, CDataManager& dataManager,
              long listStyle = kGridLines);
  WindowHandle Handle() const { return m_registration.Handle(); }
  // No message or timer reaches the grid any more (the view's Detach).
  void Detach() { m_registration.Detach(); }

  // Drops the columns, reads the layout file of `kind` (nothing for a kind of
  // 0 or below) and builds the columns from it or from the kind's default.
  void LoadColumns(std::int32_t kind);
  // Rebuilds the list's columns from the column packets (the default layout
  // of the kind when there are none) with their display order; unsorted.
  void InitColumns();
  // Writes the current widths and display order into the kind's layout file
  // (nothing while the kind is 0).
  void SaveColumns();

  // The owner's badge images (30 x 20, white transparent); images 11 and 13
  // are drawn. Rows become tall enough for them.
  void SetBadgeImages(std::vector<wxBitmap> images);

  // The row showing `record`, or -1.
  int FindRow(const CKJData* record) const;
  // Repaints the row showing `record`; false when no row does.
  bool RedrawRecord(const CKJData* record);

  std::int32_t GetKind() const { return m_nKind; }
  std::int32_t GetGridNumber() const { return m_nGridNumber; }
  // The column packets, in list column index order.
  const PacketList& Columns() const { return m_columns; }
  // The sorted column (-1 none) and its direction (1, -1, 0).
  int SortedColumn() const { return m_header.SortState().Column(); }
  int SortDirection() const { return m_header.SortState().Direction(); }
  const CKJHeaderCtrl& Header() const { return m_header; }

  void OnTimer(std::uint32_t id) override;

 protected:
  void DrawItem(wxDC& dc, int row, const wxRect& rowRect) override;
  void DrawHeader(wxDC& dc, const wxRect& headerRect) override;
  // One hold of the dispatch mutex copies the rows to be painted.
  void PrepareRows(int first, int last) override;
  // Two rows by the keys of the running sort, in its direction.
  int OnCompareItems(int rowA, int rowB) const;

 private:
  void DrawRow(wxDC& dc, int row, const wxRect& rowRect);
  void OnHeaderItemClick(wxListEvent& event);
  void OnHeaderItemChanged(wxListEvent& event);
  void OnHeaderEndDrag(wxListEvent& event);
  void OnItemChangedReflect(wxListEvent& event);
  void OnClickReflect(wxListEvent& event);
  void OnFocusChange(wxFocusEvent& event);
  void SelectStockOf(int row, bool underLock);
  void SortRows();
  void RemoveListColumns();
  std::vector<CKJData*> RowRecords(int first, int last) const;

  CKJHeaderCtrl m_header;
  LoopRegistration m_registration;
  CDataManager* m_pDataManager = nullptr;
  std::int32_t m_nGridNumber = 0;  // the program has one grid
  std::int32_t m_nKind = 0;        // of the last load
  PacketList m_columns;
  std::vector<const GridTitle*> m_titles;  // per list column
  CCriticalSection m_lock;                 // a selection change becoming a stock selection
  std::vector<wxBitmap> m_badges;
  // The rows of the paint in progress, copied by PrepareRows.
  int m_nCopyFirst = 0;
  std::vector<GridRow> m_rowCopies;
  // The keys of the sort in progress, by row before the sort.
  std::vector<GridSortKey> m_sortKeys;
  int m_nSortSign = 1;
};

}  // namespace yul
