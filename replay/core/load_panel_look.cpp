/*
 * Computes the download panel's rectangles and text from the client size and the (total, done)
 * progress pair. Every rectangle is clamped so that none comes out inverted.
 */
#include "replay/core/load_panel_look.h"

#include <algorithm>

namespace yul {

LoadPanelLook LoadPanelLookOf(int width, int height, std::int32_t total, std::int32_t done) {
  LoadPanelLook look;
  width = std::max(width, 0);
  height = std::max(height, 0);
  look.panel = {2, 2, std::max(2, width - 2), std::max(2, height - 2)};
  look.textBox = {look.panel.left + 10, look.panel.top + 10, look.panel.right + 10, look.panel.top + 30};
  look.barBox = {10, 30, std::max(10, width - 10), std::max(30, height - 10)};
  // Progress needs 0 <= done < total. For example, a 300-wide client gives barBox 10..290, 280
  // wide; done 1 of 4 gives bar right = 10 + 280*1/4 = 80 and the short text. The product is taken
  // in 64 bits.
  if (total > 0 && done >= 0 && done < total) {
    look.text = (done % 2 == 1) ? kDownloadingShort : kDownloadingLong;
    const std::int64_t w = look.barBox.Width();
    look.bar = look.barBox;
    look.bar.right = look.barBox.left + static_cast<int>(w * done / total);
  } else if (total == -1) {
    look.text = kAnalysing;
    look.bar = look.barBox;
  }
  return look;
}

}  // namespace yul
