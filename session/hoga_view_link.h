#pragma once
// What the socket's routing needs of the order-book view: its packet queue,
// the stock it shows and its replay window. The view implements it; the
// socket calls it on the UI thread while the view's worker changes the
// current stock, so both reads must be safe against that worker.

#include <memory>
#include <string>

#include "platform/core/window_message.h"
#include "session/packet.h"

namespace yul {

class IHogaViewLink {
 public:
  virtual ~IHogaViewLink() = default;
  // Queues a packet for the view's worker; the view owns it from now on. The
  // view's queue charges it to the data manager's receive budget
  // (CDataManager::Budget, ReceiveBudget::BytesOf) and releases it when the
  // worker takes it, so the socket holds back when the book falls behind
  // too; the worker hands spent packets back through a
  // PacketRecycler::Returner of its own.
  virtual void PushPacket(std::unique_ptr<Packet> packet) = 0;
  // A copy of the book's current stock code (empty before the first one).
  virtual std::u16string GetCurrentCode() const = 0;
  // The replay window while it is open, else kNoWindow.
  virtual WindowHandle GetReplayWindow() const = 0;
};

}  // namespace yul
