#pragma once
// An edit box with colours of its own (the login dialog's ID and password
// boxes): white background and black text until the owner changes them.

#include <wx/textctrl.h>

#include "platform/core/color_ref.h"

namespace yul {

class CColorEdit : public wxTextCtrl {
 public:
  CColorEdit() = default;
  // style: wx text styles, e.g. wxTE_PASSWORD for masked characters.
  bool Create(wxWindow* parent, int id, const wxRect& rect, long style = 0);

  void SetColors(ColorRef back, ColorRef text);
  ColorRef GetBackColor() const { return m_clrBack; }
  ColorRef GetTextColor() const { return m_clrText; }

 private:
  ColorRef m_clrBack = Rgb(255, 255, 255);
  ColorRef m_clrText = Rgb(0, 0, 0);
};

}  // namespace yul
