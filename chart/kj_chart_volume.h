#pragma once
// The volume pane: volume bars under the price pane and the volume axis.

#include "chart/kj_base_chart.h"

namespace yul {

class CKJChartVolume : public CKJBaseChart {
 public:
  CKJChartVolume() : CKJBaseChart(PaneKind::kVolume) {}

  void DrawSeries(wxDC& dc) override;
  void DrawAxis(wxDC& dc) override;
};

}  // namespace yul
