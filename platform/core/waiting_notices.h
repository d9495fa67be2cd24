#pragma once
// The coalesced notices waiting in an event loop's queue that a later post of
// the same notice may still merge into. A merge must never let a notice
// overtake a message that was posted after it for the same window: once
// such a message is queued behind a waiting notice, that notice takes no
// more merges, and the next one is queued anew behind the message. Notices
// of other kinds do not close each other: they carry nothing that could be
// read out of order, and so a window's notices still take at most one place
// per kind between two of its other messages.
//
// Not thread-safe: the loop calls it under the lock of its queue.

#include <cstdint>
#include <limits>
#include <map>
#include <tuple>

#include "platform/core/window_message.h"

namespace yul {

class WaitingNotices {
 public:
  // Every message queued for `target` passes here first. True when it is a
  // notice that merges into one still waiting: it needs no place of its own.
  // Otherwise it is queued with `ticket`, which Taken needs back (0 for
  // anything but a notice).
  bool Merges(WindowHandle target, const WindowMessage& message, std::uint64_t& ticket) {
    ticket = 0;
    if (!message.IsCoalesced()) {
      Forget(target);
      return false;
    }
    const Key key = KeyOf(target, message);
    if (open_.count(key) != 0) return true;
    ticket = ++next_;
    open_.emplace(key, ticket);
    return false;
  }

  // The queued message with `ticket` is taken for its handler: from here on
  // a new notice is needed, as this one may already have been read.
  void Taken(WindowHandle target, const WindowMessage& message, std::uint64_t ticket) {
    if (ticket == 0) return;
    auto it = open_.find(KeyOf(target, message));
    if (it != open_.end() && it->second == ticket) open_.erase(it);
  }

  // No waiting notice of `target` takes merges any more.
  void Forget(WindowHandle target) {
    auto it = open_.lower_bound(Key{target, 0, 0, std::numeric_limits<std::intptr_t>::min()});
    while (it != open_.end() && std::get<0>(it->first) == target) it = open_.erase(it);
  }

  void Clear() { open_.clear(); }

 private:
  using Key = std::tuple<WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t>;
  static Key KeyOf(WindowHandle target, const WindowMessage& m) { return {target, m.code, m.wParam, m.lParam}; }

  std::map<Key, std::uint64_t> open_;  // notice -> ticket of its waiting place
  std::uint64_t next_ = 0;
};

}  // namespace yul
