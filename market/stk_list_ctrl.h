#pragma once
// The list inside a search box's popup: two columns, 종목명 and 종목코드, no
// header, grid lines, rows 20 pixels high (the popup's click test counts
// on it), each row painted by itself.

#include "controls/list_ctrl_ex.h"

namespace yul {

class CStkListCtrl : public CListCtrlEx {
 public:
  static constexpr int kRowHeight = 20;
  static constexpr int kNameWidth = 120;
  static constexpr int kCodeWidth = 80;

  CStkListCtrl() = default;
  // The list with its columns, filling `rect` of the popup.
  bool CreateList(wxWindow* parent, int id, const wxRect& rect);

 protected:
  // Each cell filled white with black text, or the selection's blue with
  // white text; the text 6 pixels in from each side, one line, vertically
  // centred, cut with an ellipsis, aligned as its column.
  void DrawItem(wxDC& dc, int row, const wxRect& rowRect) override;
};

}  // namespace yul
