#include "market/kj_tile.h"

#include <algorithm>

#include "market/model/tile_placement.h"
#include "market/stk_item.h"
#include "platform/ui/window_geometry.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/protocol.h"

namespace yul {

CKJTile::~CKJTile() {
  Detach();
  // The tiles use the board's reader: they go first.
  DestroyChildren();
  m_shownTiles.clear();
  m_spareTiles.clear();
}

bool CKJTile::Create(wxWindow* parent, int id, const wxRect& rect, IEventLoop& loop, CDataManager& dataManager) {
  // The bars stay shown, disabled, while there is nothing to scroll.
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(),
                        wxBORDER_NONE | wxHSCROLL | wxVSCROLL | wxALWAYS_SHOW_SB)) {
    return false;
  }
  SetBackgroundColour(wxColour(218, 218, 218));
  m_pLoop = &loop;
  m_pDataManager = &dataManager;
  m_reader = std::make_unique<DispatchRecordReader>(dataManager);
  m_scroller = std::make_unique<WxPaneScroller>(*this);
  Bind(wxEVT_SIZE, &CKJTile::OnSize, this);
  Bind(wxEVT_SCROLLWIN_TOP, &CKJTile::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_BOTTOM, &CKJTile::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEUP, &CKJTile::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEDOWN, &CKJTile::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEUP, &CKJTile::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CKJTile::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CKJTile::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CKJTile::OnScroll, this);
  Bind(wxEVT_MOUSEWHEEL, &CKJTile::OnMouseWheel, this);
  Bind(wxEVT_LEFT_DOWN, &CKJTile::OnPress, this);
  for (std::size_t i = 0; i < kInitialTiles; ++i) m_shownTiles.push_back(GetTile());
  Layout();
  return true;
}

void CKJTile::Detach() {
  for (CSTKItem* t : m_shownTiles) t->Detach();
  for (CSTKItem* t : m_spareTiles) t->Detach();
}

CSTKItem* CKJTile::GetTile() {
  if (!m_spareTiles.empty()) {
    CSTKItem* tile = m_spareTiles.front();
    m_spareTiles.erase(m_spareTiles.begin());
    tile->Show();
    return tile;
  }
  auto* tile = new CSTKItem;
  tile->Create(this, kTileId, wxRect(0, 0, TilePlacement::kTileWidth, TilePlacement::kTileHeight), *m_pLoop,
               *m_pDataManager, *m_reader);
  // A press on a tile gives the board the focus, as one on the board does.
  tile->Bind(wxEVT_LEFT_DOWN, &CKJTile::OnPress, this);
  return tile;
}

CSTKItem* CKJTile::FindShownTile(WindowHandle handle) const {
  if (handle == kNoWindow) return nullptr;
  auto it = std::find_if(m_shownTiles.begin(), m_shownTiles.end(),
                         [handle](const CSTKItem* t) { return t->Handle() == handle; });
  return it == m_shownTiles.end() ? nullptr : *it;
}

void CKJTile::HideAll() {
  for (CSTKItem* tile : m_shownTiles) {
    tile->Hide();
    tile->SetStock(nullptr);
    m_spareTiles.push_back(tile);
  }
  m_shownTiles.clear();
}

void CKJTile::Rebuild() {
  CCritSecLock guard(m_lock);
  HideAll();
  m_scroller->Model().ScrollToOrigin();
  const bool news = m_pDataManager->GetSearchKind() == gbn::kScanNews;
  {
    CMyLock lock(m_pDataManager->DispatchMutex());
    for (auto& [code, record] : m_pDataManager->ScanResultsLocked()) {
      CSTKItem* tile = GetTile();
      tile->SetHeader(news);
      tile->SetStock(record.get());
      m_shownTiles.insert(m_shownTiles.begin(), tile);
    }
  }
  Layout();
}

bool CKJTile::Layout() {
  const wxSize client = GetClientSize();
  m_layoutWidth = client.x;
  const std::int32_t kind = m_pDataManager->GetSearchKind();
  ApplyDefaultTileSort(kind, sortKey, sortAscending);
  const int h = kind == gbn::kScanNews ? TilePlacement::kTileHeightWithHeader : TilePlacement::kTileHeight;
  if (sortKey > 0 && m_shownTiles.size() > 1) {
    // The worker rewrites the records: every key is read once, under its
    // lock, and the sort runs on the copies.
    std::vector<TileSortKey> keys;
    keys.reserve(m_shownTiles.size());
    {
      CMyLock lock(m_pDataManager->DispatchMutex());
      for (const CSTKItem* tile : m_shownTiles) keys.push_back(ReadTileSortKey(tile->GetRecord()));
    }
    const std::vector<std::size_t> order = SelectionSortOrder(keys, sortKey, sortAscending != 0);
    std::vector<CSTKItem*> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) sorted.push_back(m_shownTiles[i]);
    m_shownTiles = std::move(sorted);
  }
  CPaneScroller& scroller = m_scroller->Model();
  const TilePlacement placement =
      PlaceTiles(0, client.x, m_shownTiles.size(), h, scroller.scrollX, scroller.scrollY);
  for (std::size_t i = 0; i < m_shownTiles.size(); ++i) {
    // Scrolled tiles sit at negative positions, -1 among them.
    PlaceWindow(*m_shownTiles[i], placement.positions[i].x, placement.positions[i].y, TilePlacement::kTileWidth, h);
  }
  m_layoutHeight = placement.layoutHeight;
  scroller.contentHeight = placement.contentHeight;
  scroller.contentWidth = placement.contentWidth;
  scroller.UpdateScrollInfo();
  return true;
}

void CKJTile::OnSize(wxSizeEvent& event) {
  event.Skip();
  // Layout gives the scroller the new content and client sizes.
  if (IsShown() && m_scroller) Layout();
}

void CKJTile::OnScroll(wxScrollWinEvent& event) { m_scroller->OnScroll(event); }

void CKJTile::OnMouseWheel(wxMouseEvent& event) {
  if (!m_scroller->OnMouseWheel(event)) event.Skip();
}

void CKJTile::OnPress(wxMouseEvent& event) {
  event.Skip();
  SetFocus();
}

}  // namespace yul
