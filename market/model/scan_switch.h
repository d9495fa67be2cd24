#pragma once
// Switching the scan, the one way to CDataManager::SetSearchKind: the
// display lets go of every record first (the owner's clear step: no grid row
// and no tile may name a record that SetSearchKind deletes), then the kind
// switches and the old result codes come back for the request. The
// re-search, the request after each login and the past-time request of the
// picker are built here too. UI thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace yul {

class CDataManager;
class IScanRequestSender;
class Packet;

class ScanSwitch {
 public:
  // `clearResults` drops every grid row and tile binding. Both references
  // must outlive the switch.
  ScanSwitch(CDataManager& dataManager, IScanRequestSender& sender, std::function<void()> clearResults);

  // Clears the display, then switches the kind (the results go); the codes
  // of the discarded results, each followed by "|".
  std::u16string SwitchSearchKind(std::int32_t kind);
  // Sends a request when there is a connection; false otherwise.
  bool Send(const Packet& request);

  // The current scan again, with the codes of what was shown; a past-time
  // result turns into the current 뮤켄 scan. Without a connection the results
  // are only discarded and the kind stays.
  void Research();
  // After each accepted login reply: the current 뮤켄 scan, whatever was
  // shown before.
  void AfterLogin();
  // The picker's minute: the past-time scan at `htime` (YYYYMMDDhhmmss).
  // The kind switches and HTIME is kept even when nothing can be sent.
  void QueryAtTime(std::u16string_view htime);

 private:
  CDataManager& dm_;
  IScanRequestSender& sender_;
  std::function<void()> clearResults_;
};

}  // namespace yul
