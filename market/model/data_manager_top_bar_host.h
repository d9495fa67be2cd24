#pragma once
// The top bar's host over the real data manager, its socket and the
// scan-result view (reached through IScanResultsSwitch, UI thread).

#include "market/model/scan_results_switch.h"
#include "market/model/top_bar_host.h"
#include "platform/core/window_message.h"

namespace yul {

class CDataManager;

class DataManagerTopBarHost final : public ITopBarHost {
 public:
  // `scan` may be null (no scan-result view yet); `self` is the bar's handle.
  DataManagerTopBarHost(CDataManager& dm, IScanResultsSwitch* scan, WindowHandle self)
      : dm_(dm), scan_(scan), self_(self) {}
  void SetScanView(IScanResultsSwitch* scan) { scan_ = scan; }
  void SetSelf(WindowHandle self) { self_ = self; }

  std::int32_t SearchKind() const override;
  void ClearScanResults() override;
  std::u16string SwitchSearchKind(std::int32_t kind) override;
  void StoreScanOptions(std::int32_t chk, std::int32_t market) override;
  void Research() override;
  std::int32_t ViewMode() const override;
  void SetViewMode(std::int32_t mode) override;
  void PostViewRebuild() override;
  bool HasSocket() const override;
  void Send(const Packet& packet) override;
  std::optional<Packet> CopyMasterEntry(std::u16string_view code) const override;
  std::optional<std::int32_t> MasterJnilvol(std::u16string_view code) const override;
  std::optional<std::u16string> NewestRecentCode() const override;
  void AddRecentStock(const Packet& stock) override;
  void PostSelectToSelf(const Packet& stock) override;

 private:
  CDataManager& dm_;
  IScanResultsSwitch* scan_;
  WindowHandle self_;
};

}  // namespace yul
