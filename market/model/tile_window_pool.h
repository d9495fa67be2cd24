#pragma once
// Which of the tile board's windows shows which of its tiles. The board
// holds one tile (an entry, in display order) per record of a scan, but only
// the tiles in reach of the view have a window: a whole market's scan would
// otherwise cost a window and its children per stock. A window keeps its
// entry while the entry stays in reach (it moves with the content without
// being painted anew) and goes back to the spares when the entry leaves;
// entries that come into reach take the first spare, or a new window when
// none is spare. The pool only grows, to the most windows a view has needed.
//
// Windows are numbers here (0, 1, ... in the order they were made); the
// board owns the windows and applies the changes in the order given.

#include <cstddef>
#include <deque>
#include <vector>

namespace yul {

class TileWindowPool {
 public:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  struct Binding {
    std::size_t window;
    std::size_t entry;
  };
  struct Changes {
    std::vector<std::size_t> released;  // back to the spares: hide and unbind, in this order
    std::size_t created = 0;            // windows made: the last `created` numbers
    std::vector<Binding> bound;         // bind to the entry and show, in this order
  };

  // `entries` new entries without windows; every window that had an entry
  // is released, in display order.
  Changes Reset(std::size_t entries);
  // Entry i becomes the entry that was `order[i]` (a permutation of every
  // entry); the windows go with their entries.
  void Permute(const std::vector<std::size_t>& order);
  // Windows for exactly the entries in [first, last): the windows of entries
  // outside it are released (in display order), then each entry of it
  // without a window takes one.
  Changes Reach(std::size_t first, std::size_t last);

  std::size_t Entries() const { return windowOf_.size(); }
  std::size_t Windows() const { return entryOf_.size(); }
  std::size_t Spares() const { return spares_.size(); }
  // kNone: the entry has no window, the window no entry (a spare).
  std::size_t WindowOf(std::size_t entry) const { return entry < windowOf_.size() ? windowOf_[entry] : kNone; }
  std::size_t EntryOf(std::size_t window) const { return window < entryOf_.size() ? entryOf_[window] : kNone; }
  // The windows with an entry, in display order.
  std::vector<std::size_t> BoundWindows() const;
  // The spare windows, the one taken next first.
  std::vector<std::size_t> SpareWindows() const { return {spares_.begin(), spares_.end()}; }

 private:
  void Release(std::size_t window);

  std::vector<std::size_t> windowOf_;  // by entry
  std::vector<std::size_t> entryOf_;   // by window
  std::deque<std::size_t> spares_;
};

}  // namespace yul
