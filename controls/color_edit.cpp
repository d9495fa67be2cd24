/*
 * Keeps its own background and text colours; SetColors stores them and applies them only once the
 * native control exists, so Create applies whatever was set before it.
 */
#include "controls/color_edit.h"

#include "platform/ui/wx_color.h"

namespace yul {

bool CColorEdit::Create(wxWindow* parent, int id, const wxRect& rect, long style) {
  if (!wxTextCtrl::Create(parent, id, wxEmptyString, rect.GetPosition(), rect.GetSize(), style)) return false;
  SetColors(m_clrBack, m_clrText);
  return true;
}

void CColorEdit::SetColors(ColorRef back, ColorRef text) {
  m_clrBack = back;
  m_clrText = text;
  if (GetHandle() == nullptr) return;
  SetBackgroundColour(ToWxColour(back));
  SetForegroundColour(ToWxColour(text));
  Refresh();
}

}  // namespace yul
