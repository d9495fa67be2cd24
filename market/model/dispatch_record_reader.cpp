/*
 * Runs the step while the data manager's dispatch mutex is held; the lock is released when the
 * step returns or throws.
 */
#include "market/model/dispatch_record_reader.h"

#include "session/data_manager.h"
#include "session/locks.h"

namespace yul {

void DispatchRecordReader::Read(const std::function<void()>& step) const {
  CMyLock lock(manager_.DispatchMutex());
  step();
}

}  // namespace yul
