#pragma once
// The tile board of the scan-result view: one stock tile per record of the
// current scan result, in rows from left to right, optionally sorted by one
// of five keys, scrolled through the board's own scroll bars. Only the tiles
// in reach of the view (the rows in it and one row above and below) have a
// window: the windows are pooled and bound to the records of the rows that
// come into reach as the board scrolls, so a whole market's scan costs the
// windows of one view. UI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/window.h>

#include "market/model/dispatch_record_reader.h"
#include "market/model/tile_placement.h"
#include "market/model/tile_sort.h"
#include "market/model/tile_window_pool.h"
#include "market/pane_scroller.h"
#include "platform/core/event_loop.h"
#include "session/locks.h"

namespace yul {

class CDataManager;
class CKJData;
class CSTKItem;

class CKJTile : public wxWindow {
 public:
  static constexpr int kTileId = 100;
  static constexpr std::size_t kInitialTiles = 10;

  CKJTile() = default;
  ~CKJTile() override;
  CKJTile(const CKJTile&) = delete;
  CKJTile& operator=(const CKJTile&) = delete;

  // Creates the board with ten unbound tiles. `loop` and `dataManager` must
  // outlive it.
  bool Create(wxWindow* parent, int id, const wxRect& rect, IEventLoop& loop, CDataManager& dataManager);
  // Detaches every tile from the loop (the view does this before the loop or
  // the window goes).
  void Detach();

  // Every tile goes: the windows become spare (hidden, unbound, the hover
  // stopped) and the board is empty.
  void HideAll();
  // One tile per record of the current scan result, back at the top left;
  // the tiles hold the records in the reverse of the result map's order
  // before any sort. The dispatch mutex is held only to copy the records'
  // addresses out of the map.
  void Rebuild();
  // Sorts the tiles by the sort key, places them and binds windows to the
  // tiles in reach.
  bool Layout() override;

  // The shown window of a handle (a TileQuoteNotice names one), or null.
  CSTKItem* FindShownTile(WindowHandle handle) const;

  // The tiles in display order: the record of each (null for the ten
  // unbound tiles of a new board), and its window while it is in reach.
  std::size_t TileCount() const { return m_records.size(); }
  CKJData* RecordAt(std::size_t tile) const { return tile < m_records.size() ? m_records[tile] : nullptr; }
  CSTKItem* WindowAt(std::size_t tile) const;
  // The windows that show tiles, in display order; the spare ones.
  std::vector<CSTKItem*> ShownTiles() const;
  std::vector<CSTKItem*> SpareTiles() const;
  WxPaneScroller& Scroller() { return *m_scroller; }
  int LayoutWidth() const { return m_layoutWidth; }
  int LayoutHeight() const { return m_layoutHeight; }

  // Written by the view (the sort bar, and 0 before each refill).
  std::int32_t sortKey = kSortNone;
  std::int32_t sortAscending = 0;

 private:
  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnPress(wxMouseEvent& event);
  CSTKItem* NewTile();
  int TileHeight() const;
  // Places the windows of the tiles in reach at the current scroll
  // positions, binding windows to the tiles that came into reach.
  TilePlacement PlaceInReach();
  void Apply(const TileWindowPool::Changes& changes);

  IEventLoop* m_pLoop = nullptr;
  CDataManager* m_pDataManager = nullptr;
  std::unique_ptr<DispatchRecordReader> m_reader;
  std::unique_ptr<WxPaneScroller> m_scroller;
  std::vector<CKJData*> m_records;  // by tile, in display order
  bool m_headers = false;           // search kind 3006 at the last Rebuild
  TileWindowPool m_pool;
  // By pool number. Child windows: the toolkit destroys them with the board.
  std::vector<CSTKItem*> m_windows;
  CCriticalSection m_lock;  // held for a whole Rebuild
  int m_layoutWidth = 600;
  int m_layoutHeight = 600;
};

}  // namespace yul
