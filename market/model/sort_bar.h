#pragma once
// The tile sort bar in the band of the scan-result view: four labels, the
// tile board's sort key and direction they set, and the triangle that marks
// the sorted label. Rectangles exclude their right and bottom edges, so a
// point lies in one label at most (x 77 only in "뮤켄").

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/rect.h"

namespace yul {

class SortBar {
 public:
  static constexpr int kLabels = 4;
  static constexpr Rect kBar{20, 10, 248, 28};
  // Labels 1 to 4 give tile sort keys 1 to 4.
  static constexpr std::array<Rect, kLabels> kLabelRects{
      {{20, 10, 77, 28}, {77, 10, 124, 28}, {134, 10, 191, 28}, {191, 10, 248, 28}}};

  // "종목명", "뮤켄", "등락률", "거래량" for 1 to 4; empty otherwise.
  static std::u16string_view LabelText(int label);
  static Rect LabelRect(int label);
  // The label under a point of the view, 1 to 4, or 0.
  static int LabelAt(int x, int y);
  // A click on a label: the same key flips the direction (1 and 0), another
  // key starts ascending. Nothing for 0.
  static void Click(int label, std::int32_t& sortKey, std::int32_t& sortAscending);
  // The sorted label's triangle: pointing down while ascending, up while
  // descending. Meaningful for keys 1 to 4 only.
  static std::array<Point, 3> Triangle(std::int32_t sortKey, bool ascending);
  static bool HasTriangle(std::int32_t sortKey) { return sortKey >= 1 && sortKey <= kLabels; }
};

}  // namespace yul
