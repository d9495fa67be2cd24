#pragma once
// Scan requests through the data manager's current socket. UI thread.

#include "market/model/scan_request_sender.h"

namespace yul {

class CDataManager;

class SocketScanSender final : public IScanRequestSender {
 public:
  explicit SocketScanSender(CDataManager& dataManager) : dm_(dataManager) {}
  bool CanSend() const override;
  void Send(const Packet& request) override;

 private:
  CDataManager& dm_;
};

}  // namespace yul
