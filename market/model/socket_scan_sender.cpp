/*
 * Sends scan requests through whatever socket the data manager holds at the moment of each call.
 */
#include "market/model/socket_scan_sender.h"

#include "session/data_manager.h"
#include "session/kj_socket.h"

namespace yul {

bool SocketScanSender::CanSend() const { return dm_.GetSocket() != nullptr; }

void SocketScanSender::Send(const Packet& request) {
  if (CKJSocket* socket = dm_.GetSocket()) socket->SendPacket(request);
}

}  // namespace yul
