/*
 * Sends every change of the search kind through one step that clears the display and then switches
 * the kind. It also builds the re-search, the request after login and the past-time request from
 * the data manager's market filter and strength option.
 */
#include "market/model/scan_switch.h"

#include <utility>

#include "market/model/scan_request.h"
#include "market/model/scan_request_sender.h"
#include "session/data_manager.h"
#include "session/protocol.h"

namespace yul {

ScanSwitch::ScanSwitch(CDataManager& dataManager, IScanRequestSender& sender, std::function<void()> clearResults)
    : dm_(dataManager), sender_(sender), clearResults_(std::move(clearResults)) {}

std::u16string ScanSwitch::SwitchSearchKind(std::int32_t kind) {
  if (clearResults_) clearResults_();
  return dm_.SetSearchKind(kind);
}

bool ScanSwitch::Send(const Packet& request) {
  if (!sender_.CanSend()) return false;
  sender_.Send(request);
  return true;
}

void ScanSwitch::Research() {
  // Switching to the kind already set still clears the display, discards the results and returns
  // their codes for the request.
  const std::u16string codes = SwitchSearchKind(dm_.GetSearchKind());
  if (!sender_.CanSend()) return;
  // A past-time kind is stored as current before the request is built, so the re-search asks for
  // the current scan without HTIME.
  if (dm_.GetSearchKind() == search_kind::kPastTime) dm_.StoreSearchKind(search_kind::kCurrent);
  sender_.Send(MakeScanRequest(codes, dm_.GetSearchKind(), dm_.GetMarketFilter(), dm_.GetStrengthOption()));
}

void ScanSwitch::AfterLogin() {
  // Storing the current kind first makes Research switch to, and request, the current scan
  // whatever kind was active.
  dm_.StoreSearchKind(search_kind::kCurrent);
  Research();
}

void ScanSwitch::QueryAtTime(std::u16string_view htime) {
  const std::u16string codes = SwitchSearchKind(search_kind::kPastTime);
  const Packet request =
      MakeScanRequest(codes, search_kind::kPastTime, dm_.GetMarketFilter(), dm_.GetStrengthOption(), htime);
  // SetPastMinute runs whether or not Send then finds a connection.
  dm_.SetPastMinute(htime);
  Send(request);
}

}  // namespace yul
