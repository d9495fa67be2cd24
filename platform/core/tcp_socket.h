#pragma once
// A non-blocking TCP client whose events reach its owner on the event loop's
// thread, as the asynchronous sockets of the desktop do: connect, receive,
// send (the outgoing buffer has drained) and close.
//
// Sending never cuts a message: what the kernel does not take at once stays
// in an outgoing buffer that is flushed on the write event. Sends use
// MSG_NOSIGNAL, so a peer that has gone cannot kill the program.
//
// Every call is made on the loop's thread. After Close or destruction no
// event of this connection reaches anyone, even when the next socket gets
// the same descriptor number.
//
// A host name is resolved on a thread of its own, so a slow resolver never
// stops the loop; its answer comes back through the loop and is dropped when
// the socket was closed, reconnected or destroyed meanwhile.
//
// Every connection has TCP keepalive: an idle connection is probed, so a
// peer that has gone without a word (its machine restarted, the line cut)
// ends in OnClose instead of looking connected for ever.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/event_loop.h"

namespace yul {

class TcpSocket {
 public:
  class Events {
   public:
    virtual ~Events() = default;
    // The connection attempt ended: 0 connected, else the errno value.
    virtual void OnConnect(int error) = 0;
    // Bytes are waiting: call Receive (an unread rest raises the event again).
    virtual void OnReceive() = 0;
    // The outgoing buffer has been handed to the kernel in full.
    virtual void OnSend(int /*error*/) {}
    // The connection is gone: 0 closed by the peer, else the errno value.
    // The socket is closed already.
    virtual void OnClose(int error) = 0;
  };

  // At most this many bytes wait unsent; a Send beyond it is refused whole.
  static constexpr std::size_t kMaxPending = 16u << 20;

  struct KeepAlive {
    int idleSeconds = 10;     // quiet time before the first probe
    int intervalSeconds = 5;  // between unanswered probes
    int probes = 3;           // unanswered probes that end the connection
  };
  // The keepalive of every Connect from now on (tests shorten it).
  static void SetKeepAlive(const KeepAlive& keepAlive);
  static KeepAlive GetKeepAlive();

  // Resolves a host name to an IPv4 address (network byte order); false when
  // it does not resolve. Runs on the resolving thread.
  using Resolver = bool (*)(const std::string& host, std::uint32_t* address);
  // The system's resolver (getaddrinfo).
  static bool SystemResolve(const std::string& host, std::uint32_t* address);
  // Replaces the resolver of every Connect from now on (tests slow it down);
  // null restores the system's.
  static void SetResolver(Resolver resolver);

  TcpSocket(IEventLoop& loop, Events& events);
  ~TcpSocket();
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // SO_SNDBUF / SO_RCVBUF for the next Connect (0: the system's default).
  void SetBufferSizes(int sendBytes, int receiveBytes);

  // Closes any open connection, then starts a new one to host (dotted IPv4
  // or a name) and port. False when no socket could be made; otherwise the
  // outcome arrives in OnConnect (EHOSTUNREACH for a name that does not
  // resolve).
  bool Connect(const std::string& host, std::uint16_t port);

  // Queues all `size` bytes and sends what the kernel takes now. Returns
  // `size`, or -1 at once when not connected, on a socket error (the
  // connection then closes and OnClose follows) or when the outgoing buffer
  // would exceed kMaxPending (nothing of this message is queued).
  long Send(const void* data, std::size_t size);

  // Reads at most `size` bytes: the count read, or 0 when nothing is
  // waiting or the connection has ended (OnClose follows the event).
  long Receive(void* buffer, std::size_t size);

  void Close();

  // While paused, the socket is not watched for reading (nor for a hang-up):
  // what arrives stays in the kernel, whose window then fills and holds the
  // peer's sends back. Nothing is lost; reading resumes where it stopped.
  // Outgoing bytes still drain. A new connection starts unpaused.
  void PauseReading(bool paused);
  bool IsReadingPaused() const { return readPaused_; }

  bool IsConnected() const { return state_ == State::kConnected; }
  bool IsConnecting() const { return state_ == State::kConnecting; }
  std::size_t PendingBytes() const { return pending_.size() - pendingStart_; }

 private:
  enum class State { kClosed, kConnecting, kConnected };

  struct Resolution;

  void StartConnect(std::uint32_t address, std::uint16_t port);
  void OnResolved(bool ok, std::uint32_t address, std::uint16_t port);
  void OnReady(bool readable, bool writable, bool error);
  void FinishConnect();
  bool Flush();  // false: hard error (the socket is closed and OnClose queued)
  void FailLater(bool duringConnect, int error);
  void Shut();   // closes the descriptor and cancels every pending event
  // Watches for what the state needs: connecting, reading unless paused,
  // writing while bytes wait; not at all when it needs nothing.
  void UpdateWatch();

  IEventLoop& loop_;
  Events& events_;
  int fd_ = -1;
  IEventLoop::WatchId watch_ = 0;
  State state_ = State::kClosed;
  int sendBuf_ = 0;
  int recvBuf_ = 0;
  std::string pending_;       // unsent bytes from pendingStart_ on
  std::size_t pendingStart_ = 0;
  bool readPaused_ = false;
  bool eof_ = false;          // Receive saw the end; OnClose after the event
  int readError_ = 0;
  // Events queued for later hold a weak reference; Shut drops the strong one.
  std::shared_ptr<int> token_;
  // The name being resolved; Shut tells its thread that nobody waits.
  std::shared_ptr<Resolution> resolution_;
};

}  // namespace yul
