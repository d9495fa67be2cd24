#pragma once
// A drop-down list box in the toolkit's own look (the past-time picker's
// date list).

#include "controls/kj_combo_base.h"

namespace yul {

class CKJCombo : public CKJComboBase {
 protected:
  void PaintBox(wxDC& dc, const wxRect& client) override;
};

}  // namespace yul
