#pragma once
// The base of the owner-drawn text and colour buttons (CRoundButton,
// CMAButton), standing where the framework's feature-pack button stood: a
// face colour, a check state that a click flips when the button is an
// automatic check box, and wxEVT_BUTTON to the parent on a click (press and
// release inside; a press dragged off and released elsewhere does nothing).

#include <wx/control.h>

#include "platform/core/color_ref.h"

namespace yul {

class COwnerDrawButton : public wxControl {
 public:
  bool Create(const wxString& caption, const wxRect& rect, wxWindow* parent, int id, bool autoCheck = true);

  void SetCheck(bool checked);
  bool GetCheck() const { return m_bChecked; }
  void SetFaceColor(ColorRef color);
  ColorRef GetFaceColor() const { return m_clrFace; }

 protected:
  // Paints the whole button into `dc` over `item` (the client rectangle).
  virtual void DrawItem(wxDC& dc, const wxRect& item) = 0;

 private:
  void OnPaint(wxPaintEvent&);
  void OnLeftDown(wxMouseEvent&);
  void OnLeftUp(wxMouseEvent&);
  void OnCaptureLost(wxMouseCaptureLostEvent&);

  ColorRef m_clrFace = Rgb(240, 240, 240);
  bool m_bChecked = false;
  bool m_bAutoCheck = true;
  bool m_bPressed = false;
};

}  // namespace yul
