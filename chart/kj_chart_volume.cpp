/*
 * Draws the volume pane: the frame outline, the volume bars in the rising or falling colour, and
 * the volume axis with tick marks, grid lines and labels. As in the price pane, bars and ticks
 * come from the model's helpers over m_view, and the brush is set again only when the colour
 * changes.
 */
#include "chart/kj_chart_volume.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include "chart/chart_colors.h"
#include "chart/model/axis_ticks.h"
#include "chart/model/pane_shapes.h"
#include "controls/cell_text.h"
#include "platform/ui/fonts.h"
#include "platform/ui/wx_color.h"

namespace yul {

void CKJChartVolume::DrawSeries(wxDC& dc) {
  DrawFrameOutline(dc);
  if (!m_view.HasCandles()) return;
  const wxBrush rising(ToWxColour(chart_color::kRising));
  const wxBrush falling(ToWxColour(chart_color::kFalling));
  dc.SetPen(*wxTRANSPARENT_PEN);
  bool first = true;
  // Never read before it is set: first forces SetBrush on the first bar.
  BarColor current = BarColor::kFalling;
  for (const VolumeBar& b : VolumeBars(m_view)) {
    if (first || b.color != current) {
      dc.SetBrush(b.color == BarColor::kRising ? rising : falling);
      current = b.color;
      first = false;
    }
    // A bar cut away to nothing draws nothing.
    if (!b.bar.IsEmpty()) dc.DrawRectangle(b.bar.left, b.bar.top, b.bar.Width(), b.bar.Height());
  }
}

void CKJChartVolume::DrawAxis(wxDC& dc) {
  const PaneLayout& l = m_view.Layout();
  FillRect(dc, l.axis, chart_color::kAxis);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // Unlike the price axis, ticks are asked for even with no candles, and VolumeAxisTicks decides
  // what comes back.
  dc.SetFont(FontLabel());
  dc.SetTextForeground(*wxBLACK);
  for (const AxisTick& t : VolumeAxisTicks(m_view)) {
    FillRect(dc, {l.axis.left, t.y, l.axis.left + t.length, t.y + 1}, Rgb(0, 0, 0));
    if (!t.grid) continue;
    FillRect(dc, {l.frame.left, t.y, l.frame.right, t.y + 1}, chart_color::kGrid);
    // A grid tick with an empty label keeps its grid line and gets no text.
    if (t.label.empty()) continue;
    const Rect r = AxisLabelRect(l, t.y);
    DrawCellText(dc, t.label, wxRect(r.left, r.top, r.Width(), r.Height()), TextAlign::kLeft, 0);
  }
}

}  // namespace yul
