#pragma once
// The drop-down list boxes' arithmetic (CKJCombo, CKJComboBox): the opened
// list's rows and scroll bar, and the keys that move the selection. No
// toolkit here.

#include <algorithm>

namespace yul {

inline constexpr int kComboMinDropHeight = 100;

// A rectangle lower than 100 pixels gets its bottom moved to top + 100: the
// height of the opened list.
inline int ComboDropHeight(int requestedHeight) { return std::max(requestedHeight, kComboMinDropHeight); }

// Rows the opened list shows: as many whole rows as fit in the drop height
// inside the list's 1-pixel frame (at least one), or fewer when fewer items
// exist. No row is ever cut in half.
inline int ComboListRows(int dropHeight, int itemCount, int itemHeight) {
  const int fit = std::max(1, (dropHeight - 2) / std::max(1, itemHeight));
  return std::min(fit, std::max(1, itemCount));
}

// Height of the opened list: its whole rows plus the 1-pixel frame.
inline int ComboListHeight(int dropHeight, int itemCount, int itemHeight) {
  return ComboListRows(dropHeight, itemCount, itemHeight) * itemHeight + 2;
}

// The opened list's vertical scroll bar, shown while more items exist than
// rows: an arrow box at each end, the track between them and the thumb,
// whose length is the shown share of the items. Coordinates run from the
// top of the bar.
inline constexpr int kComboScrollBarWidth = 15;

struct ComboScrollBar {
  int height = 0;       // the bar's height
  int arrow = 0;        // height of each arrow box
  int thumbTop = 0;     // thumb, from the bar's top
  int thumbHeight = 0;
  int maxTop = 0;       // the last first-shown item

  enum class Hit { kUp, kPageUp, kThumb, kPageDown, kDown };

  // `top` is the first item shown, `rows` how many show, of `count`.
  static ComboScrollBar Make(int height, int width, int count, int rows, int top) {
    ComboScrollBar b;
    b.height = std::max(0, height);
    b.arrow = std::min(width, b.height / 2);
    b.maxTop = std::max(0, count - rows);
    const int track = b.height - 2 * b.arrow;
    b.thumbHeight = count > 0 ? std::clamp(track * rows / count, std::min(8, track), track) : track;
    const int travel = track - b.thumbHeight;
    const int t = std::clamp(top, 0, b.maxTop);
    b.thumbTop = b.arrow + (b.maxTop > 0 ? (travel * t + b.maxTop / 2) / b.maxTop : 0);
    return b;
  }

  Hit HitTest(int y) const {
    if (y < arrow) return Hit::kUp;
    if (y >= height - arrow) return Hit::kDown;
    if (y < thumbTop) return Hit::kPageUp;
    if (y < thumbTop + thumbHeight) return Hit::kThumb;
    return Hit::kPageDown;
  }

  // The first item shown when the thumb's top is dragged to `y`.
  int TopForThumbAt(int y) const {
    const int travel = height - 2 * arrow - thumbHeight;
    if (travel <= 0 || maxTop <= 0) return 0;
    const int moved = std::clamp(y - arrow, 0, travel);
    return (moved * maxTop + travel / 2) / travel;
  }
};

enum class ComboKey { kUp, kDown, kPageUp, kPageDown, kHome, kEnd };

// The item a key moves to from `current` (-1: none) among `count` items;
// `page` is the number of items the opened list shows.
inline int ComboKeyTarget(ComboKey key, int current, int count, int page) {
  if (count <= 0) return -1;
  const int last = count - 1;
  page = std::max(1, page);
  switch (key) {
    case ComboKey::kUp:
      return current < 0 ? 0 : std::max(0, current - 1);
    case ComboKey::kDown:
      return std::min(last, current + 1);
    case ComboKey::kPageUp:
      return current < 0 ? 0 : std::max(0, current - page);
    case ComboKey::kPageDown:
      return std::min(last, std::max(0, current) + page);
    case ComboKey::kHome:
      return 0;
    case ComboKey::kEnd:
      return last;
  }
  return current;
}

// The first item after `current` (wrapping) whose text starts with the typed
// character, or -1.
template <typename GetFirstChar>
int ComboFindByFirstChar(int current, int count, char32_t typed, GetFirstChar firstChar) {
  auto lower = [](char32_t c) { return (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c; };
  for (int i = 1; i <= count; ++i) {
    const int index = (std::max(-1, current) + i) % count;
    if (lower(firstChar(index)) == lower(typed)) return index;
  }
  return -1;
}

}  // namespace yul
