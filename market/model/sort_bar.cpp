/*
 * Maps the sort bar's label numbers to texts and fixed rectangles, finds the label under a point,
 * applies clicks to the sort key and direction, and plots the marker triangle.
 */
#include "market/model/sort_bar.h"

namespace yul {

std::u16string_view SortBar::LabelText(int label) {
  switch (label) {
    case 1:
      return u"종목명";
    case 2:
      return u"뮤켄";
    case 3:
      return u"등락률";
    case 4:
      return u"거래량";
    default:
      return {};
  }
}

Rect SortBar::LabelRect(int label) {
  if (label < 1 || label > kLabels) return {};
  return kLabelRects[static_cast<std::size_t>(label - 1)];
}

int SortBar::LabelAt(int x, int y) {
  for (int n = 1; n <= kLabels; ++n) {
    if (LabelRect(n).Contains(x, y)) return n;
  }
  return 0;
}

void SortBar::Click(int label, std::int32_t& sortKey, std::int32_t& sortAscending) {
  if (label < 1 || label > kLabels) return;
  // With key 2 ascending (1), a click on label 2 gives 1 - 1 = 0, descending; a click on label 3
  // sets key 3 with 1.
  sortAscending = sortKey == label ? 1 - sortAscending : 1;
  sortKey = label;
}

std::array<Point, 3> SortBar::Triangle(std::int32_t sortKey, bool ascending) {
  const Rect r = LabelRect(sortKey);
  // For label 1 (right 77, top 10, bottom 28) ascending gives (58,13), (68,13) and (63,18).
  if (ascending) return {{{r.right - 19, r.top + 3}, {r.right - 9, r.top + 3}, {r.right - 14, r.bottom - 10}}};
  return {{{r.right - 14, r.top + 3}, {r.right - 9, r.bottom - 10}, {r.right - 19, r.bottom - 10}}};
}

}  // namespace yul
