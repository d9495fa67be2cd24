#pragma once
// The period separators of a pane's plot and the date labels under the
// price pane: a line where the month (daily), the year (weekly, monthly) or
// the hour (minutes) changes between neighbouring candles, and labels that
// never overlap or touch the one drawn before.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/model/pane_view.h"

namespace yul {

struct DateSeparator {
  int x = 0;
  bool dark = false;  // the separator of an unknown period code
};

struct DateLabel {
  std::u16string text;
  Rect rect;  // in the label strip, as wide as the text
};

struct DateMarks {
  std::vector<DateSeparator> separators;
  std::vector<DateLabel> labels;
};

// The width of a label in the label font.
using MeasureText = std::function<int(const std::u16string&)>;

// Labels only when the pane's label strip is higher than 10 pixels.
DateMarks ComputeDateMarks(const PaneView& view, std::u16string_view period, const MeasureText& measure);

}  // namespace yul
