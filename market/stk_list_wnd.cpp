/*
 * A popup holding a CStkListCtrl, placed under the box that owns it. Rows arrive as StockRow
 * fills, and each row's user data points at the row's own packet or else the master one.
 * Selection, clicks and double-clicks on the list go straight to the owner. Hiding is deferred
 * through timer 1242, so a later ShowPopup can cancel it, and each show or close posts
 * UM_POPUP_STATE to the main window.
 */
#include "market/stk_list_wnd.h"

#include "market/stk_wnd.h"
#include "platform/ui/window_geometry.h"
#include "session/data_manager.h"
#include "session/window_messages.h"

namespace yul {

// Detaching first means no message or timer reaches the window while it is being destroyed.
CStkListWnd::~CStkListWnd() { Detach(); }

bool CStkListWnd::CreatePopup(CStkWnd* owner, IEventLoop& loop, const CDataManager& dataManager) {
  m_pOwner = owner;
  m_pLoop = &loop;
  m_pDataManager = &dataManager;
  if (!wxPopupWindow::Create(owner, wxBORDER_SIMPLE)) return false;
  SetName("SCH-LIST");
  SetBackgroundColour(*wxWHITE);
  // It waits off the screen until ShowPopup moves it; the list fills this client area now, and
  // OnSize keeps it filling.
  PlaceWindow(*this, -200, -200, 100, 100);
  if (!m_list.CreateList(this, kListId, wxRect(GetClientSize()))) return false;
  Bind(wxEVT_SIZE, &CStkListWnd::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &CStkListWnd::OnLeftDown, this);
  m_list.Bind(wxEVT_LIST_ITEM_SELECTED, &CStkListWnd::OnItemSelected, this);
  m_list.Bind(EVT_LISTEX_CLICK, &CStkListWnd::OnClick, this);
  m_list.Bind(EVT_LISTEX_DBLCLK, &CStkListWnd::OnDoubleClick, this);
  // The registration happens only once every step above has succeeded.
  m_registration.Attach(loop, *this);
  return true;
}

std::intptr_t CStkListWnd::Identity() const {
  // The main window compares it with a press's event object, a wxObject.
  return reinterpret_cast<std::intptr_t>(static_cast<const wxObject*>(this));
}

void CStkListWnd::ClearRows() {
  Hide();
  DeleteRows();
}

void CStkListWnd::DeleteRows() {
  m_list.DeleteAllItemData();
  m_list.DeleteAllItems();
}

void CStkListWnd::AddRows(const std::vector<StockRow>& rows) {
  // One update of the list for the whole fill, not one per row.
  m_list.Freeze();
  for (const StockRow& row : rows) AddRow(row);
  m_list.Thaw();
}

void CStkListWnd::AddRow(const StockRow& row) {
  const int index = m_list.InsertItem(m_list.GetItemCount(), row.name);
  // A row's own packet wins over the master's; the list stores only the pointer.
  const Packet* stock = row.own ? row.own.get() : row.master;
  m_list.SetItemUserData(index, const_cast<Packet*>(stock));
  m_list.SetItemText(index, 1, row.code);
}

void CStkListWnd::ShowPopup() {
  if (m_pOwner == nullptr || !m_pOwner->IsShownOnScreen()) return;
  // A hide armed before (a choice, a click elsewhere) must not close the
  // rows shown now.
  m_registration.KillTimer(kHideTimer);
  const wxRect box = m_pOwner->GetScreenRect();
  const wxRect place(box.x, box.y + box.height + kGapBelowBox, kWidth, kHeight);
  // For example, a box at (100, 50) that is 24 high gives a popup at (100, 77), 230 x 200; the
  // window is moved only when it is hidden or elsewhere.
  if (!IsShown() || GetScreenRect() != place) PlaceWindow(*this, place.x, place.y, place.width, place.height);
  if (!IsShown()) {
    Show();
    Raise();
  }
  // The main window is told on every call, even when the popup was already shown.
  TellMainWindow(true);
}

void CStkListWnd::CloseSoon() {
  m_registration.SetTimer(kHideTimer, std::chrono::milliseconds(200));
  TellMainWindow(false);
}

void CStkListWnd::TellMainWindow(bool shown) {
  const WindowHandle main = m_pDataManager->MainWindow();
  if (main == kNoWindow) return;
  // Shown: the handle and the identity; closing: both zero.
  m_pLoop->Post(main, shown ? WindowMessage(UM_POPUP_STATE, Handle(), Identity()) : WindowMessage(UM_POPUP_STATE, 0, 0));
}

void CStkListWnd::OnMessage(WindowMessage& message) {
  if (message.code == UM_END_EDIT) CloseSoon();
}

void CStkListWnd::OnTimer(std::uint32_t timerId) {
  if (timerId != kHideTimer) return;
  // The timer is killed first, so the hide runs once.
  m_registration.KillTimer(kHideTimer);
  Hide();
}

void CStkListWnd::OnSize(wxSizeEvent& event) {
  m_list.SetSize(wxRect(GetClientSize()));
  event.Skip();
}

void CStkListWnd::OnLeftDown(wxMouseEvent& event) {
  // A press on the popup itself below the last row.
  if (m_list.GetItemCount() * CStkListCtrl::kRowHeight < event.GetPosition().y)
    m_registration.SetTimer(kHideTimer, std::chrono::milliseconds(200));
  // With 3 rows (60 pixels), a press at y 61 arms the hide and one at y 60 does not; the event
  // goes on to its default handling either way.
  event.Skip();
}

void CStkListWnd::OnItemSelected(wxListEvent& event) {
  m_pOwner->OnPopupRowSelected(static_cast<int>(event.GetIndex()));
  event.Skip();
}

void CStkListWnd::OnClick(wxListEvent& event) {
  m_pOwner->OnPopupClick(static_cast<int>(event.GetIndex()), false);
  event.Skip();
}

void CStkListWnd::OnDoubleClick(wxListEvent& event) {
  m_pOwner->OnPopupClick(static_cast<int>(event.GetIndex()), true);
  event.Skip();
}

}  // namespace yul
