/*
 * Wraps a wx text control for stock search. Typed lower-case letters become capitals, and focus or
 * a click selects all the text after the toolkit has placed the caret; focus also switches input
 * to Hangul.
 */
#include "market/stk_edit.h"

#include "market/stk_wnd.h"
#include "platform/ui/fonts.h"
#include "platform/ui/input_mode.h"

namespace yul {

bool CStkEdit::CreateEdit(long style, const wxRect& rect, CStkWnd* owner, int id) {
  m_pOwner = owner;
  if (!wxTextCtrl::Create(owner, id, wxEmptyString, rect.GetPosition(), rect.GetSize(), style | wxBORDER_NONE))
    return false;
  SetFont(FontNormal());
  Bind(wxEVT_SET_FOCUS, &CStkEdit::OnSetFocus, this);
  Bind(wxEVT_LEFT_DOWN, &CStkEdit::OnLeftDown, this);
  Bind(wxEVT_CHAR, &CStkEdit::OnChar, this);
  return true;
}

void CStkEdit::SelectWhole() {
  // Selecting puts the caret at the end, which the edit scrolls into view.
  SetSelection(-1, -1);
}

void CStkEdit::SelectWholeLater() {
  // Deferred, and checked for focus when it runs, because the focus may have moved on by then.
  CallAfter([this] {
    if (HasFocus()) SelectWhole();
  });
}

void CStkEdit::OnSetFocus(wxFocusEvent& event) {
  event.Skip();
  SelectWholeLater();
  SwitchToHangulInput(*this);
}

void CStkEdit::OnLeftDown(wxMouseEvent& event) {
  event.Skip();
  SetFocus();
  SelectWholeLater();
}

void CStkEdit::OnChar(wxKeyEvent& event) {
  const wxChar c = event.GetUnicodeKey();
  if (c >= 'a' && c <= 'z' && !event.HasAnyModifiers()) {
    // Writing the capital without skipping keeps the lower-case key from also being inserted;
    // modified keys and other characters pass on unchanged.
    WriteText(wxString(wxUniChar(c - 'a' + 'A')));
    return;
  }
  event.Skip();
}

}  // namespace yul
