/*
 * Serves the top bar's requests from the data manager. Scan work goes through the scan-result view
 * when one is set, and otherwise straight to the data manager or to a temporary ScanSwitch.
 * Messages are posted with dm_.Post, either to the view's handle or to the bar's own handle.
 */
#include "market/model/data_manager_top_bar_host.h"

#include "market/model/scan_switch.h"
#include "market/model/socket_scan_sender.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/locks.h"
#include "session/protocol.h"
#include "session/select_stock_message.h"
#include "session/window_messages.h"

namespace yul {

std::int32_t DataManagerTopBarHost::SearchKind() const { return dm_.GetSearchKind(); }

void DataManagerTopBarHost::ClearScanResults() {
  if (scan_ != nullptr) scan_->ClearResults();
}

std::u16string DataManagerTopBarHost::SwitchSearchKind(std::int32_t kind) {
  // Without a scan-result view there is no display to clear first.
  return scan_ != nullptr ? scan_->SwitchSearchKind(kind) : dm_.SetSearchKind(kind);
}

void DataManagerTopBarHost::StoreScanOptions(std::int32_t chk, std::int32_t market) {
  dm_.SetStrengthOption(chk);
  dm_.SetMarketFilter(market);
}

void DataManagerTopBarHost::Research() {
  if (scan_ != nullptr) {
    scan_->Research();
    return;
  }
  // No scan-result view: the same switch, with no display to clear.
  SocketScanSender sender(dm_);
  // The sender lives only for this call, and the null clear callback means nothing is cleared.
  ScanSwitch(dm_, sender, nullptr).Research();
}

std::int32_t DataManagerTopBarHost::ViewMode() const { return dm_.GetViewMode(); }
void DataManagerTopBarHost::SetViewMode(std::int32_t mode) { dm_.SetViewMode(mode); }

void DataManagerTopBarHost::PostViewRebuild() {
  if (scan_ == nullptr) return;
  // The view treats 3014 as a scan end, so it refills its display in the newly set view mode.
  dm_.Post(scan_->ScanViewHandle(), WindowMessage(UM_PACKET_EVENT, 3014, 0));
}

bool DataManagerTopBarHost::HasSocket() const { return dm_.GetSocket() != nullptr; }

void DataManagerTopBarHost::Send(const Packet& packet) {
  // When there is no socket the packet is dropped without notice.
  if (CKJSocket* socket = dm_.GetSocket()) socket->SendPacket(packet);
}

std::optional<Packet> DataManagerTopBarHost::CopyMasterEntry(std::u16string_view code) const {
  return dm_.CopyMasterEntry(code);
}

std::optional<std::int32_t> DataManagerTopBarHost::MasterJnilvol(std::u16string_view code) const {
  // The entry pointer is used only while the dispatch mutex is held, so the value is read inside
  // the lock.
  CMyLock lock(dm_.DispatchMutex());
  const Packet* entry = dm_.FindMasterEntryLocked(code);
  if (entry == nullptr) return std::nullopt;
  // Read the way every packet number is read (commas, leniency).
  return entry->GetIntValue(tag::JNILVOL);
}

std::optional<std::u16string> DataManagerTopBarHost::NewestRecentCode() const {
  const PacketList& recent = dm_.RecentStocks();
  if (recent.empty()) return std::nullopt;
  // The last element of the list is taken as the newest one.
  return recent.back()->GetValue(tag::SHCODE);
}

void DataManagerTopBarHost::AddRecentStock(const Packet& stock) { dm_.AddRecentStock(stock); }

void DataManagerTopBarHost::PostSelectToSelf(const Packet& stock) {
  dm_.Post(self_, MakeSelectStockMessage(stock));
}

}  // namespace yul
