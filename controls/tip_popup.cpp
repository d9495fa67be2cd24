/*
 * Creates the tip as a borderless desktop popup sized to a screen rectangle, then starts its
 * paint.
 */
#include "controls/tip_popup.h"

#include "platform/ui/fonts.h"

namespace yul {

bool CTipPopup::Create(wxWindow* owner, const wxRect& screenRect, int id) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxPopupWindow::Create(owner, wxBORDER_NONE)) return false;
  SetId(id);
  SetSize(screenRect);
  StartTip(MakeFont("굴림", 8));
  return true;
}

}  // namespace yul
