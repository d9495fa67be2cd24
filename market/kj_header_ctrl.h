#pragma once
// The scan-result grid's header: draws one title cell at a time, in the
// grid's display order, and keeps the per-column sort state its arrows show.
// The grid's list control owns the header area; this class only paints it.

#include <string>

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

#include "market/model/grid_sort_state.h"

namespace yul {

class CKJHeaderCtrl {
 public:
  // The face of the title cells; the grid sets RGB(234,234,234).
  wxColour backColour{234, 234, 234};
  // The tint of the price titles "포착가", "알람가1" and "알람가2".
  static inline const wxColour kTint{226, 206, 237};

  // One header item: border and face, then the fill shrunk by 1 (tinted for
  // the price titles), the sort arrow of the column's state, and the title
  // narrowed by 5 and centred; a title beginning with "@" is drawn empty. An
  // item below 0 is the area right of the last title: border and face only.
  void OnDrawItem(wxDC& dc, int item, const wxRect& rect, bool pressed, bool highlighted,
                  const std::u16string& title) const;

  GridSortState& SortState() { return m_sort; }
  const GridSortState& SortState() const { return m_sort; }

 private:
  void DrawSortArrow(wxDC& dc, const wxRect& rect, bool ascending) const;

  GridSortState m_sort;
};

}  // namespace yul
