#pragma once
// A pen for rectangle frames with square corners (wx pens join round by
// default, which leaves the corner pixels half painted).

#include <wx/pen.h>

namespace yul {

inline wxPen FramePen(const wxColour& colour, int width = 1) {
  wxPen pen(colour, width);
  pen.SetJoin(wxJOIN_MITER);
  return pen;
}

}  // namespace yul
