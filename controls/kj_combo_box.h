#pragma once
// The drop-down list box that paints itself (the top bar's market filter,
// the chart's minute interval, the replay's trading day): a white box in a
// 1-pixel frame of its border colour, the arrow bitmap at the right and the
// selected item's text in the shared 굴림 9-point font.

#include <wx/bitmap.h>

#include "controls/kj_combo_base.h"
#include "platform/core/color_ref.h"

namespace yul {

class CKJComboBox : public CKJComboBase {
 public:
  CKJComboBox() = default;
  bool Create(long style, const wxRect& rect, wxWindow* parent, int id);

  // Selects and repaints at once.
  int SetCurSel(int index) override;
  void SetBorderColor(ColorRef color);
  ColorRef GetBorderColor() const { return m_clrBorder; }

 protected:
  void PaintBox(wxDC& dc, const wxRect& client) override;

 private:
  wxBitmap m_bmpArrow;
  ColorRef m_clrBorder = Rgb(131, 131, 131);
};

}  // namespace yul
