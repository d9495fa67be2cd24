#pragma once
// What the top bar needs of the scan-result view (UI thread).

#include <cstdint>
#include <string>

#include "platform/core/window_message.h"

namespace yul {

// What the bar needs of the scan-result view.
class IScanResultsSwitch {
 public:
  virtual ~IScanResultsSwitch() = default;
  // Drops every grid row and tile pointer before the records are deleted.
  virtual void ClearResults() = 0;
  // Clears the results, then sets the data manager's search kind: the one
  // road to CDataManager::SetSearchKind. Returns the discarded codes.
  virtual std::u16string SwitchSearchKind(std::int32_t kind) = 0;
  // The re-search button's request: the current scan again (ScanSwitch).
  virtual void Research() = 0;
  // Works before the first connection.
  virtual WindowHandle ScanViewHandle() const = 0;
};

}  // namespace yul
