#include "market/kj_tile.h"

#include <algorithm>

#include "market/model/tile_placement.h"
#include "market/stk_item.h"
#include "platform/ui/window_geometry.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/protocol.h"

namespace yul {

namespace {

// The reach of the view: one row above and one below it, so the row that
// scrolls in next has its picture already.
int ReachMargin(int tileHeight) { return tileHeight + 10; }

}  // namespace

CKJTile::~CKJTile() {
  Detach();
  // The tiles use the board's reader: they go first.
  DestroyChildren();
  m_windows.clear();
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
  // Scrolling binds windows to the tiles that come into reach.
  m_scroller->SetContentsMover([this] { PlaceInReach(); });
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
  m_records.assign(kInitialTiles, nullptr);
  m_pool.Reset(m_records.size());
  Layout();
  return true;
}

void CKJTile::Detach() {
  for (CSTKItem* t : m_windows) t->Detach();
}

CSTKItem* CKJTile::NewTile() {
  auto* tile = new CSTKItem;
  tile->Hide();  // made hidden: shown once it is bound and placed
  tile->Create(this, kTileId, wxRect(0, 0, TilePlacement::kTileWidth, TilePlacement::kTileHeight), *m_pLoop,
               *m_pDataManager, *m_reader);
  // A press on a tile gives the board the focus, as one on the board does.
  tile->Bind(wxEVT_LEFT_DOWN, &CKJTile::OnPress, this);
  return tile;
}

CSTKItem* CKJTile::WindowAt(std::size_t tile) const {
  const std::size_t w = m_pool.WindowOf(tile);
  return w == TileWindowPool::kNone ? nullptr : m_windows[w];
}

std::vector<CSTKItem*> CKJTile::ShownTiles() const {
  std::vector<CSTKItem*> out;
  for (std::size_t w : m_pool.BoundWindows()) out.push_back(m_windows[w]);
  return out;
}

std::vector<CSTKItem*> CKJTile::SpareTiles() const {
  std::vector<CSTKItem*> out;
  for (std::size_t w : m_pool.SpareWindows()) out.push_back(m_windows[w]);
  return out;
}

CSTKItem* CKJTile::FindShownTile(WindowHandle handle) const {
  if (handle == kNoWindow) return nullptr;
  for (std::size_t w = 0; w < m_windows.size(); ++w) {
    if (m_windows[w]->Handle() == handle) return m_pool.EntryOf(w) == TileWindowPool::kNone ? nullptr : m_windows[w];
  }
  return nullptr;
}

void CKJTile::Apply(const TileWindowPool::Changes& changes) {
  for (std::size_t w : changes.released) {
    CSTKItem* tile = m_windows[w];
    tile->Hide();
    tile->SetStock(nullptr);
  }
  for (std::size_t i = 0; i < changes.created; ++i) m_windows.push_back(NewTile());
  for (const TileWindowPool::Binding& b : changes.bound) {
    CSTKItem* tile = m_windows[b.window];
    tile->SetHeader(m_headers);
    tile->SetStock(m_records[b.entry]);
  }
}

void CKJTile::HideAll() {
  Apply(m_pool.Reset(0));
  m_records.clear();
}

void CKJTile::Rebuild() {
  CCritSecLock guard(m_lock);
  HideAll();
  m_scroller->Model().ScrollToOrigin();
  m_headers = m_pDataManager->GetSearchKind() == gbn::kScanNews;
  std::vector<CKJData*> records;
  {
    CMyLock lock(m_pDataManager->DispatchMutex());
    const auto& results = m_pDataManager->ScanResultsLocked();
    records.reserve(results.size());
    for (const auto& [code, record] : results) records.push_back(record.get());
  }
  // The tiles hold the records in the reverse of the map's order.
  std::reverse(records.begin(), records.end());
  m_records = std::move(records);
  m_pool.Reset(m_records.size());
  Layout();
}

int CKJTile::TileHeight() const {
  return m_pDataManager->GetSearchKind() == gbn::kScanNews ? TilePlacement::kTileHeightWithHeader
                                                           : TilePlacement::kTileHeight;
}

TilePlacement CKJTile::PlaceInReach() {
  const wxSize client = GetClientSize();
  const int h = TileHeight();
  const CPaneScroller& scroller = m_scroller->Model();
  TilePlacement placement = PlaceTiles(0, client.x, m_records.size(), h, scroller.scrollX, scroller.scrollY);
  const auto [first, last] = TilesInReach(placement, h, client.y, ReachMargin(h));
  Apply(m_pool.Reach(first, last));
  for (std::size_t t = first; t < last; ++t) {
    CSTKItem* tile = m_windows[m_pool.WindowOf(t)];
    // Scrolled tiles sit at negative positions, -1 among them.
    PlaceWindow(*tile, placement.positions[t].x, placement.positions[t].y, TilePlacement::kTileWidth, h);
    if (!tile->IsShown()) tile->Show();
  }
  return placement;
}

bool CKJTile::Layout() {
  m_layoutWidth = GetClientSize().x;
  const std::int32_t kind = m_pDataManager->GetSearchKind();
  ApplyDefaultTileSort(kind, sortKey, sortAscending);
  if (sortKey > 0 && m_records.size() > 1) {
    // The worker rewrites the records: every key is read once, under its
    // lock, and the sort runs on the copies.
    std::vector<TileSortKey> keys;
    keys.reserve(m_records.size());
    {
      CMyLock lock(m_pDataManager->DispatchMutex());
      for (const CKJData* record : m_records) keys.push_back(ReadTileSortKey(record));
    }
    const std::vector<std::size_t> order = SelectionSortOrder(keys, sortKey, sortAscending != 0);
    std::vector<CKJData*> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order) sorted.push_back(m_records[i]);
    m_records = std::move(sorted);
    m_pool.Permute(order);
  }
  const TilePlacement placement = PlaceInReach();
  CPaneScroller& scroller = m_scroller->Model();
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
