#pragma once
// A chart pane: the drawing frame with its plot, the axis strip at the right
// and the label strip at the bottom, the white plot area with the period
// separators, and the candle under the mouse. The price pane and the volume
// pane derive from it; both draw the chart window's candle series.
//
// The pane keeps its picture in a bitmap and a paint is one copy of it. The
// picture is made again, from one fresh read of the series, only after
// Redraw or a size change, so many changes in one turn of the UI cost one
// rebuild and a crosshair moving over the pane costs none. The candle and
// value under the mouse answer from what the picture shows.

#include <cstdint>
#include <functional>
#include <string>

#include <wx/bitmap.h>
#include <wx/window.h>

#include "chart/model/pane_view.h"
#include "platform/core/color_ref.h"
#include "session/tick_series.h"

namespace yul {

class CKJBaseChart : public wxWindow {
 public:
  explicit CKJBaseChart(PaneKind kind);
  bool Create(wxWindow* parent, int id, const wxRect& rect);

  // Set by the chart window.
  CTickSeries* m_pSeries = nullptr;
  int m_nLabelHeight = 0;
  std::u16string m_strPeriod = u"D";
  // Runs before the pane reads the series (a paint, the crosshair, a
  // candle under the mouse): the chart window finishes work it put off.
  std::function<void()> m_fnBeforeRead;

  // The picture is made again at the next paint.
  void Redraw();

  // Pane coordinates; the price pane answers prices, the volume pane
  // volumes.
  const TICK* GetCandleAtX(int x, std::int32_t* index);
  const TICK* GetCandleAtCursor(const wxPoint& p);
  std::int32_t ValueAtCursor(const wxPoint& p);
  int ValueToY(std::int64_t value);

  // What the pane shows, read again first when the series changed since.
  const PaneView& View();

  bool Layout() override;
  // Paints the whole pane into dc (client coordinates).
  virtual void DrawAll(wxDC& dc);
  virtual void DrawSeries(wxDC& dc);
  virtual void DrawBackground(wxDC& dc);
  virtual void DrawAxis(wxDC& dc);

  // One copy of the picture over `area`, made again first when stale.
  void PaintTo(wxDC& dc, const wxRect& area);
  const wxBitmap& Picture();
  int RebuildCount() const { return m_nRebuilds; }

 protected:
  // The frame's outline with the current pen, its right and bottom edges
  // included.
  void DrawFrameOutline(wxDC& dc);
  static void FillRect(wxDC& dc, const Rect& r, ColorRef color);
  // The pane's rectangles for its client size, over the snapshot it holds.
  void LayoutView();

  PaneView m_view;

 private:
  void OnPaint(wxPaintEvent&);
  void OnSize(wxSizeEvent&);
  void EnsurePicture();

  wxBitmap m_bmpPicture;
  bool m_bViewStale = true;
  bool m_bPictureStale = true;
  int m_nRebuilds = 0;
};

}  // namespace yul
