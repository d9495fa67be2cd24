#pragma once
// The drop-down list boxes' arithmetic (CKJCombo, CKJComboBox): the opened
// list's height and the keys that move the selection. No toolkit here.

#include <algorithm>

namespace yul {

inline constexpr int kComboMinDropHeight = 100;

// A rectangle lower than 100 pixels gets its bottom moved to top + 100: the
// height of the opened list.
inline int ComboDropHeight(int requestedHeight) { return std::max(requestedHeight, kComboMinDropHeight); }

// Height of the opened list: the drop height, or less when the items need
// less (plus the list's 1-pixel frame).
inline int ComboListHeight(int dropHeight, int itemCount, int itemHeight) {
  return std::min(dropHeight, std::max(1, itemCount) * itemHeight + 2);
}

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
