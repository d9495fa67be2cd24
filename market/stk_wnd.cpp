#include "market/stk_wnd.h"

#include <wx/brush.h>

#include "controls/tab_order.h"
#include "market/stk_list_wnd.h"
#include "platform/ui/wx_text.h"
#include "session/data_manager.h"
#include "session/window_messages.h"

namespace yul {

namespace {

StockKey ToStockKey(int keyCode) {
  switch (keyCode) {
    case WXK_UP: case WXK_NUMPAD_UP: return StockKey::kUp;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: return StockKey::kDown;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: return StockKey::kPageUp;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: return StockKey::kPageDown;
    case WXK_HOME: case WXK_NUMPAD_HOME: return StockKey::kHome;
    case WXK_END: case WXK_NUMPAD_END: return StockKey::kEnd;
    case WXK_RETURN: case WXK_NUMPAD_ENTER: return StockKey::kEnter;
    case WXK_TAB: case WXK_NUMPAD_TAB: return StockKey::kTab;
    default: return StockKey::kOther;
  }
}

}  // namespace

CStkWnd::~CStkWnd() {
  Detach();
  delete m_pPopup;
  m_pPopup = nullptr;
}

bool CStkWnd::CreateBox(const wxRect& rect, wxWindow* parent, int id, int searchBitmap, int dropBitmap,
                        IEventLoop& loop, CDataManager& dataManager, WindowHandle notify) {
  m_nSearchBitmap = searchBitmap;
  m_nDropBitmap = dropBitmap;
  m_pLoop = &loop;
  m_pDataManager = &dataManager;
  m_hNotify = notify;
  IStockBoxSink& sink = *this;
  m_logic = std::make_unique<StockBoxLogic>(dataManager, sink);
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
  SetBackgroundColour(*wxWHITE);

  if (!m_edit.CreateEdit(0, wxRect(1, 2, std::max(1, rect.width - 2), std::max(1, rect.height - 3)), this, kEditId))
    return false;
  if (!m_searchButton.Create(wxS("SCH"), 0, wxRect(0, 0, 0, 0), this, kSearchButtonId) ||
      !m_dropButton.Create(wxS("DN"), 0, wxRect(0, 0, 0, 0), this, kDropButtonId))
    return false;
  m_searchButton.SetHoverImage(true);
  if (searchBitmap != 0) m_searchButton.SetBitmap(searchBitmap);
  if (dropBitmap != 0) m_dropButton.SetBitmap(dropBitmap);
  // Only the edit takes the focus: the buttons are for the mouse, and Tab
  // goes from the edit to the owner's next control, not to the box itself.
  SetCanFocus(false);
  for (CBitButton* button : {&m_searchButton, &m_dropButton}) {
    button->SetCanFocus(false);
    button->DisableFocusFromKeyboard();
  }
  m_searchButton.Show(searchBitmap != 0);
  m_dropButton.Show(searchBitmap != 0 && dropBitmap != 0);

  m_pPopup = new CStkListWnd;
  if (!m_pPopup->CreatePopup(this, loop, dataManager)) return false;

  Bind(wxEVT_SIZE, &CStkWnd::OnSize, this);
  Bind(wxEVT_SET_FOCUS, &CStkWnd::OnSetFocus, this);
  Bind(wxEVT_BUTTON, &CStkWnd::OnButton, this);
  m_edit.Bind(wxEVT_KEY_DOWN, &CStkWnd::OnEditKeyDown, this);
  m_edit.Bind(wxEVT_KEY_UP, &CStkWnd::OnEditKeyUp, this);
  m_edit.Bind(wxEVT_TEXT, &CStkWnd::OnEditText, this);
  m_edit.Bind(wxEVT_KILL_FOCUS, &CStkWnd::OnEditKillFocus, this);
  m_registration.Attach(loop, *this);
  PlaceChildren();
  return true;
}

void CStkWnd::Detach() {
  m_registration.Detach();
  if (m_pPopup != nullptr) m_pPopup->Detach();
}

void CStkWnd::BindLists(bool stockList, bool recentList) {
  m_logic->Search().BindStockList(stockList);
  m_logic->Search().BindRecentList(recentList);
}

void CStkWnd::ChangeValue(std::u16string_view text) {
  m_edit.ChangeValue(ToWx(text));
  if (m_logic) m_logic->OnTextSet(GetValue());
}

std::u16string CStkWnd::GetValue() const { return FromWx(m_edit.GetValue()); }

// ---- layout -----------------------------------------------------------------

void CStkWnd::PlaceChildren() {
  const wxSize client = GetClientSize();
  if (m_nSearchBitmap != 0) {
    const int searchWidth = m_searchButton.GetImageWidth();
    const int dropWidth = m_nDropBitmap != 0 ? m_dropButton.GetImageWidth() : 0;
    m_edit.SetSize(1, 2, std::max(1, client.x - 4 - dropWidth - searchWidth), m_searchButton.GetImageHeight() + 2);
    m_searchButton.Move(client.x - searchWidth - 1, 1);
    m_dropButton.Move(client.x - dropWidth - searchWidth - 1, 1);
  } else {
    m_edit.SetSize(1, 2, std::max(1, client.x - 2), std::max(1, client.y - 3));
  }
  FitEditText(m_edit.GetRect(), client.y);
}

// GTK centres an entry's line in the whole entry, inside the theme's
// padding, border and least height, while the box shows only the edit's rows
// above its own foot (the code box's edit reaches four rows below it). So
// the entry has no padding, border or least height but a foot of the rows
// that do not show, plus two: the font's line box holds more room above
// Hangul and digits than below them, and the two rows bring their ink, not
// the line box, to the middle of the rows that show. The line (and its
// selection, the whole text once the edit has the focus) fills those rows
// but a row or two: the theme's focus ring, drawn along the entry's edges,
// would run through the text and the selection, so the focused entry draws
// none; the caret and the selection show the focus, and the text keeps its
// place.
void CStkWnd::FitEditText(const wxRect& edit, int clientHeight) {
  const int hidden = std::max(0, edit.GetBottom() + 1 - clientHeight);
  if (hidden == m_nEditRowsHidden) return;
  m_nEditRowsHidden = hidden;
  const std::string css = "entry, entry:focus, entry:backdrop { min-height: 0; margin: 0; border: none;"
                          " box-shadow: none; outline: none; padding: 0 0 " +
                          std::to_string(hidden + 2) + "px 0; }";
  m_editCss.Apply(m_edit, css.c_str());
}

void CStkWnd::OnSize(wxSizeEvent& event) {
  PlaceChildren();
  // GTK sizes a window after showing it: a hidden popup stays hidden.
  if (IsPopupShown()) m_pPopup->ShowPopup();
  event.Skip();
}

void CStkWnd::OnSetFocus(wxFocusEvent&) { m_edit.SetFocus(); }

// ---- the user ---------------------------------------------------------------

void CStkWnd::OnButton(wxCommandEvent& event) {
  if (event.GetId() == kSearchButtonId) {
    m_logic->OnSearchButton();
  } else if (event.GetId() == kDropButtonId) {
    m_logic->OnDropButton();
  } else {
    event.Skip();
  }
}

void CStkWnd::OnEditKeyDown(wxKeyEvent& event) {
  const StockKey key = ToStockKey(event.GetKeyCode());
  if (key == StockKey::kTab) {
    // The owner's next control from the edit (backwards with Shift); with
    // none the focus stays. The owner is no dialog, so the toolkit's own
    // move would find nothing; it is not made as well. The user has moved
    // on: a preview's refocus would pull the focus back.
    CancelRefocus();
    if (wxWindow* next = GetParent() != nullptr ? FindNextTabStop(*GetParent(), m_edit, event.ShiftDown()) : nullptr)
      next->SetFocus();
    return;
  }
  if (!m_logic->OnKeyDown(key)) event.Skip();
}

void CStkWnd::OnEditKeyUp(wxKeyEvent& event) {
  if (!m_logic->OnKeyUp(ToStockKey(event.GetKeyCode()))) event.Skip();
}

// Every change the user makes, keys or not: an input method's committed
// text and a paste come without a key release of their own.
void CStkWnd::OnEditText(wxCommandEvent& event) {
  m_logic->OnTextChanged();
  event.Skip();
}

bool CStkWnd::Holds(const wxWindow* window) const {
  for (const wxWindow* w = window; w != nullptr; w = w->GetParent()) {
    if (w == this) return true;
  }
  return false;
}

void CStkWnd::OnEditKillFocus(wxFocusEvent& event) {
  // The popup is a window of the box: the focus going to its list keeps it.
  if (!Holds(event.GetWindow())) ClosePopupSoon();
  event.Skip();
}

void CStkWnd::OnMessage(WindowMessage& message) {
  if (message.code != UM_END_EDIT) return;
  const auto from = message.wParam;
  const bool ownButton = from == reinterpret_cast<std::uintptr_t>(static_cast<wxWindow*>(&m_searchButton)) ||
                         from == reinterpret_cast<std::uintptr_t>(static_cast<wxWindow*>(&m_dropButton));
  m_logic->OnEndEdit(ownButton);
}

void CStkWnd::OnTimer(std::uint32_t timerId) {
  if (timerId != kRefocusTimer) return;
  m_registration.KillTimer(kRefocusTimer);
  m_edit.SetFocus();
  m_edit.SelectWhole();
}

// ---- effects of the search ----------------------------------------------------

void CStkWnd::FillRows(const std::vector<StockRow>& rows) { m_pPopup->AddRows(rows); }

void CStkWnd::ClearRows() { m_pPopup->DeleteRows(); }

void CStkWnd::HidePopup() { m_pPopup->Hide(); }

bool CStkWnd::IsPopupShown() const { return m_pPopup != nullptr && m_pPopup->IsShown(); }

void CStkWnd::ShowPopup() { m_pPopup->ShowPopup(); }

void CStkWnd::ClosePopupSoon() { m_pPopup->CloseSoon(); }

void CStkWnd::HighlightRow(int row) {
  CStkListCtrl& list = m_pPopup->List();
  list.SelectItem(row);
  list.RefreshItem(row);
  list.EnsureVisible(row);
}

void CStkWnd::ArmRefocus(std::chrono::milliseconds delay) { m_registration.SetTimer(kRefocusTimer, delay); }

void CStkWnd::CancelRefocus() { m_registration.KillTimer(kRefocusTimer); }

void CStkWnd::Notify(WindowMessage message) {
  if (m_hNotify != kNoWindow) m_pLoop->Post(m_hNotify, std::move(message));
}

}  // namespace yul
