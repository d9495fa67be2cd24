#pragma once
// Applies every packet that reaches the data manager's worker to the session
// data, and tells windows by posting (never by a call into a window: the
// worker is not the UI thread, and it holds the dispatch mutex).
//
// Messages (UM_PACKET_EVENT unless named; targets are the data manager's
// window handles):
//   login refused            main window     (1, 0)
//   login accepted           top bar, then scan-result view   (1, first-login flag)
//   scan end 3014            scan-result view (3014, END)
//   price push, grid mode    scan-result view (2002, CKJData* of the record)
//   price push, tile mode    scan-result view (2002, 0) with a TileQuoteNotice
//                            payload, only when the record has a tile
//   alarm reached            order-book view  UM_ALARM_HIT (0, 0) with the
//                            notice Packet as payload (the receiver owns it)
//   group update 3009        top bar (3014, 3009)
//   alarm update 3010        top bar (3014, 3010)
//   group list 3023          scan-result view (3023, 3009)
//   YUL_YMD change 3024      the record's tile (3024, 0)
// A record pointer sent as lParam stays the data manager's; it is valid until
// the next SetSearchKind and may only be compared, or read under the dispatch
// mutex after checking it is still in the scan results.

#include <functional>
#include <memory>

#include "platform/core/window_message.h"
#include "session/packet.h"
#include "session/packet_dispatcher_interface.h"
#include "session/payload_decoder.h"

namespace yul {

class CDataManager;

// The price push of a record shown as a tile: the scan-result view resolves
// the tile on the UI thread and repaints it when it exists and is visible.
struct TileQuoteNotice {
  WindowHandle tile = kNoWindow;
};

class CPacketDispatcher final : public IPacketDispatcher {
 public:
  // Both must outlive the dispatcher.
  CPacketDispatcher(CDataManager& manager, const IPayloadDecoder& decoder);

  // Called by the worker with the dispatch mutex held.
  void Dispatch(Packet& packet) override;
  // A stock master (3002) is decoded, read into entries and sorted by name
  // without the mutex; under it the entries are only filed in.
  bool Prepares(const Packet& packet) const override;
  std::unique_ptr<IPreparedPacket> Prepare(const Packet& packet) override;
  void Dispatch(Packet& packet, std::unique_ptr<IPreparedPacket> prepared) override;
  // Tests: runs at the end of a master's preparation, on its thread.
  void SetMasterBuiltHook(std::function<void()> hook) { masterBuilt_ = std::move(hook); }

 private:
  struct PreparedMaster;
  std::unique_ptr<PreparedMaster> PrepareMaster(const Packet& p) const;
  void FileMaster(PreparedMaster& prepared);
  void OnLogin(const Packet& p);
  void OnServerEvent(const Packet& p);
  void OnRealTime(const Packet& p);
  void OnStockMaster(const Packet& p);
  void OnScanResult(std::int32_t code, const Packet& p);
  void OnBusinessDates(const Packet& p);
  void OnScanEnd(const Packet& p);
  void OnGroupList(const Packet& p);
  void OnYulYmd(const Packet& p);
  void PostEvent(WindowHandle target, std::uintptr_t wParam, std::intptr_t lParam);

  CDataManager& dm_;
  const IPayloadDecoder& decoder_;
  std::function<void()> masterBuilt_;
};

}  // namespace yul
