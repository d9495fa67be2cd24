#pragma once
// The top bar's decisions, free of any window: scan switches, the market
// filter, stock selection, the login event, and the faces the buttons show.

#include <cstdint>
#include <optional>
#include <string>

#include "market/model/top_bar_host.h"
#include "session/packet.h"

namespace yul {

// The four scan-mode buttons, left to right on the bar.
enum class ScanModeButton { kSky = 0, kBox = 1, kSoc = 2, kCurrent = 3 };

// 3004 SKY, 3005 BOX, 3006 SOC, any other kind the current-price scan.
ScanModeButton ModeButtonForKind(std::int32_t kind);

// Which buttons show their pressed face: exactly one mode button and exactly
// one of TILE (view mode 0) and GRID (any other).
struct TopBarFaces {
  ScanModeButton mode = ScanModeButton::kCurrent;
  bool tile = true;
  bool operator==(const TopBarFaces&) const = default;
};
TopBarFaces FacesFor(std::int32_t kind, std::int32_t viewMode);

// <PKT><GBN>3014</GBN><P_SHCODES>codes</P_SHCODES><IDX>kind</IDX>
// <MARKET>market</MARKET><CHK>chk</CHK></PKT>
Packet MakeScanSwitchRequest(std::u16string_view codes, std::int32_t kind, std::int32_t market,
                             std::int32_t chk);

class TopBarLogic {
 public:
  explicit TopBarLogic(ITopBarHost& host) : host_(host) {}

  // A mode button: a click on the current kind changes and sends nothing.
  // Returns whether the kind switched.
  bool SetMode(std::int32_t kind, std::int32_t market, std::int32_t chk);
  // The market filter or the strength check box: the options are stored and
  // the current scan is asked for again the way the view's re-search asks.
  void MarketChange(std::int32_t market, std::int32_t chk);
  // TILE (0) or GRID (1); the scan-result view rebuilds either way.
  void SwitchView(std::int32_t mode);

  // A chosen stock: becomes the stock whose master the strip reads, and
  // with a connection its snapshot is asked for and it is recorded as the
  // newest recent stock.
  void SelectStock(const Packet& stock);
  // After every login reply: reselects the newest recent stock when the
  // master still knows it.
  void LoginEvent();

  // The previous day's volume for the strip's ratio, read from the master
  // entry when asked, so a master refresh after the choice is seen; a
  // chosen packet the master lacks gives its own value (0 without one).
  std::int32_t MasterJnilvol() const;
  const std::u16string& PreviousCode() const { return previousCode_; }
  TopBarFaces Faces() const { return FacesFor(host_.SearchKind(), host_.ViewMode()); }

 private:
  void SendScan(const std::u16string& codes, std::int32_t market, std::int32_t chk);

  ITopBarHost& host_;
  std::u16string previousCode_;
  bool hasMaster_ = false;
  std::u16string masterCode_;
  std::int32_t ownJnilvol_ = 0;  // the chosen packet's, for a code the master lacks
};

}  // namespace yul
