/*
 * A drop-down list box drawn by the program: CKJComboBase holds the items and the selection and
 * paints the closed box through the derived class's PaintBox, while the nested DropList is a popup
 * window that shows the items under the box. Opening sizes the popup from ComboListRows and
 * captures the mouse; the popup's mouse handlers move its highlight and scroll, and a release on a
 * row calls ChooseFromList, which closes the list and then selects. Keys are handled only by the
 * box, which moves the popup's highlight while it is open and the selection otherwise. Only
 * SelectByUser sends wxEVT_COMBOBOX; SetCurSel and the item edits send nothing.
 */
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

// The opened list: a window of its own under the box, as many whole rows
// high as fit, with a vertical scroll bar while more items exist than rows.
// It holds the pointer while it is open, so a click anywhere else closes it;
// the keys stay with the box.
class CKJComboBase::DropList : public wxPopupWindow {
 public:
  // The popup is a child of the box with no border; the second press of a double click is handled
  // like a first press.
  explicit DropList(CKJComboBase* owner) : m_owner(owner) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(owner, wxBORDER_NONE);
    Bind(wxEVT_PAINT, &DropList::OnPaint, this);
    Bind(wxEVT_MOTION, &DropList::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &DropList::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &DropList::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &DropList::OnLeftUp, this);
    Bind(wxEVT_MOUSEWHEEL, &DropList::OnWheel, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &DropList::OnCaptureLost, this);
  }

  // Rows are fixed at opening from the drop height, item count and font: drop height 100, item
  // height 14 and 20 items give 7 rows and a popup 100 high, right under the box and as wide as
  // it.
  void Open() {
    const int itemHeight = m_owner->GetItemHeight();
    m_rows = ComboListRows(m_owner->m_nDropHeight, m_owner->GetCount(), itemHeight);
    const wxPoint at = m_owner->ClientToScreen(wxPoint(0, m_owner->GetClientSize().y));
    SetSize(at.x, at.y, m_owner->GetSize().x, m_rows * itemHeight + 2);
    // The highlight starts at the current selection and the scroll at the top, and EnsureVisible
    // then brings the highlight into view.
    m_highlight = m_owner->m_nCurSel;
    m_top = 0;
    m_dragging = false;
    EnsureVisible(m_highlight);
    Show();
    Raise();
    // Holding the mouse lets a click outside the popup still reach OnLeftDown, which closes the
    // list.
    if (!HasCapture()) CaptureMouse();
    Refresh(false);
  }

  void Close() {
    m_dragging = false;
    if (HasCapture()) ReleaseMouse();
    if (IsShown()) Hide();
  }

  int Highlight() const { return m_highlight; }
  void SetHighlight(int index) {
    m_highlight = index;
    EnsureVisible(index);
    Refresh(false);
  }
  int PageItems() const { return m_rows; }
  int TopIndex() const { return m_top; }
  // The bar shows only while more items exist than rows.
  bool HasScrollBar() const { return m_owner->GetCount() > m_rows; }
  // The scroll bar's rectangle inside the list's frame (empty without one).
  wxRect ScrollBarRect() const {
    if (!HasScrollBar()) return wxRect();
    const wxSize size = GetClientSize();
    // Inset 1 pixel for the frame at the right, top and bottom: a 120 by 100 list gives a bar at x
    // 104, y 1, 15 wide and 98 high.
    return wxRect(size.x - 1 - kComboScrollBarWidth, 1, kComboScrollBarWidth, size.y - 2);
  }

 private:
  ComboScrollBar Bar() const {
    return ComboScrollBar::Make(ScrollBarRect().height, kComboScrollBarWidth, m_owner->GetCount(), m_rows, m_top);
  }

  void ScrollTo(int top) {
    // Clamped to the last first-shown item; an unchanged top causes no repaint.
    const int clamped = std::clamp(top, 0, std::max(0, m_owner->GetCount() - m_rows));
    if (clamped == m_top) return;
    m_top = clamped;
    Refresh(false);
  }

  // Only moves m_top, without a repaint; callers refresh. Rows 7, top 0 and index 10 give top 4,
  // so the index becomes the last row shown.
  void EnsureVisible(int index) {
    if (index < 0) return;
    if (index < m_top) m_top = index;
    if (index >= m_top + m_rows) m_top = index - m_rows + 1;
  }

  int ItemAt(const wxPoint& p) const {
    if (!wxRect(GetClientSize()).Contains(p) || ScrollBarRect().Contains(p)) return -1;
    // Rows start below the 1-pixel frame; a point on the bottom frame or below the last item fails
    // the range checks and gives -1.
    const int index = m_top + (p.y - 1) / m_owner->GetItemHeight();
    return index >= 0 && index < m_owner->GetCount() && index < m_top + m_rows ? index : -1;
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
    const wxRect bar = ScrollBarRect();
    // The row width leaves out the 2 frame pixels and the bar, which is 0 wide when there is none.
    const int rowWidth = client.width - 2 - bar.width;
    {
      // The clip keeps long item text off the frame and the scroll bar.
      wxDCClipper clip(dc, wxRect(1, 1, rowWidth, client.height - 2));
      for (int i = m_top, y = 1; i < m_owner->GetCount() && i < m_top + m_rows; ++i, y += itemHeight) {
        const wxRect row(1, y, rowWidth, itemHeight);
        if (i == m_highlight) {
          dc.SetPen(*wxTRANSPARENT_PEN);
          dc.SetBrush(wxBrush(m_owner->HighlightColour()));
          dc.DrawRectangle(row);
          dc.SetTextForeground(*wxWHITE);
        } else {
          dc.SetTextForeground(*wxBLACK);
        }
        // Deflate changes the row in place, giving the text a 3-pixel margin on each side.
        dc.DrawLabel(m_owner->m_items[i], row.Deflate(3, 0), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
      }
    }
    if (!bar.IsEmpty()) PaintScrollBar(dc, bar);
  }

  // The track in light grey, the thumb darker, an arrow box at each end.
  void PaintScrollBar(wxDC& dc, const wxRect& bar) {
    const ComboScrollBar b = Bar();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(240, 240, 240)));
    dc.DrawRectangle(bar);
    dc.SetBrush(wxBrush(wxColour(192, 192, 192)));
    dc.DrawRectangle(bar.x + 2, bar.y + b.thumbTop, bar.width - 4, b.thumbHeight);
    dc.SetBrush(wxBrush(wxColour(96, 96, 96)));
    const int cx = bar.x + bar.width / 2;
    for (int i = 0; i < 4; ++i) {
      const int upY = bar.y + b.arrow / 2 - 2 + i;
      const int downY = bar.y + bar.height - b.arrow / 2 + 1 - i;
      dc.DrawRectangle(cx - i, upY, 2 * i + 1, 1);
      dc.DrawRectangle(cx - i, downY, 2 * i + 1, 1);
    }
  }

  void OnMotion(wxMouseEvent& event) {
    if (m_dragging) {
      // The thumb's top follows the pointer less the offset at which it was taken, in bar
      // coordinates, and TopForThumbAt turns that into a first item.
      ScrollTo(Bar().TopForThumbAt(event.GetPosition().y - ScrollBarRect().y - m_dragOffset));
      return;
    }
    const int index = ItemAt(event.GetPosition());
    // Hovering moves the highlight; over the bar or below the last item it stays as it was.
    if (index >= 0 && index != m_highlight) SetHighlight(index);
  }

  void OnLeftDown(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    // The capture brings presses from outside the popup here too.
    if (!wxRect(GetClientSize()).Contains(p)) {
      m_owner->ShowDropDown(false);  // a click anywhere else closes the list
      return;
    }
    m_pressedInside = true;
    const wxRect bar = ScrollBarRect();
    if (!bar.Contains(p)) return;
    const ComboScrollBar b = Bar();
    const int y = p.y - bar.y;
    // An arrow box scrolls one row, the track scrolls a page of m_rows, and the thumb starts a
    // drag.
    switch (b.HitTest(y)) {
      case ComboScrollBar::Hit::kUp: ScrollTo(m_top - 1); break;
      case ComboScrollBar::Hit::kDown: ScrollTo(m_top + 1); break;
      case ComboScrollBar::Hit::kPageUp: ScrollTo(m_top - m_rows); break;
      case ComboScrollBar::Hit::kPageDown: ScrollTo(m_top + m_rows); break;
      case ComboScrollBar::Hit::kThumb:
        m_dragging = true;
        m_dragOffset = y - b.thumbTop;
        break;
    }
  }

  void OnLeftUp(wxMouseEvent& event) {
    // Releasing a dragged thumb never chooses an item.
    if (m_dragging) {
      m_dragging = false;
      m_pressedInside = false;
      return;
    }
    // The release of the click that opened the list lands on the box, and a
    // click on the scroll bar on no row: both ignored.
    const int index = ItemAt(event.GetPosition());
    if (index >= 0) m_owner->ChooseFromList(index);
    m_pressedInside = false;
  }

  void OnWheel(wxMouseEvent& event) {
    // One notch, a rotation equal to the delta, scrolls one row; positive rotation scrolls up.
    ScrollTo(m_top - event.GetWheelRotation() / std::max(1, event.GetWheelDelta()));
  }

  // The capture is already gone, so only the drag ends and the popup hides.
  void OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_dragging = false;
    Hide();
  }

  CKJComboBase* m_owner;
  int m_highlight = -1;
  int m_top = 0;
  int m_rows = 1;
  bool m_pressedInside = false;
  bool m_dragging = false;  // the thumb is held
  int m_dragOffset = 0;     // where on the thumb it was taken
};

CKJComboBase::CKJComboBase() = default;

CKJComboBase::~CKJComboBase() {
  // Releases the popup's mouse capture and hides it before the box goes.
  if (m_pList != nullptr) m_pList->Close();
}

// Heights under 100 become 100, so 60 gives 100.
void CKJComboBase::SetDroppedHeight(int height) { m_nDropHeight = ComboDropHeight(height); }

bool CKJComboBase::Create(long style, const wxRect& rect, wxWindow* parent, int id) {
  // The rectangle's height sets the opened list's height; the box itself is kBoxHeight high.
  m_nDropHeight = ComboDropHeight(rect.height);
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxControl::Create(parent, id, rect.GetPosition(), wxSize(rect.width, kBoxHeight),
                         style | wxBORDER_NONE | wxWANTS_CHARS))
    return false;
  // The popup is made once and stays hidden until opened.
  m_pList = new DropList(this);
  Bind(wxEVT_PAINT, &CKJComboBase::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CKJComboBase::OnLeftDown, this);
  // wx reports the second press of a quick double click only as a double click.
  Bind(wxEVT_LEFT_DCLICK, &CKJComboBase::OnLeftDown, this);
  Bind(wxEVT_KEY_DOWN, &CKJComboBase::OnKeyDown, this);
  Bind(wxEVT_CHAR, &CKJComboBase::OnChar, this);
  Bind(wxEVT_SET_FOCUS, &CKJComboBase::OnSetFocus, this);
  Bind(wxEVT_KILL_FOCUS, &CKJComboBase::OnKillFocus, this);
  Bind(wxEVT_MOUSEWHEEL, &CKJComboBase::OnMouseWheel, this);
  return true;
}

int CKJComboBase::AddString(const wxString& text) {
  m_items.push_back(text);
  return GetCount() - 1;
}

int CKJComboBase::InsertString(int index, const wxString& text) {
  // An index out of range appends the item.
  if (index < 0 || index > GetCount()) index = GetCount();
  m_items.insert(m_items.begin() + index, text);
  // The selection keeps pointing at the same item after the shift.
  if (m_nCurSel >= index) ++m_nCurSel;
  return index;
}

int CKJComboBase::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return -1;
  m_items.erase(m_items.begin() + index);
  // Deleting the selected item clears the selection.
  if (m_nCurSel == index) {
    m_nCurSel = kNoSelection;
  } else if (m_nCurSel > index) {
    --m_nCurSel;
  }
  Refresh(false);
  // The count of items left is returned.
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
  // Any index out of range, -1 included, clears the selection.
  m_nCurSel = index >= 0 && index < GetCount() ? index : kNoSelection;
  Refresh(false);
  return m_nCurSel;
}

bool CKJComboBase::GetDroppedState() const { return m_pList != nullptr && m_pList->IsShown(); }

void CKJComboBase::ShowDropDown(bool show) {
  // Asking for the current state does nothing.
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

int CKJComboBase::GetTopIndex() const { return GetDroppedState() ? m_pList->TopIndex() : 0; }

wxRect CKJComboBase::GetDroppedScrollBarRect() const {
  if (!GetDroppedState()) return wxRect();
  const wxRect bar = m_pList->ScrollBarRect();
  // In screen coordinates, for callers outside the popup.
  return bar.IsEmpty() ? bar : wxRect(m_pList->ClientToScreen(bar.GetPosition()), bar.GetSize());
}

int CKJComboBase::GetItemHeight() const {
  wxClientDC dc(const_cast<CKJComboBase*>(this));
  dc.SetFont(GetFont());
  // The row height is the font's character height plus 2, at least 12, measured on each call.
  return std::max(12, dc.GetCharHeight() + 2);
}

void CKJComboBase::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  PaintBox(dc, wxRect(GetClientSize()));
}

void CKJComboBase::OnLeftDown(wxMouseEvent&) {
  SetFocus();
  // Each press on the box toggles the list.
  ShowDropDown(!GetDroppedState());
}

void CKJComboBase::SelectByUser(int index) {
  // A negative or unchanged index sends nothing, so Down on the last item stays silent.
  if (index < 0 || index == m_nCurSel) return;
  CKJComboBase::SetCurSel(index);
  // The box is repainted at once, before the handlers of the event run.
  Update();
  wxCommandEvent changed(wxEVT_COMBOBOX, GetId());
  changed.SetEventObject(this);
  changed.SetInt(index);
  changed.SetString(GetLBText(index));
  ProcessWindowEvent(changed);
}

void CKJComboBase::ChooseFromList(int index) {
  // The list closes before the event goes out, so handlers find it closed.
  ShowDropDown(false);
  SelectByUser(index);
}

void CKJComboBase::OnKeyDown(wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  const bool dropped = GetDroppedState();
  // F4, or Alt with Up or Down, toggles the list whatever its state.
  if (code == WXK_F4 || (event.AltDown() && (code == WXK_DOWN || code == WXK_UP))) {
    ShowDropDown(!dropped);
    return;
  }
  if (dropped && (code == WXK_RETURN || code == WXK_NUMPAD_ENTER)) {
    // With no highlight the list still closes, and SelectByUser ignores -1.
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
    // With no highlight, Down goes to the first item: ComboKeyTarget(kDown, -1, …) gives 0.
    m_pList->SetHighlight(ComboKeyTarget(key, m_pList->Highlight(), GetCount(), m_pList->PageItems()));
  } else {
    // With the list closed, a page is the number of rows it would show.
    const int page = ComboListRows(m_nDropHeight, GetCount(), GetItemHeight());
    SelectByUser(ComboKeyTarget(key, m_nCurSel, GetCount(), page));
  }
}

void CKJComboBase::OnChar(wxKeyEvent& event) {
  const wxChar c = event.GetUnicodeKey();
  // Control characters and keys without a character pass on.
  if (c == WXK_NONE || c < 0x20) {
    event.Skip();
    return;
  }
  const bool dropped = GetDroppedState();
  const int from = dropped ? m_pList->Highlight() : m_nCurSel;
  // The search starts after the current item and wraps, folding only A–Z: items "Apple", "banana"
  // and "Avocado" with item 0 current and 'a' typed give 2.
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

// The box shows whether it has the focus.
void CKJComboBase::OnSetFocus(wxFocusEvent& event) {
  Refresh(false);
  event.Skip();
}

void CKJComboBase::OnKillFocus(wxFocusEvent& event) {
  // Losing the focus closes the list without choosing.
  ShowDropDown(false);
  Refresh(false);
  event.Skip();
}

void CKJComboBase::OnMouseWheel(wxMouseEvent& event) {
  // While the list is open the popup scrolls instead; on the closed box each event moves the
  // selection one item, and a rotation under one delta moves nothing.
  if (GetDroppedState()) return;
  const int steps = event.GetWheelRotation() / std::max(1, event.GetWheelDelta());
  if (steps != 0) SelectByUser(ComboKeyTarget(steps > 0 ? ComboKey::kUp : ComboKey::kDown, m_nCurSel, GetCount(), 1));
}

}  // namespace yul
