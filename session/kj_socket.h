#pragma once
// The program's one connection to the data server. It connects, sends the
// opening packet (code 1 with the user ID and protocol version 2), sends every
// request as UTF-8 text followed by one NUL byte, cuts the received stream
// into packets and routes each by its code:
//   3003, 3011, 3013, 3015              the order-book view's queue
//   3001, 3018                          posted to the replay window
//                                       (UM_PACKET_EVENT, code, the packet as
//                                       payload) while it is open, else freed
//   2002 RES "JIF" (exactly)            the data manager's receive queue
//   2002 RES HOGA/JHO/UHO/YK (any case) the order-book view's queue only
//   2002 any other RES                  the data manager; a copy (made with the
//                                       text constructor) also to the order-book
//                                       view when STKCD is the stock it shows
//   anything else                       the data manager's receive queue
//
// Everything runs on the event loop's (UI) thread. The main frame makes a new
// socket for every connection attempt and destroys the old one; nothing of
// the old connection reaches the new one.
//
// Packets are made through the data manager's recycler. When the packets
// waiting in the queues it feeds hold more than the budget's high-water mark
// (CDataManager::Budget), the socket stops reading until they are down to the
// low-water mark: the server's sends then block in TCP.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event_loop.h"
#include "platform/core/tcp_socket.h"
#include "session/hoga_view_link.h"
#include "session/packet.h"
#include "session/receive_budget.h"
#include "session/receive_queue.h"

namespace yul {

class CDataManager;

class CKJSocket final : private TcpSocket::Events, private ReceiveBudget::IListener {
 public:
  static constexpr std::size_t kChunkSize = 4096;     // bytes read per receive event
  static constexpr int kSocketBufferSize = 16384;     // SO_SNDBUF and SO_RCVBUF

  // `manager` and `loop` outlive the socket; `userId` goes into the opening
  // packet of every connection.
  CKJSocket(IEventLoop& loop, CDataManager& manager, std::u16string userId);
  ~CKJSocket() override;
  CKJSocket(const CKJSocket&) = delete;
  CKJSocket& operator=(const CKJSocket&) = delete;

  // Not owned. Set it to null before the view goes: packets for a missing
  // view are freed.
  void SetHogaView(IHogaViewLink* view) { hogaView_ = view; }

  // Closes any open connection and starts one to host (dotted IPv4 or a
  // name) and port. 0 when the attempt started (the outcome follows on the
  // loop), -1 when no socket could be made or the address is not usable.
  int ConnectServer(std::u16string_view host, std::int32_t port);

  // The packet as UTF-8 plus one NUL byte, handed whole to the connection
  // (what the kernel does not take at once is sent on the write event).
  // Returns the byte count, or -1 at once when not connected; a socket error
  // clears the connected flag.
  int SendPacket(const Packet& packet);

  // Up from a successful connect until the first error or close.
  bool IsConnected() const { return connected_ != 0; }

 private:
  void OnConnect(int error) override;
  void OnReceive() override;
  void OnSend(int error) override;
  void OnClose(int error) override;
  // The worker's thread, with the budget's lock held: only hands the news on.
  void OnBelowLowWater() override;
  void Route(std::unique_ptr<Packet> packet);
  void ToHogaView(std::unique_ptr<Packet> packet);

  IEventLoop& loop_;
  CDataManager& manager_;
  const std::u16string userId_;
  std::uint8_t connected_ = 0;
  char chunk_[kChunkSize];
  CMyQueue queue_;
  std::vector<std::unique_ptr<Packet>> ready_;  // cut from one read, routed in order
  std::vector<std::unique_ptr<Packet>> toManager_;  // routed there from one read
  IHogaViewLink* hogaView_ = nullptr;
  // Tasks queued on the loop for this socket run only while it lives.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  const std::weak_ptr<int> weakAlive_{alive_};
  TcpSocket socket_;  // last: closed first, before the members its events use
};

}  // namespace yul
