#pragma once
// The tile board of the scan-result view: one stock tile per record of the
// current scan result, in rows from left to right, optionally sorted by one
// of five keys, scrolled through the board's own scroll bars. Tile windows
// are pooled: a new result rebinds hidden tiles and creates windows only when
// it has more records than the pool. UI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/window.h>

#include "market/model/dispatch_record_reader.h"
#include "market/model/tile_sort.h"
#include "market/pane_scroller.h"
#include "platform/core/event_loop.h"
#include "session/locks.h"

namespace yul {

class CDataManager;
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

  // The first spare tile, shown; or a new visible tile when none is spare.
  CSTKItem* GetTile();
  // Every shown tile becomes spare: hidden, unbound, its hover tick stopped.
  void HideAll();
  // One bound tile per record of the current scan result, back at the top
  // left; the tiles hold the records in the reverse of the result map's order
  // before any sort.
  void Rebuild();
  // Sorts the shown tiles by the sort key and places them.
  bool Layout() override;

  // The shown tile of a handle (a TileQuoteNotice names one), or null.
  CSTKItem* FindShownTile(WindowHandle handle) const;

  const std::vector<CSTKItem*>& ShownTiles() const { return m_shownTiles; }
  const std::vector<CSTKItem*>& SpareTiles() const { return m_spareTiles; }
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

  IEventLoop* m_pLoop = nullptr;
  CDataManager* m_pDataManager = nullptr;
  std::unique_ptr<DispatchRecordReader> m_reader;
  std::unique_ptr<WxPaneScroller> m_scroller;
  // Tiles are child windows: the toolkit destroys them with the board.
  std::vector<CSTKItem*> m_shownTiles;
  std::vector<CSTKItem*> m_spareTiles;
  CCriticalSection m_lock;  // held for a whole Rebuild
  int m_layoutWidth = 600;
  int m_layoutHeight = 600;
};

}  // namespace yul
