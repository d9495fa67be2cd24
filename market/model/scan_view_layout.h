#pragma once
// Where the parts of the scan-result view lie in its client area: the band
// with its line, time label and "재검색" button, the content (tile board or
// grid) and the past-time picker at the right edge.

#include <cstdint>

#include "platform/core/rect.h"
#include "platform/core/size.h"
#include "session/protocol.h"

namespace yul {

struct ScanViewLayout {
  static constexpr int kBandHeight = 30;
  static constexpr int kPanelWidth = 100;
  // The time label starts this far left of the right edge.
  static constexpr int kTimeLabelReach = 240;

  Rect band;
  int lineY = kBandHeight - 1;
  Rect timeLabel;    // the filled label
  Rect timeCaption;  // "검색시간"
  Rect timeText;     // MM/DD hh:mm
  Rect button;
  Rect content;
  Rect panel;  // empty while the picker is hidden

  // A client area of `width` x `height`; the picker shown or not.
  static ScanViewLayout Of(int width, int height, bool panelShown);
  // The least client at which the band's time label and button, the picker
  // and a content of at least `content` stand apart.
  static Size Least(const Size& content, bool panelShown);
};

// The picker is shown with the current 뮤켄 scan and the past-time scan.
constexpr bool ShowsPastTimePicker(std::int32_t searchKind) { return searchKind == search_kind::kCurrent || searchKind == search_kind::kPastTime; }

}  // namespace yul
