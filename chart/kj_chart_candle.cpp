/*
 * Draws the price pane: its frame, the price axis with tick marks, grid lines and labels, the
 * candles with their wicks, a legend of the shown averages and their lines. DrawAll lays the view
 * out for the current client size and then paints in layers: background, axis, candles, then each
 * average, so the lines lie over the candles. Candle shapes, ticks and average lines all come
 * ready from the model's helpers over m_view; this code only picks brushes, pens and fonts and
 * copies the shapes into the DC.
 */
#include "chart/kj_chart_candle.h"

#include <vector>

#include <wx/brush.h>
#include <wx/pen.h>

#include "chart/chart_colors.h"
#include "chart/model/axis_ticks.h"
#include "chart/model/pane_shapes.h"
#include "controls/cell_text.h"
#include "platform/ui/fonts.h"
#include "platform/ui/wx_color.h"

namespace yul {

void CKJChartCandle::DrawAll(wxDC& dc) {
  // Runs first so each step below reads rectangles for the current client size.
  LayoutView();
  DrawBackground(dc);
  DrawAxis(dc);
  DrawSeries(dc);
  // Lengths are drawn in the order of kAverageLengths; DrawMALine draws nothing for a length that
  // gives no line.
  for (int n : chart_color::kAverageLengths) DrawMALine(dc, n);
}

void CKJChartCandle::DrawLegend(wxDC& dc) {
  const Rect& f = m_view.Layout().frame;
  wxRect r(f.left + 10, f.top + 5, 30, 15);
  dc.SetFont(FontLabel());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // Indexed like kAverageLengths and kAverageColors: all three hold five entries in the same
  // order.
  static const std::u16string kNames[5] = {u"5", u"10", u"20", u"60", u"120"};
  for (int i = 0; i < 5; ++i) {
    // A hidden average leaves no gap, since r.x only moves on after a drawn label.
    if (!IsAverageShown(m_view.Snapshot(), chart_color::kAverageLengths[i])) continue;
    dc.SetTextForeground(ToWxColour(chart_color::kAverageColors[i]));
    DrawCellText(dc, kNames[i], r, TextAlign::kLeft, 0);
    // The one-digit label takes 11 pixels, the others 19. With 5 and 20 shown, "5" starts at
    // left+10 and "20" at left+21.
    r.x += i == 0 ? 11 : 19;
  }
}

void CKJChartCandle::DrawSeries(wxDC& dc) {
  DrawFrameOutline(dc);
  DrawLegend(dc);
  // The frame and legend still draw on an empty series.
  if (!m_view.HasCandles()) return;
  const wxBrush rising(ToWxColour(chart_color::kRising));
  const wxBrush falling(ToWxColour(chart_color::kFalling));
  dc.SetPen(*wxTRANSPARENT_PEN);
  // Oldest first and the brush switched only when the colour changes: where
  // candles overlap, the newer one is drawn last.
  bool first = true;
  // Never read before it is set, because first forces SetBrush on the first shape.
  BarColor current = BarColor::kRising;
  for (const CandleShape& c : CandleShapes(m_view)) {
    if (first || c.color != current) {
      dc.SetBrush(c.color == BarColor::kRising ? rising : falling);
      current = c.color;
      first = false;
    }
    // A shape cut away by the plot's edges draws nothing.
    if (!c.body.IsEmpty()) dc.DrawRectangle(c.body.left, c.body.top, c.body.Width(), c.body.Height());
    if (!c.wick.IsEmpty()) dc.DrawRectangle(c.wick.left, c.wick.top, c.wick.Width(), c.wick.Height());
  }
}

void CKJChartCandle::DrawMALine(wxDC& dc, int n) {
  int k = 0;
  while (k < 5 && chart_color::kAverageLengths[k] != n) ++k;
  // A length outside the five has no colour and draws nothing.
  if (k == 5) return;
  const auto lines = AverageLines(m_view, n);
  if (lines.empty()) return;
  dc.SetPen(wxPen(ToWxColour(chart_color::kAverageColors[k]), 1));
  std::vector<wxPoint> points;
  // Each line is its own polyline, so no segment joins the end of one line to the start of the
  // next.
  for (const auto& line : lines) {
    points.clear();
    for (const Point& p : line) points.emplace_back(p.x, p.y);
    dc.DrawLines(static_cast<int>(points.size()), points.data());
  }
}

void CKJChartCandle::DrawAxis(wxDC& dc) {
  const PaneLayout& l = m_view.Layout();
  FillRect(dc, l.axis, chart_color::kAxis);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // The axis strip is filled even with no candles; ticks and labels need them.
  if (!m_view.HasCandles()) return;
  dc.SetFont(FontLabel());
  dc.SetTextForeground(*wxBLACK);
  for (const AxisTick& t : PriceAxisTicks(m_view)) {
    // Every tick gets a mark t.length pixels wide from the axis's left edge. Only grid ticks also
    // get the grid line across the frame and a label.
    FillRect(dc, {l.axis.left, t.y, l.axis.left + t.length, t.y + 1}, Rgb(0, 0, 0));
    if (!t.grid) continue;
    FillRect(dc, {l.frame.left, t.y, l.frame.right, t.y + 1}, chart_color::kGrid);
    const Rect r = AxisLabelRect(l, t.y);
    DrawCellText(dc, t.label, wxRect(r.left, r.top, r.Width(), r.Height()), TextAlign::kLeft, 0);
  }
}

}  // namespace yul
