#pragma once
// A free bar between two sibling panes that the user drags. The bar moves
// only across its direction and is held at its limits (ClampBarPosition);
// when the drag ends it sends UM_SPLITTER_MOVED (wParam: this bar, lParam 0)
// to its parent, which then lays the panes out from GetFirstPaneRect and
// GetSecondPaneRect.

#include <wx/cursor.h>
#include <wx/window.h>

#include "controls/splitter_layout.h"
#include "platform/core/color_ref.h"

namespace yul {

class CMySplitter : public wxWindow {
 public:
  CMySplitter() = default;
  // The bar starts at (0,0) of the parent, as long as the first pane is
  // high (vertical) or wide (horizontal); its limits are the parent's client
  // area.
  bool Create(wxWindow* parent, bool vertical, wxWindow* firstPane, wxWindow* secondPane, int thickness,
              ColorRef color);

  // In the parent's client coordinates.
  wxRect GetFirstPaneRect() const;
  wxRect GetSecondPaneRect() const;

  // Owners replace the limits when they lay out their panes.
  void SetLimits(const wxRect& limits) { m_geometry.limits = {limits.x, limits.y, limits.GetRight() + 1, limits.GetBottom() + 1}; }
  wxRect GetLimits() const;
  // Places the bar at a position (x or y), clamped as a drag would be.
  void PlaceBar(int position);
  // Places the bar as PlaceBar does but keeps the ratio: owners that lay out
  // from the ratio place the bar with it, so only a drag changes the ratio.
  void MoveBar(int position);

  // Bar position over the limits' extent; -1 until the bar has been placed.
  double GetRatio() const { return m_dRatio; }
  bool IsVertical() const { return m_geometry.vertical; }
  bool IsDragging() const { return m_bDragging; }
  wxWindow* GetFirstPane() const { return m_pFirst; }
  wxWindow* GetSecondPane() const { return m_pSecond; }

 private:
  Rect BarInParent() const;
  void OnPaint(wxPaintEvent&);
  void OnLeftDown(wxMouseEvent&);
  void OnMotion(wxMouseEvent&);
  void OnLeftUp(wxMouseEvent&);
  void OnCaptureLost(wxMouseCaptureLostEvent&);
  void EndDrag();

  ColorRef m_clrBar = Rgb(128, 128, 128);
  wxWindow* m_pParent = nullptr;
  bool m_bDragging = false;
  wxCursor m_cursor;
  double m_dRatio = -1.0;
  wxWindow* m_pFirst = nullptr;
  wxWindow* m_pSecond = nullptr;
  SplitterGeometry m_geometry;
  wxPoint m_grab;  // where in the bar the drag took hold
};

}  // namespace yul
