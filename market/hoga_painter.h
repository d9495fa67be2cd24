#pragma once
// The order-book picture, drawn by both order books (the live view and the
// replay book) from a HogaPaintState: 20 ask rows above 20 bid rows around
// the price column, the information panel, the footer and the grid, in
// canvas units (580 x 756) on a context that carries the window's mapping.
// UI thread only.
//
// An owner paints in its paint handler with PaintHogaRegion over the paint
// context as it comes, and, where a change would once have been drawn at
// once, calls RefreshHogaChanges so that the next paint redraws just those
// rectangles.

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/region.h>
#include <wx/window.h>

#include "market/model/hoga_changes.h"
#include "market/model/hoga_mapping.h"
#include "market/model/hoga_paint_state.h"

namespace yul {

// The seven painters. Each sets the font, colours and pens it needs and
// leaves the context's pen and brush as it found them.
void DrawBidRow(wxDC& dc, const HogaPaintState& state, int index);
void DrawAskRow(wxDC& dc, const HogaPaintState& state, int index);
void DrawInfoLabels(wxDC& dc);
void DrawMasterInfo(wxDC& dc, const HogaPaintState& state);
void DrawDayPrices(wxDC& dc, const HogaPaintState& state);
void DrawFooter(wxDC& dc, const HogaPaintState& state);
// The black lines in the context's current pen colour (none with a
// transparent pen), the grey ones at y 180 and 542; one device pixel wide
// at every scale.
void DrawGrid(wxDC& dc);

// Gives a context the mapping's scale (the live view's PrepareScaledDC, the
// replay book's mapping) and pixel-exact shapes: without antialiasing a
// fill covers exactly the pixels whose centres it holds, so neighbouring
// cells meet without a blended seam at fractional scales.
void ApplyHogaMapping(wxDC& dc, const HogaMapping& mapping);

// The whole picture in its order (background, bid rows, ask rows, labels,
// master values, day prices, footer, grid) over one device rectangle of an
// unscaled target, through a memory context over that rectangle; rows and
// panels outside it are skipped. The mapping goes on the memory context, so
// its copy to the target lands on whole pixels.
void PaintHogaPicture(wxDC& target, const HogaMapping& mapping, const HogaPaintState& state,
                      const wxRect& deviceRect);
// The same for every rectangle of a paint handler's update region.
void PaintHogaRegion(wxDC& target, const wxRegion& update, const HogaMapping& mapping,
                     const HogaPaintState& state);

// Invalidates the device rectangles of what a change set names.
void RefreshHogaChanges(wxWindow& window, const HogaMapping& mapping, const HogaChanges& changes);

}  // namespace yul
