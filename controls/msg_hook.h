#pragma once
// CMsgHook: each member counts as one reference to the thread's message hook,
// which the first member of a thread installs and the last one removes. The
// hook would end in-place editing of registered windows; no window of this
// program registers, so it lets every message pass and only its presence is
// kept. No toolkit here.

namespace yul {

class CMsgHook {
 public:
  CMsgHook();
  ~CMsgHook();
  CMsgHook(const CMsgHook&) = delete;
  CMsgHook& operator=(const CMsgHook&) = delete;

  // Whether the calling thread's hook is installed, and by how many members.
  static bool IsInstalled();
  static int References();
};

}  // namespace yul
