#pragma once
// A flat rounded button with a text caption (the chart's period buttons),
// painted through the memory DC: face and border by check state, the caption
// centred in the shared 굴림 9-point font.

#include "controls/button_look.h"
#include "controls/owner_draw_button.h"

namespace yul {

class CRoundButton : public COwnerDrawButton {
 public:
  CRoundButton();
  const RoundButtonColors& GetColors() const { return m_colors; }

 protected:
  void DrawItem(wxDC& dc, const wxRect& item) override;

 private:
  int m_nStyle = 0;  // the only drawing style
  RoundButtonColors m_colors;
};

}  // namespace yul
