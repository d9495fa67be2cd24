/*
 * Creates the tip as a borderless child of its parent at a rectangle, starts its paint, and hides
 * it unless it is asked to be visible.
 */
#include "controls/tip_wnd.h"

#include "platform/ui/fonts.h"

namespace yul {

bool CTipWnd::Create(wxWindow* parent, const wxRect& rect, int id, bool visible) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
  StartTip(MakeFont("굴림", 8));
  if (!visible) Hide();
  return true;
}

}  // namespace yul
