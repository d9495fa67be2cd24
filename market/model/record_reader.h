#pragma once
// How a window reads a record that another thread writes: the window's owner
// chooses the lock (the data manager's dispatch mutex for a record of the
// scan results, the order-book view's own lock for that view's record), and
// the window runs one short copy step under it. The step must not post,
// paint or wait for anything.

#include <functional>

namespace yul {

class IRecordReader {
 public:
  virtual ~IRecordReader() = default;
  // Runs `step` once while holding the lock of the record's writer.
  virtual void Read(const std::function<void()>& step) const = 0;
};

}  // namespace yul
