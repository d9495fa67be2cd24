/*
 * Creates the order-book memo as a scrolling multi-line edit on a pale yellow background, with
 * text set and read as UTF-16.
 */
#include "market/hoga_memo.h"

#include "platform/ui/wx_text.h"

namespace yul {

bool CHogaMemo::Create(wxWindow* parent, int id, const wxRect& rect, const wxFont& font) {
  if (!wxTextCtrl::Create(parent, id, wxEmptyString, rect.GetPosition(), rect.GetSize(),
                          wxTE_MULTILINE | wxVSCROLL))
    return false;
  SetBackgroundColour(wxColour(255, 248, 222));
  SetFont(font);
  return true;
}

// ChangeValue replaces the text without sending a text-changed event.
void CHogaMemo::SetMemoText(std::u16string_view text) { ChangeValue(ToWx(text)); }

std::u16string CHogaMemo::GetMemoText() const { return FromWx(GetValue()); }

}  // namespace yul
