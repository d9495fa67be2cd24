/*
 * Shows the current scan result either as a tile board or as a grid, chosen by the data manager's
 * view mode, under a painted band that holds the time label, the tile sort bar and a research
 * button. The time panel sits at the right while the search kind shows the past-time picker.
 * Create makes the child windows and registers the view with the event loop. A scan-end message
 * sets the time text and calls Refresh, which switches between board and grid, fills the shown one
 * from the data manager's result map and asks a splitter parent to lay out again. A price push
 * repaints a single tile or grid row, and Layout places the children from ScanViewLayout on every
 * size event and once on a 100 ms timer.
 */
#include "market/kj_view.h"

#include <algorithm>
#include <vector>

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "controls/my_splitter_wnd.h"
#include "controls/push_button.h"
#include "market/badge_images.h"
#include "market/kj_list_ctrl.h"
#include "market/kj_tile.h"
#include "market/kj_time.h"
#include "market/model/scan_time_label.h"
#include "market/model/sort_bar.h"
#include "market/stk_item.h"
#include "platform/ui/fonts.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/toolkit_least_size.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/wx_text.h"
#include "session/data_manager.h"
#include "session/packet_dispatcher.h"
#include "session/protocol.h"
#include "session/window_messages.h"

namespace yul {
namespace {

const wxColour kBandColour(238, 227, 197);
const wxColour kBandLineColour(50, 50, 50);
const wxColour kEraseColour(218, 218, 218);
const wxColour kTimeColour(207, 0, 0);
const wxColour kTriangleLine(128, 128, 128);
const wxColour kTriangleFill(216, 216, 216);
constexpr ColorRef kButtonFace = Rgb(227, 227, 227);

// A rectangle whose right or bottom lies before its left or top gets a width or height of 0, so wx
// never receives a negative size.
wxRect ToWxRect(const Rect& r) { return {r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height())}; }

// Uses the same clamping to 0 as ToWxRect, so a squeezed layout collapses a child window instead
// of passing a negative size.
void Place(wxWindow& window, const Rect& r) {
  PlaceWindow(window, r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height()));
}

// One line at the rectangle's top left, cut at its edges.
void DrawTopLeft(wxDC& dc, const wxString& text, const Rect& r) {
  // The clipper restores the previous clipping when it leaves scope at the end of the function, so
  // later drawing is not cut.
  wxDCClipper clip(dc, ToWxRect(r));
  dc.DrawText(text, r.left, r.top);
}

}  // namespace

// Stops messages and timers for the view, its board and its grid before the window itself is
// destroyed.
CKJView::~CKJView() { Detach(); }

bool CKJView::Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
                     const IPayloadDecoder& decoder) {
  // The paint background style is set before the window is created; with it wx does not erase the
  // background, so OnPaint fills the whole client area itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
  SetBackgroundColour(kEraseColour);
  m_pDataManager = &dataManager;
  m_pDecoder = &decoder;
  // The sender and the switch both refer to dataManager; the switch's clear callback is
  // ClearResults, so a kind switch empties the display before the data manager drops its records.
  m_sender = std::make_unique<SocketScanSender>(dataManager);
  m_scans = std::make_unique<ScanSwitch>(dataManager, *m_sender, [this] { ClearResults(); });
  // From here on the loop can deliver messages to OnMessage and timers to OnTimer.
  m_registration.Attach(loop, *this);

  const wxSize client = GetClientSize();
  // Children start over the whole client area, at least 1 by 1 even while the window has no size
  // yet; Layout places them properly later.
  const wxRect r(0, 0, std::max(1, client.x), std::max(1, client.y));
  m_pTileBoard = new CKJTile;
  m_pTileBoard->Create(this, kTileBoardId, r, loop, dataManager);
  m_pGrid = new CKJListCtrl;
  m_pGrid->Hide();  // made hidden
  m_pGrid->Create(this, kGridId, r, loop, dataManager);
  m_pTimePanel = new CKJTime;
  // The panel starts kPanelWidth wide, flush with the right edge: with a 500-pixel client, x = 499
  // + 1 - kPanelWidth.
  m_pTimePanel->Create(this, kTimePanelId,
                       wxRect(r.GetRight() + 1 - ScanViewLayout::kPanelWidth, r.y, ScanViewLayout::kPanelWidth, r.height),
                       dataManager);
  m_pGrid->SetFont(FontNormal());
  m_pGrid->SetBadgeImages(LoadBadgeImages());
  m_pResearchButton = new CPushButton;
  // The button is 100 by 20 at the top right, 5 pixels down, using the same right-edge arithmetic
  // as the panel.
  m_pResearchButton->Create(Utf8ToWx("재검색"), wxRect(r.GetRight() + 1 - 100, 5, 100, 20), this, kResearchButtonId);
  m_pResearchButton->SetFaceColor(kButtonFace);

  Bind(wxEVT_PAINT, &CKJView::OnPaint, this);
  Bind(wxEVT_SIZE, &CKJView::OnSize, this);
  // A second click soon after comes as a double click: it is a click too.
  Bind(wxEVT_LEFT_DOWN, &CKJView::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &CKJView::OnLeftDown, this);
  // A click on the button asks the scan switch to repeat the current scan.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Research(); }, kResearchButtonId);
  // The first layout waits for this timer; OnTimer kills it on its first tick.
  m_registration.SetTimer(kLayoutTimer, std::chrono::milliseconds(100));
  return true;
}

void CKJView::Detach() {
  m_registration.Detach();
  if (m_pTileBoard != nullptr) m_pTileBoard->Detach();
  if (m_pGrid != nullptr) m_pGrid->Detach();
}

ScanViewLayout CKJView::CurrentLayout() const {
  const wxSize client = GetClientSize();
  // The panel counts only while it is shown, so the content reaches the right edge when the picker
  // is hidden.
  return ScanViewLayout::Of(client.x, client.y, m_pTimePanel != nullptr && m_pTimePanel->IsShown());
}

bool CKJView::Layout() {
  // Nothing is placed while the view is hidden or before Create has made the panel; the false
  // return reports that no layout took place.
  if (!IsShown() || m_pTimePanel == nullptr) return false;
  const ScanViewLayout l = CurrentLayout();
  Place(*m_pResearchButton, l.button);
  // Only shown children are placed; a hidden one is placed when Refresh shows it.
  if (m_pTimePanel->IsShown()) Place(*m_pTimePanel, l.panel);
  if (m_pTileBoard->IsShown()) Place(*m_pTileBoard, l.content);
  if (m_pGrid->IsShown()) Place(*m_pGrid, l.content);
  return true;
}

wxSize CKJView::LeastPaneSize() const {
  if (m_pGrid == nullptr || m_pTileBoard == nullptr || m_pTimePanel == nullptr) return {1, 1};
  const bool grid = m_pGrid->IsShown();
  // The reference selects the cache of whichever content is shown, so each size is measured the
  // first time it is asked for while shown; a default wxSize means it has not been measured yet.
  wxSize& content = grid ? m_gridLeast : m_tileLeast;
  if (content == wxSize()) content = ToolkitLeastSize(grid ? static_cast<const wxWindow&>(*m_pGrid) : *m_pTileBoard);
  // ScanViewLayout::Least adds the band's room and, when shown, the picker's width to the cached
  // content size.
  return ToWxSize(ScanViewLayout::Least({content.x, content.y}, m_pTimePanel->IsShown()));
}

void CKJView::ClearResults() {
  if (m_pGrid != nullptr) m_pGrid->DeleteAllItems();
  if (m_pTileBoard != nullptr) m_pTileBoard->HideAll();
}

void CKJView::Refresh() {
  // Before Create has run there are no children to refresh.
  if (m_pTimePanel == nullptr) return;
  // Only the UI thread takes this lock; the dispatch mutex is taken inside it.
  CMyLock lock(m_viewLock);
  const std::int32_t kind = m_pDataManager->GetSearchKind();
  const bool picker = ShowsPastTimePicker(kind);
  const bool pickerBefore = m_pTimePanel->IsShown();
  // Show is called only when the state changes, and that change later decides whether the parent
  // lays out again.
  if (picker != pickerBefore) m_pTimePanel->Show(picker);
  const wxSize client = GetClientSize();
  // The layout is built from the picker state just applied.
  const ScanViewLayout l = ScanViewLayout::Of(client.x, client.y, picker);
  if (picker) Place(*m_pTimePanel, l.panel);
  bool modeChanged = false;
  // Any non-zero view mode means the grid; 0 means the tile board.
  if (m_pDataManager->GetViewMode() != 0) {
    if (!m_pGrid->IsShown()) {
      m_pGrid->Show();
      m_pTileBoard->Hide();
      modeChanged = true;
    }
    // The shown columns are saved before the rows are dropped and the columns of the current kind
    // are loaded.
    m_pGrid->SaveColumns();
    m_pGrid->DeleteAllItems();
    m_pGrid->LoadColumns(kind);
    // The mutex is held to copy the records' addresses out of the map; the
    // rows are made after it (records go only in SetSearchKind, on this
    // thread, after ClearResults).
    std::vector<CKJData*> records;
    {
      CMyLock results(m_pDataManager->DispatchMutex());
      const auto& map = m_pDataManager->ScanResultsLocked();
      records.reserve(map.size());
      // record.get() leaves ownership with the map; the grid rows hold only the addresses.
      for (const auto& [code, record] : map) records.push_back(record.get());
    }
    m_pGrid->Freeze();  // one scroll-bar update and one repaint for all rows
    for (std::size_t row = 0; row < records.size(); ++row) {
      // Row i gets an empty text and records[i] as its user data; the index InsertItem returns is
      // the one used.
      const int i = m_pGrid->InsertItem(static_cast<int>(row), u"");
      m_pGrid->SetItemUserData(i, records[row]);
    }
    m_pGrid->Thaw();
    Place(*m_pGrid, l.content);
  } else {
    if (!m_pTileBoard->IsShown()) {
      m_pTileBoard->Show();
      m_pGrid->Hide();
      modeChanged = true;
    }
    Place(*m_pTileBoard, l.content);
    // The board is placed before it rebuilds, so it already has its new size.
    m_pTileBoard->Rebuild();
  }
  // Another display or the picker may need another least room: the owner
  // lays its panes out again.
  if (modeChanged || picker != pickerBefore) {
    // Only a splitter parent is told; a parent of any other type is left as it is.
    if (auto* splitter = dynamic_cast<CMySplitterWnd*>(GetParent())) splitter->RecalcLayout();
  }
  // The sort bar shows and goes with the tile board.
  RefreshRect(ToWxRect(modeChanged ? l.band : SortBar::kBar), false);
}

void CKJView::OnMessage(WindowMessage& message) {
  // Any message code other than UM_PACKET_EVENT is ignored.
  if (message.code != UM_PACKET_EVENT) return;
  // wParam carries the packet kind.
  switch (static_cast<std::int32_t>(message.wParam)) {
    case gbn::kLogin:
      m_scans->AfterLogin();
      break;
    case gbn::kScanEnd:
      OnScanEnd();
      break;
    case gbn::kRealTime:
      OnPricePush(message);
      break;
    default:
      break;  // 3023 (the group list) among them
  }
}

void CKJView::OnScanEnd() {
  // The label is built from the kind, the timestamp and the past minute as they stand when the
  // scan ends.
  m_timeText = ScanTimeLabel(m_pDataManager->GetSearchKind(), m_pDataManager->GetScanTimeStamp(),
                             m_pDataManager->GetPastMinute());
  // Only the label's rectangle is repainted here; Refresh below repaints the sort bar or the band.
  RefreshRect(ToWxRect(CurrentLayout().timeLabel), false);
  // The key is reset before Refresh, which rebuilds the board with it.
  m_pTileBoard->sortKey = kSortNone;  // a new result starts unsorted
  Refresh();
  // The picker's dates are filled last, after Refresh has set whether the panel is shown.
  m_pTimePanel->FillDates();
}

void CKJView::OnPricePush(const WindowMessage& message) {
  // When a tile notice is present it names the tile, and the grid path is not tried.
  if (const TileQuoteNotice* notice = message.Peek<TileQuoteNotice>()) {
    CSTKItem* tile = m_pTileBoard->FindShownTile(notice->tile);
    // A tile that is not found, or is not on screen, gets nothing.
    if (tile != nullptr && tile->IsShownOnScreen()) tile->OnQuotePush();
    return;
  }
  // The record may be gone already: its address is only compared.
  if (message.lParam != 0 && m_pGrid->IsShown()) {
    // lParam carries the record's address; 0 means there is no record to redraw.
    m_pGrid->RedrawRecord(reinterpret_cast<const CKJData*>(message.lParam));
  }
}

void CKJView::OnTimer(std::uint32_t timerId) {
  if (timerId != kLayoutTimer) return;
  // The timer fires only once, because it is killed before the layout runs.
  m_registration.KillTimer(kLayoutTimer);
  Layout();
}

void CKJView::OnSize(wxSizeEvent& event) {
  // Skip lets wx's default size handling run as well.
  event.Skip();
  Layout();
}

void CKJView::OnPaint(wxPaintEvent&) {
  wxPaintDC target(this);
  CMemoryDC dc(target);
  const ScanViewLayout l = CurrentLayout();
  const wxSize client = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kEraseColour));
  // The whole client area is filled first, since wx never erases this window's background.
  dc.DrawRectangle(0, 0, client.x, client.y);
  dc.SetBrush(wxBrush(kBandColour));
  dc.DrawRectangle(ToWxRect(l.band));
  dc.SetPen(wxPen(kBandLineColour));
  // A solid pen draws a line across the band at lineY.
  dc.DrawLine(l.band.left, l.lineY, l.band.right, l.lineY);
  DrawSortBar(dc);
  DrawTimeLabel(dc, l);
}

void CKJView::DrawTimeLabel(wxDC& dc, const ScanViewLayout& l) {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kBandColour));
  // The label's rectangle is refilled, so a RefreshRect of that rectangle alone clears the old
  // text.
  dc.DrawRectangle(ToWxRect(l.timeLabel));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetFont(FontLarge());
  dc.SetTextForeground(*wxBLACK);
  DrawTopLeft(dc, Utf8ToWx("검색시간"), l.timeCaption);
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  dc.SetTextForeground(kTimeColour);
  DrawTopLeft(dc, ToWx(m_timeText), l.timeText);
}

void CKJView::DrawSortBar(wxDC& dc) {
  // Nothing of the sort bar is drawn while the grid is shown.
  if (!m_pTileBoard->IsShown()) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kBandColour));
  dc.DrawRectangle(ToWxRect(SortBar::kBar));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetFont(FontLabel());
  dc.SetTextForeground(*wxBLACK);
  // Labels are numbered from 1 to kLabels; LabelAt uses 0 for "no label".
  for (int n = 1; n <= SortBar::kLabels; ++n) DrawTopLeft(dc, ToWx(SortBar::LabelText(n)), SortBar::LabelRect(n));
  const std::int32_t key = m_pTileBoard->sortKey;
  if (!SortBar::HasTriangle(key)) return;
  // sortAscending is compared with 1, so any other value draws the descending triangle.
  const auto points = SortBar::Triangle(key, m_pTileBoard->sortAscending == 1);
  wxPoint corners[3];
  for (int i = 0; i < 3; ++i) corners[i] = wxPoint(points[static_cast<std::size_t>(i)].x, points[static_cast<std::size_t>(i)].y);
  dc.SetPen(wxPen(kTriangleLine));
  dc.SetBrush(wxBrush(kTriangleFill));
  dc.DrawPolygon(3, corners);
}

void CKJView::OnLeftDown(wxMouseEvent& event) {
  if (m_pTileBoard->IsShown()) {
    // LabelAt returns 0 outside every label, and then nothing changes.
    const int label = SortBar::LabelAt(event.GetX(), event.GetY());
    if (label != 0) {
      // Click updates the board's key and direction through references; the bar is then repainted
      // and the board is laid out again.
      SortBar::Click(label, m_pTileBoard->sortKey, m_pTileBoard->sortAscending);
      RefreshRect(ToWxRect(SortBar::kBar), false);
      m_pTileBoard->Layout();
    }
  }
  // Skip lets the default handling of the click run as well.
  event.Skip();
}

}  // namespace yul
