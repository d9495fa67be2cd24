#pragma once
// The drop-down list box that CKJCombo and CKJComboBox are: a box showing the
// selected item and a list that opens under it, as many whole rows high as
// fit in the rectangle given at creation (at least 100 pixels), with a
// vertical scroll bar while more items exist than rows. The keys Up, Down, Page Up, Page Down,
// Home and End and typed first letters change the selection; F4 or Alt+Down
// opens and closes the list; Enter takes the highlighted item, Escape closes.
// A change by the user sends wxEVT_COMBOBOX (the new index in GetInt) to the
// parent; SetCurSel sends nothing.

#include <vector>

#include <wx/colour.h>
#include <wx/control.h>

namespace yul {

class CKJComboBase : public wxControl {
 public:
  static constexpr int kBoxHeight = 20;
  static constexpr int kNoSelection = -1;

  CKJComboBase();
  ~CKJComboBase() override;

  // The box is kBoxHeight high at the rectangle's top; the rectangle's
  // height is the opened list's (at least 100 pixels). The style is the
  // window style of the box.
  bool Create(long style, const wxRect& rect, wxWindow* parent, int id);

  int AddString(const wxString& text);
  int InsertString(int index, const wxString& text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const { return static_cast<int>(m_items.size()); }
  wxString GetLBText(int index) const;

  int GetCurSel() const { return m_nCurSel; }
  // Selects the item (-1 or an index out of range clears the selection) and
  // returns it, or -1.
  virtual int SetCurSel(int index);

  int GetDroppedHeight() const { return m_nDropHeight; }
  // The opened list's height from now on (at least 100 pixels): what moving
  // the box over a taller rectangle means for a drop-down list.
  void SetDroppedHeight(int height);
  bool GetDroppedState() const;
  void ShowDropDown(bool show = true);
  // The opened list in screen coordinates (empty while it is closed).
  wxRect GetDroppedControlRect() const;
  // The first item the opened list shows.
  int GetTopIndex() const;
  // The opened list's scroll bar in screen coordinates (empty while the list
  // is closed or all its items show).
  wxRect GetDroppedScrollBarRect() const;
  int GetItemHeight() const;
  // The background of the opened list's highlighted row.
  static wxColour HighlightColour() { return wxColour(51, 153, 255); }

 protected:
  // Paints the box (client area) into dc, showing the focus while it has it.
  virtual void PaintBox(wxDC& dc, const wxRect& client) = 0;

 private:
  class DropList;
  friend class DropList;

  void OnPaint(wxPaintEvent&);
  void OnLeftDown(wxMouseEvent&);
  void OnKeyDown(wxKeyEvent&);
  void OnChar(wxKeyEvent&);
  void OnSetFocus(wxFocusEvent&);
  void OnKillFocus(wxFocusEvent&);
  void OnMouseWheel(wxMouseEvent&);
  void SelectByUser(int index);
  void ChooseFromList(int index);

  std::vector<wxString> m_items;
  int m_nCurSel = kNoSelection;
  int m_nDropHeight = 100;
  DropList* m_pList = nullptr;
};

}  // namespace yul
