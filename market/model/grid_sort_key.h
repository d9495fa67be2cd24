#pragma once
// The key a grid row sorts by, read once per sort from the row's record
// (the worker rewrites records, so the keys are taken in one hold of the
// dispatch mutex and the sort itself reads no record), and the order of
// two keys. The order is a strict weak one, so a sort never reads outside
// its rows: equal keys compare equal; keys with nothing to compare (a NaN
// ratio, a sell volume of 0 or below for the buying strength, a record
// without a quote or no record) come before every other key and are equal
// among themselves; numbers compare as numbers, texts by their UTF-16 code
// units one by one.

#include <span>
#include <string>
#include <vector>

#include "market/model/grid_title.h"

namespace yul {

class CKJData;
class CMyMutex;

struct GridSortKey {
  bool comparable = false;  // false: the smallest key
  double number = 0;
  std::u16string text;
};

// The caller holds the dispatch mutex (or owns `record` alone). A title
// without a sort key gives keys that are all equal.
GridSortKey ReadGridSortKey(const GridTitle& title, const CKJData* record);

// One hold of `dispatch` for every row's key.
std::vector<GridSortKey> ReadGridSortKeys(CMyMutex& dispatch, const GridTitle& title,
                                          std::span<CKJData* const> records);

// <0, 0, >0 in ascending order; a descending sort negates it.
int CompareGridSortKeys(const GridSortKey& a, const GridSortKey& b);

}  // namespace yul
