#pragma once
// The price pane: candles with wicks, the moving-average lines and their
// legend, the price axis and, under the frame, the date labels.

#include "chart/kj_base_chart.h"

namespace yul {

class CKJChartCandle : public CKJBaseChart {
 public:
  CKJChartCandle() : CKJBaseChart(PaneKind::kPrice) {}

  void DrawAll(wxDC& dc) override;
  void DrawSeries(wxDC& dc) override;
  void DrawAxis(wxDC& dc) override;
  // One line of the `n`-candle average (5, 10, 20, 60 or 120).
  void DrawMALine(wxDC& dc, int n);

 private:
  void DrawLegend(wxDC& dc);
};

}  // namespace yul
