/*
 * Holds the single sorted column and steps it ascending, then descending, then unsorted on
 * repeated clicks of the same title.
 */
#include "market/model/grid_sort_state.h"

namespace yul {

void GridSortState::Click(int column) {
  if (column < 0) return;
  if (column != column_ || direction_ == 0) {
    column_ = column;
    direction_ = 1;
  } else if (direction_ == 1) {
    direction_ = -1;
  } else {
    Clear();
  }
}

void GridSortState::Clear() {
  column_ = -1;
  direction_ = 0;
}

}  // namespace yul
