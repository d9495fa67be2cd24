#include "controls/kj_combo_base.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/popupwin.h>

#include "controls/combo_logic.h"
#include "platform/ui/frame_pen.h"
#include "platform/ui/memory_dc.h"

namespace yul {

// The opened list: a window of its own under the box. It holds the pointer
// while it is open, so a click anywhere else closes it; the keys stay with
// the box.
class CKJComboBase::DropList : public wxPopupWindow {
 public:
  explicit DropList(CKJComboBase* owner) : m_owner(owner) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(owner, wxBORDER_NONE);
    Bind(wxEVT_PAINT, &DropList::OnPaint, this);
    Bind(wxEVT_MOTION, &DropList::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &DropList::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &DropList::OnLeftUp, this);
    Bind(wxEVT_MOUSEWHEEL, &DropList::OnWheel, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &DropList::OnCaptureLost, this);
  }

  void Open() {
    const int itemHeight = m_owner->GetItemHeight();
    const int height = ComboListHeight(m_owner->m_nDropHeight, m_owner->GetCount(), itemHeight);
    const wxPoint at = m_owner->ClientToScreen(wxPoint(0, m_owner->GetClientSize().y));
    SetSize(at.x, at.y, m_owner->GetSize().x, height);
    m_highlight = m_owner->m_nCurSel;
    m_top = 0;
    EnsureVisible(m_highlight);
    Show();
    Raise();
    if (!HasCapture()) CaptureMouse();
    Refresh(false);
  }

  void Close() {
    if (HasCapture()) ReleaseMouse();
    if (IsShown()) Hide();
  }

  int Highlight() const { return m_highlight; }
  void SetHighlight(int index) {
    m_highlight = index;
    EnsureVisible(index);
    Refresh(false);
  }
  int PageItems() const { return std::max(1, (GetClientSize().y - 2) / m_owner->GetItemHeight()); }

 private:
  void EnsureVisible(int index) {
    if (index < 0) return;
    const int page = PageItems();
    if (index < m_top) m_top = index;
    if (index >= m_top + page) m_top = index - page + 1;
  }

  int ItemAt(const wxPoint& p) const {
    if (!wxRect(GetClientSize()).Contains(p)) return -1;
    const int index = m_top + (p.y - 1) / m_owner->GetItemHeight();
    return index >= 0 && index < m_owner->GetCount() ? index : -1;
  }

  void OnPaint(wxPaintEvent&) {
    wxPaintDC target(this);
    const wxRect client(GetClientSize());
    CMemoryDC dc(target, client);
    dc.SetPen(FramePen(wxColour(131, 131, 131)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(client);
    dc.SetFont(m_owner->GetFont());
    const int itemHeight = m_owner->GetItemHeight();
    wxDCClipper clip(dc, client.Deflate(1, 1));
    for (int i = m_top, y = 1; i < m_owner->GetCount() && y < client.height - 1; ++i, y += itemHeight) {
      const wxRect row(1, y, client.width - 2, itemHeight);
      if (i == m_highlight) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(51, 153, 255)));
        dc.DrawRectangle(row);
        dc.SetTextForeground(*wxWHITE);
      } else {
        dc.SetTextForeground(*wxBLACK);
      }
      dc.DrawLabel(m_owner->m_items[i], row.Deflate(3, 0), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
  }

  void OnMotion(wxMouseEvent& event) {
    const int index = ItemAt(event.GetPosition());
    if (index >= 0 && index != m_highlight) SetHighlight(index);
  }

  void OnLeftDown(wxMouseEvent& event) {
    if (!wxRect(GetClientSize()).Contains(event.GetPosition())) {
      m_owner->ShowDropDown(false);  // a click anywhere else closes the list
      return;
    }
    m_pressedInside = true;
  }

  void OnLeftUp(wxMouseEvent& event) {
    // The release of the click that opened the list lands on the box: ignored.
    const int index = ItemAt(event.GetPosition());
    if (index >= 0) m_owner->ChooseFromList(index);
    m_pressedInside = false;
  }

  void OnWheel(wxMouseEvent& event) {
    const int page = PageItems();
    const int maxTop = std::max(0, m_owner->GetCount() - page);
    m_top = std::clamp(m_top - event.GetWheelRotation() / std::max(1, event.GetWheelDelta()), 0, maxTop);
    Refresh(false);
  }

  void OnCaptureLost(wxMouseCaptureLostEvent&) { Hide(); }

  CKJComboBase* m_owner;
  int m_highlight = -1;
  int m_top = 0;
  bool m_pressedInside = false;
};

CKJComboBase::CKJComboBase() = default;

CKJComboBase::~CKJComboBase() {
  if (m_pList != nullptr) m_pList->Close();
}

bool CKJComboBase::Create(long style, const wxRect& rect, wxWindow* parent, int id) {
  m_nDropHeight = ComboDropHeight(rect.height);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxControl::Create(parent, id, rect.GetPosition(), wxSize(rect.width, kBoxHeight),
                         style | wxBORDER_NONE | wxWANTS_CHARS))
    return false;
  m_pList = new DropList(this);
  Bind(wxEVT_PAINT, &CKJComboBase::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CKJComboBase::OnLeftDown, this);
  // wx reports the second press of a quick double click only as a double click.
  Bind(wxEVT_LEFT_DCLICK, &CKJComboBase::OnLeftDown, this);
  Bind(wxEVT_KEY_DOWN, &CKJComboBase::OnKeyDown, this);
  Bind(wxEVT_CHAR, &CKJComboBase::OnChar, this);
  Bind(wxEVT_KILL_FOCUS, &CKJComboBase::OnKillFocus, this);
  Bind(wxEVT_MOUSEWHEEL, &CKJComboBase::OnMouseWheel, this);
  return true;
}

int CKJComboBase::AddString(const wxString& text) {
  m_items.push_back(text);
  return GetCount() - 1;
}

int CKJComboBase::InsertString(int index, const wxString& text) {
  if (index < 0 || index > GetCount()) index = GetCount();
  m_items.insert(m_items.begin() + index, text);
  if (m_nCurSel >= index) ++m_nCurSel;
  return index;
}

int CKJComboBase::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return -1;
  m_items.erase(m_items.begin() + index);
  if (m_nCurSel == index) {
    m_nCurSel = kNoSelection;
  } else if (m_nCurSel > index) {
    --m_nCurSel;
  }
  Refresh(false);
  return GetCount();
}

void CKJComboBase::ResetContent() {
  m_items.clear();
  m_nCurSel = kNoSelection;
  Refresh(false);
}

wxString CKJComboBase::GetLBText(int index) const {
  return index >= 0 && index < GetCount() ? m_items[index] : wxString();
}

int CKJComboBase::SetCurSel(int index) {
  m_nCurSel = index >= 0 && index < GetCount() ? index : kNoSelection;
  Refresh(false);
  return m_nCurSel;
}

bool CKJComboBase::GetDroppedState() const { return m_pList != nullptr && m_pList->IsShown(); }

void CKJComboBase::ShowDropDown(bool show) {
  if (m_pList == nullptr || show == GetDroppedState()) return;
  if (show) {
    m_pList->Open();
  } else {
    m_pList->Close();
  }
}

wxRect CKJComboBase::GetDroppedControlRect() const {
  return GetDroppedState() ? m_pList->GetScreenRect() : wxRect();
}

int CKJComboBase::GetItemHeight() const {
  wxClientDC dc(const_cast<CKJComboBase*>(this));
  dc.SetFont(GetFont());
  return std::max(12, dc.GetCharHeight() + 2);
}

void CKJComboBase::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  PaintBox(dc, wxRect(GetClientSize()));
}

void CKJComboBase::OnLeftDown(wxMouseEvent&) {
  SetFocus();
  ShowDropDown(!GetDroppedState());
}

void CKJComboBase::SelectByUser(int index) {
  if (index < 0 || index == m_nCurSel) return;
  CKJComboBase::SetCurSel(index);
  Update();
  wxCommandEvent changed(wxEVT_COMBOBOX, GetId());
  changed.SetEventObject(this);
  changed.SetInt(index);
  changed.SetString(GetLBText(index));
  ProcessWindowEvent(changed);
}

void CKJComboBase::ChooseFromList(int index) {
  ShowDropDown(false);
  SelectByUser(index);
}

void CKJComboBase::OnKeyDown(wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  const bool dropped = GetDroppedState();
  if (code == WXK_F4 || (event.AltDown() && (code == WXK_DOWN || code == WXK_UP))) {
    ShowDropDown(!dropped);
    return;
  }
  if (dropped && (code == WXK_RETURN || code == WXK_NUMPAD_ENTER)) {
    ChooseFromList(m_pList->Highlight());
    return;
  }
  if (dropped && code == WXK_ESCAPE) {
    ShowDropDown(false);
    return;
  }
  ComboKey key;
  switch (code) {
    case WXK_UP: case WXK_NUMPAD_UP: key = ComboKey::kUp; break;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: key = ComboKey::kDown; break;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: key = ComboKey::kPageUp; break;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: key = ComboKey::kPageDown; break;
    case WXK_HOME: case WXK_NUMPAD_HOME: key = ComboKey::kHome; break;
    case WXK_END: case WXK_NUMPAD_END: key = ComboKey::kEnd; break;
    default:
      event.Skip();  // Tab and the rest go on
      return;
  }
  if (dropped) {
    m_pList->SetHighlight(ComboKeyTarget(key, m_pList->Highlight(), GetCount(), m_pList->PageItems()));
  } else {
    const int page = std::max(1, (m_nDropHeight - 2) / GetItemHeight());
    SelectByUser(ComboKeyTarget(key, m_nCurSel, GetCount(), page));
  }
}

void CKJComboBase::OnChar(wxKeyEvent& event) {
  const wxChar c = event.GetUnicodeKey();
  if (c == WXK_NONE || c < 0x20) {
    event.Skip();
    return;
  }
  const bool dropped = GetDroppedState();
  const int from = dropped ? m_pList->Highlight() : m_nCurSel;
  const int index = ComboFindByFirstChar(from, GetCount(), static_cast<char32_t>(c), [this](int i) {
    return m_items[i].empty() ? char32_t(0) : static_cast<char32_t>(m_items[i][0].GetValue());
  });
  if (index < 0) return;
  if (dropped) {
    m_pList->SetHighlight(index);
  } else {
    SelectByUser(index);
  }
}

void CKJComboBase::OnKillFocus(wxFocusEvent& event) {
  ShowDropDown(false);
  event.Skip();
}

void CKJComboBase::OnMouseWheel(wxMouseEvent& event) {
  if (GetDroppedState()) return;
  const int steps = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
  if (steps != 0) SelectByUser(ComboKeyTarget(steps > 0 ? ComboKey::kUp : ComboKey::kDown, m_nCurSel, GetCount(), 1));
}

}  // namespace yul
