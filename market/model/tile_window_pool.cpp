/*
 * Keeps a two-way map between entries and window numbers, windowOf_ by entry and entryOf_ by
 * window, plus a queue of spares; Release, Permute and Reach's binding step update both sides
 * together, so a bound window and its entry name each other.
 */
#include "market/model/tile_window_pool.h"

#include <algorithm>

namespace yul {

std::vector<std::size_t> TileWindowPool::BoundWindows() const {
  std::vector<std::size_t> bound;
  for (std::size_t w = 0; w < entryOf_.size(); ++w) {
    if (entryOf_[w] != kNone) bound.push_back(w);
  }
  // Sorting by entry gives display order, the order Reset and Reach release windows in.
  std::sort(bound.begin(), bound.end(), [&](std::size_t a, std::size_t b) { return entryOf_[a] < entryOf_[b]; });
  return bound;
}

void TileWindowPool::Release(std::size_t window) {
  // Called only with windows from BoundWindows, whose entries are real.
  windowOf_[entryOf_[window]] = kNone;
  entryOf_[window] = kNone;
  // A released window joins the back of the queue, so the window spare longest is taken first.
  spares_.push_back(window);
}

TileWindowPool::Changes TileWindowPool::Reset(std::size_t entries) {
  Changes changes;
  changes.released = BoundWindows();
  for (std::size_t w : changes.released) Release(w);
  // The old slots are dropped after the release, so every new entry starts without a window.
  windowOf_.assign(entries, kNone);
  return changes;
}

void TileWindowPool::Permute(const std::vector<std::size_t>& order) {
  std::vector<std::size_t> windows(order.size(), kNone);
  for (std::size_t i = 0; i < order.size(); ++i) {
    // order[i] names the old entry now at i; its window, if any, is given the new entry number.
    windows[i] = windowOf_[order[i]];
    if (windows[i] != kNone) entryOf_[windows[i]] = i;
  }
  windowOf_ = std::move(windows);
}

TileWindowPool::Changes TileWindowPool::Reach(std::size_t first, std::size_t last) {
  // Clamping shortens an over-long or crossed range instead of reading past windowOf_.
  last = std::min(last, windowOf_.size());
  first = std::min(first, last);
  Changes changes;
  for (std::size_t w : BoundWindows()) {
    const std::size_t e = entryOf_[w];
    if (e < first || e >= last) {
      Release(w);
      changes.released.push_back(w);
    }
  }
  for (std::size_t e = first; e < last; ++e) {
    if (windowOf_[e] != kNone) continue;
    std::size_t w;
    if (spares_.empty()) {
      // A new window takes entryOf_'s size as its number, so the windows made are the last
      // numbers.
      w = entryOf_.size();
      entryOf_.push_back(kNone);
      ++changes.created;
    } else {
      w = spares_.front();
      spares_.pop_front();
    }
    entryOf_[w] = e;
    windowOf_[e] = w;
    changes.bound.push_back({w, e});
  }
  return changes;
}

}  // namespace yul
