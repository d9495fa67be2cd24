#pragma once
// Where the scan-result view's requests go: in the program the data
// manager's socket (SocketScanSender); in tests a recorder.

namespace yul {

class Packet;

class IScanRequestSender {
 public:
  virtual ~IScanRequestSender() = default;
  // Whether there is a connection to send through; requests are built and
  // sent only then. (A connection that is down still counts: its send fails
  // at once, as the server never saw the request.)
  virtual bool CanSend() const = 0;
  virtual void Send(const Packet& request) = 0;
};

}  // namespace yul
