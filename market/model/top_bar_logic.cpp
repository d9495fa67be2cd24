#include "market/model/top_bar_logic.h"

#include "market/model/scan_request.h"
#include "session/protocol.h"

namespace yul {

ScanModeButton ModeButtonForKind(std::int32_t kind) {
  switch (kind) {
    case 3004: return ScanModeButton::kSky;
    case 3005: return ScanModeButton::kBox;
    case 3006: return ScanModeButton::kSoc;
    default: return ScanModeButton::kCurrent;
  }
}

TopBarFaces FacesFor(std::int32_t kind, std::int32_t viewMode) {
  return TopBarFaces{ModeButtonForKind(kind), viewMode == 0};
}

Packet MakeScanSwitchRequest(std::u16string_view codes, std::int32_t kind, std::int32_t market,
                             std::int32_t chk) {
  // The scan-result view's request text, so both roads send the same 3014.
  return MakeScanRequest(codes, kind, market, chk);
}

void TopBarLogic::SendScan(const std::u16string& codes, std::int32_t market, std::int32_t chk) {
  host_.Send(MakeScanSwitchRequest(codes, host_.SearchKind(), market, chk));
}

bool TopBarLogic::SetMode(std::int32_t kind, std::int32_t market, std::int32_t chk) {
  if (host_.SearchKind() == kind) return false;
  host_.ClearScanResults();
  const std::u16string codes = host_.SwitchSearchKind(kind);
  if (host_.HasSocket()) {
    host_.StoreScanOptions(chk, market);
    SendScan(codes, market, chk);
  }
  return true;
}

void TopBarLogic::MarketChange(std::int32_t market, std::int32_t chk) {
  // The view's road, so a past-time result is re-asked as the current scan
  // rather than as a past-time scan without its time.
  host_.StoreScanOptions(chk, market);
  host_.Research();
}

void TopBarLogic::SwitchView(std::int32_t mode) {
  if (host_.ViewMode() != mode) host_.SetViewMode(mode);
  host_.PostViewRebuild();
}

void TopBarLogic::SelectStock(const Packet& stock) {
  const std::u16string code = stock.GetValue(tag::SHCODE);
  hasMaster_ = true;
  masterCode_ = code;
  // A packet with JNILVOL is a master entry's copy; one without it that the
  // master lacks stands for itself and has none.
  ownJnilvol_ = stock.Contains(u"JNILVOL") ? stock.GetIntValue(tag::JNILVOL) : 0;
  if (!host_.HasSocket()) return;
  Packet request(3003);
  request.AddValue(tag::SHCODE, code);
  request.AddValue(tag::P_SHOCODE, previousCode_);
  request.AddValue(tag::MARKET, stock.GetValue(tag::MARKET));
  request.AddIntValue(tag::SOC, 1);
  request.AddIntValue(tag::YUL, 1);
  host_.Send(request);
  previousCode_ = code;
  host_.AddRecentStock(stock);
}

std::int32_t TopBarLogic::MasterJnilvol() const {
  if (!hasMaster_) return 0;
  return host_.MasterJnilvol(masterCode_).value_or(ownJnilvol_);
}

void TopBarLogic::LoginEvent() {
  const std::optional<std::u16string> code = host_.NewestRecentCode();
  if (!code) return;
  const std::optional<Packet> entry = host_.CopyMasterEntry(*code);
  if (entry) host_.PostSelectToSelf(*entry);
}

}  // namespace yul
