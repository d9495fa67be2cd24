#pragma once
// The edit of a stock search box: typed letters become capitals, and the
// focus or a click selects the whole text, so that the next key replaces it.
// The box watches its keys.

#include <wx/textctrl.h>

namespace yul {

class CStkWnd;

class CStkEdit : public wxTextCtrl {
 public:
  CStkEdit() = default;
  // `style`: wx text styles added to a borderless single-line edit.
  bool CreateEdit(long style, const wxRect& rect, CStkWnd* owner, int id);
  CStkWnd* Owner() const { return m_pOwner; }

  // The whole text selected, the caret shown at its end.
  void SelectWhole();

 private:
  void OnSetFocus(wxFocusEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnChar(wxKeyEvent& event);
  // Selects after the toolkit has placed the caret for the focus or the click.
  void SelectWholeLater();

  CStkWnd* m_pOwner = nullptr;
};

}  // namespace yul
