/*
 * Computes the scan-result view's rectangles from its client size, placing the band's parts at
 * fixed offsets leftward from the right edge.
 */
#include "market/model/scan_view_layout.h"

#include <algorithm>

namespace yul {

ScanViewLayout ScanViewLayout::Of(int width, int height, bool panelShown) {
  const int r = width;
  // A client shorter than the band still gets a bottom of kBandHeight, so content and panel come
  // out empty rather than inverted.
  const int b = std::max(height, kBandHeight);
  ScanViewLayout l;
  l.band = {0, 0, r, kBandHeight};
  l.timeLabel = {r - kTimeLabelReach, 8, r - 108, 29};
  l.timeCaption = {r - kTimeLabelReach, 8, r - 184, 29};
  l.timeText = {r - 184, 6, r - 50, 29};
  l.button = {r - 85, 5, r - 10, 25};
  // Clamped at 0: a client 60 wide with the picker gives content right 0, not 60 - 100 = -40.
  const int contentRight = panelShown ? std::max(0, r - kPanelWidth) : r;
  l.content = {0, kBandHeight, contentRight, b};
  if (panelShown) l.panel = {r - kPanelWidth, kBandHeight, r, b};
  return l;
}

Size ScanViewLayout::Least(const Size& content, bool panelShown) {
  const int panel = panelShown ? kPanelWidth : 0;
  // With the picker and a 300 x 200 content: width max(240, 100 + 300) = 400, height 30 + 200 =
  // 230.
  return {std::max(kTimeLabelReach, panel + std::max(1, content.width)), kBandHeight + std::max(1, content.height)};
}

}  // namespace yul
