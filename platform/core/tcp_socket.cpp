/*
 * Runs the non-blocking client: Connect makes the descriptor and sets its buffers and keepalive,
 * then either connects to a dotted address at once or resolves the name on a detached thread whose
 * answer comes back through RunOnLoop. The loop's descriptor watch calls OnReady, which finishes
 * the connection, flushes the outgoing buffer and hands reads to the owner's OnReceive. An end or
 * error that Receive notes becomes OnClose once OnReceive returns. token_ guards every deferred
 * callback by a weak reference that Shut expires, and UpdateWatch keeps the watched events in step
 * with the state, the pause and the waiting bytes.
 */
#include "platform/core/tcp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace yul {

namespace {
bool WouldBlock(int e) { return e == EAGAIN || e == EWOULDBLOCK; }

// Process-wide settings, copied into each new descriptor by Connect; a change leaves open
// connections as they are.
std::atomic<int> g_keepIdle{TcpSocket::KeepAlive{}.idleSeconds};
std::atomic<int> g_keepInterval{TcpSocket::KeepAlive{}.intervalSeconds};
std::atomic<int> g_keepProbes{TcpSocket::KeepAlive{}.probes};
// Null means SystemResolve is used.
std::atomic<TcpSocket::Resolver> g_resolver{nullptr};

void SetIntOption(int fd, int level, int name, int value) {
  ::setsockopt(fd, level, name, &value, sizeof value);
}
}  // namespace

// Shared by the socket and its resolving thread: the thread hands its answer
// to the loop only while `loop` is set, and Shut clears it under the mutex,
// so nothing reaches a socket or a loop that has gone.
struct TcpSocket::Resolution {
  std::mutex mutex;
  // Null once Shut has run: the resolving thread then posts nothing.
  IEventLoop* loop = nullptr;
};

void TcpSocket::SetKeepAlive(const KeepAlive& k) {
  g_keepIdle = k.idleSeconds;
  g_keepInterval = k.intervalSeconds;
  g_keepProbes = k.probes;
}

TcpSocket::KeepAlive TcpSocket::GetKeepAlive() { return {g_keepIdle.load(), g_keepInterval.load(), g_keepProbes.load()}; }

// Only the first IPv4 entry is used; a failed lookup or an empty list gives false and leaves
// *address untouched.
bool TcpSocket::SystemResolve(const std::string& host, std::uint32_t* address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || list == nullptr) return false;
  *address = reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(list);
  return true;
}

void TcpSocket::SetResolver(Resolver resolver) { g_resolver = resolver; }

TcpSocket::TcpSocket(IEventLoop& loop, Events& events) : loop_(loop), events_(events) {}

TcpSocket::~TcpSocket() { Shut(); }

void TcpSocket::SetBufferSizes(int sendBytes, int receiveBytes) {
  sendBuf_ = sendBytes;
  recvBuf_ = receiveBytes;
}

bool TcpSocket::Connect(const std::string& host, std::uint16_t port) {
  // Shut first, so the previous connection's queued events and any pending resolver answer are
  // dropped.
  Shut();
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return false;
  if (sendBuf_ > 0) SetIntOption(fd_, SOL_SOCKET, SO_SNDBUF, sendBuf_);
  if (recvBuf_ > 0) SetIntOption(fd_, SOL_SOCKET, SO_RCVBUF, recvBuf_);
  const KeepAlive keep = GetKeepAlive();
  SetIntOption(fd_, SOL_SOCKET, SO_KEEPALIVE, 1);
  SetIntOption(fd_, IPPROTO_TCP, TCP_KEEPIDLE, keep.idleSeconds);
  SetIntOption(fd_, IPPROTO_TCP, TCP_KEEPINTVL, keep.intervalSeconds);
  SetIntOption(fd_, IPPROTO_TCP, TCP_KEEPCNT, keep.probes);
  // A fresh token: callbacks queued from here on watch this attempt only.
  token_ = std::make_shared<int>(0);
  state_ = State::kConnecting;

  in_addr dotted{};
  // A dotted address needs no lookup.
  if (::inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
    StartConnect(dotted.s_addr, port);
    return true;
  }
  // A name: resolved on a thread of its own, answered through the loop.
  resolution_ = std::make_shared<Resolution>();
  resolution_->loop = &loop_;
  const Resolver resolve = g_resolver.load() != nullptr ? g_resolver.load() : &TcpSocket::SystemResolve;
  try {
    // The thread holds its own reference to the Resolution, so the mutex outlives the socket, and
    // only a weak one to the token, so it never keeps the connection alive.
    std::thread([resolution = resolution_, alive = std::weak_ptr<int>(token_), this, host, port, resolve] {
      std::uint32_t address = 0;
      const bool ok = resolve(host, &address);
      // Posting under the lock means Shut cannot clear `loop` between the check and the post.
      std::lock_guard lock(resolution->mutex);
      if (resolution->loop == nullptr) return;  // nobody waits any more
      resolution->loop->RunOnLoop([alive, this, ok, address, port] {
        if (alive.expired()) return;  // closed, reconnected or destroyed meanwhile
        OnResolved(ok, address, port);
      });
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: an attempt that failed, reported like the others.
    Shut();
    // Shut drops the token, so FailLater makes a new one for this report; the caller still gets
    // true and hears EAGAIN through OnConnect.
    FailLater(true, EAGAIN);
  }
  return true;
}

void TcpSocket::OnResolved(bool ok, std::uint32_t address, std::uint16_t port) {
  // The thread has answered; Shut has nothing left to cancel.
  resolution_.reset();
  if (!ok) {
    Shut();
    events_.OnConnect(EHOSTUNREACH);
    return;
  }
  StartConnect(address, port);
}

void TcpSocket::StartConnect(std::uint32_t address, std::uint16_t port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = address;
  int r;
  do {
    r = ::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  } while (r < 0 && errno == EINTR);
  // A connection made at once still waits for the write event, so OnConnect never runs inside
  // Connect.
  if (r == 0 || errno == EINPROGRESS) {
    // Even a connection made at once is reported from the loop, after
    // Connect has returned, like every other outcome.
    state_ = State::kConnecting;
    UpdateWatch();
    return;
  }
  const int error = errno;
  // A refusal reported by connect itself reaches OnConnect later through the loop.
  Shut();
  FailLater(true, error);
}

void TcpSocket::OnReady(bool readable, bool writable, bool error) {
  // Taken before any callback: the owner may Close or destroy the socket inside one, and only this
  // local copy shows that.
  const std::weak_ptr<int> alive = token_;
  if (state_ == State::kConnecting) {
    // While connecting, readability alone means nothing; writability or an error ends the attempt.
    if (writable || error) FinishConnect();
    return;
  }
  if (state_ != State::kConnected) return;

  if (writable && PendingBytes() > 0) {
    if (!Flush()) return;
    if (PendingBytes() == 0) {
      UpdateWatch();
      // OnSend comes only when the buffer has drained in full, not after partial writes.
      events_.OnSend(0);
      if (alive.expired()) return;  // closed or destroyed by the owner
    }
  }
  // While reading is paused a hang-up or error waits too: the bytes that
  // came before it are read first, once reading resumes.
  if (readPaused_) return;
  if (readable) {
    // Cleared before OnReceive, so only what Receive records in this turn decides whether the
    // connection ends.
    eof_ = false;
    readError_ = 0;
    events_.OnReceive();
    if (alive.expired()) return;
    if (eof_ || readError_ != 0) {
      const int e = readError_;
      Shut();
      // A clean end gives OnClose(0); a read error gives its errno.
      events_.OnClose(e);
      return;
    }
  } else if (error) {
    int e = 0;
    socklen_t len = sizeof e;
    ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &e, &len);
    Shut();
    // An error event that reports no error is taken as ECONNRESET.
    events_.OnClose(e != 0 ? e : ECONNRESET);
  }
}

void TcpSocket::FinishConnect() {
  int e = 0;
  socklen_t len = sizeof e;
  // When getsockopt itself fails its errno stands in for the result.
  if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &e, &len) != 0) e = errno;
  if (e != 0) {
    Shut();
    events_.OnConnect(e);
    return;
  }
  state_ = State::kConnected;
  UpdateWatch();
  events_.OnConnect(0);
}

long TcpSocket::Send(const void* data, std::size_t size) {
  if (state_ != State::kConnected) return -1;
  if (size == 0) return 0;
  // Compared as a subtraction so nothing can overflow: with 10 MiB waiting, 7 MiB is refused since
  // 16 − 7 = 9 < 10.
  if (size > kMaxPending || PendingBytes() > kMaxPending - size) return -1;
  const char* p = static_cast<const char*>(data);
  std::size_t left = size;
  // A direct send only when nothing waits, so queued bytes keep their place ahead of new ones.
  if (PendingBytes() == 0) {
    while (left > 0) {
      const ssize_t r = ::send(fd_, p, left, MSG_NOSIGNAL);
      if (r > 0) {
        p += r;
        left -= static_cast<std::size_t>(r);
        continue;
      }
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 && WouldBlock(errno)) break;
      // send returning 0 on a non-empty buffer is treated as a broken pipe.
      const int e = r < 0 ? errno : EPIPE;
      Shut();
      // The -1 is returned now; OnClose arrives later from the loop.
      FailLater(false, e);
      return -1;
    }
  }
  if (left > 0) {
    // The already sent prefix is dropped before appending, so the buffer does not keep growing.
    if (pendingStart_ > 0) {
      pending_.erase(0, pendingStart_);
      pendingStart_ = 0;
    }
    pending_.append(p, left);
    UpdateWatch();
  }
  // The whole size counts as accepted even when part of it only sits in the buffer.
  return static_cast<long>(size);
}

bool TcpSocket::Flush() {
  while (PendingBytes() > 0) {
    const ssize_t r = ::send(fd_, pending_.data() + pendingStart_, PendingBytes(), MSG_NOSIGNAL);
    if (r > 0) {
      pendingStart_ += static_cast<std::size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    // The kernel is full: the rest waits for the next write event.
    if (r < 0 && WouldBlock(errno)) return true;
    const int e = r < 0 ? errno : EPIPE;
    Shut();
    // Here OnClose is called directly, since Flush runs from OnReady on the loop.
    events_.OnClose(e);
    return false;
  }
  pending_.clear();
  pendingStart_ = 0;
  return true;
}

long TcpSocket::Receive(void* buffer, std::size_t size) {
  if (state_ != State::kConnected || size == 0) return 0;
  ssize_t r;
  do {
    r = ::recv(fd_, buffer, size, 0);
  } while (r < 0 && errno == EINTR);
  if (r > 0) return static_cast<long>(r);
  if (r == 0) {
    // The peer ended: OnReady closes after OnReceive returns.
    eof_ = true;
  } else if (!WouldBlock(errno)) {
    // Would-block sets neither flag: simply nothing to read.
    readError_ = errno;
  }
  return 0;
}

// Close raises no event of its own.
void TcpSocket::Close() { Shut(); }

void TcpSocket::PauseReading(bool paused) {
  if (readPaused_ == paused) return;
  readPaused_ = paused;
  UpdateWatch();
}

void TcpSocket::FailLater(bool duringConnect, int error) {
  // Earlier queued callbacks expire; this report keeps its own reference.
  token_ = std::make_shared<int>(0);
  std::weak_ptr<int> alive = token_;
  loop_.RunOnLoop([this, alive, duringConnect, error] {
    if (alive.expired()) return;  // closed, reconnected or destroyed meanwhile
    token_.reset();
    if (duringConnect) {
      events_.OnConnect(error);
    } else {
      events_.OnClose(error);
    }
  });
}

void TcpSocket::Shut() {
  if (resolution_) {
    std::lock_guard lock(resolution_->mutex);
    // Under the mutex, so the resolving thread sees null before it posts.
    resolution_->loop = nullptr;
  }
  resolution_.reset();
  // Unwatched before close, so no watch outlives the descriptor number, which the next socket may
  // get.
  if (watch_ != 0) {
    loop_.UnwatchFd(watch_);
    watch_ = 0;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  state_ = State::kClosed;
  readPaused_ = false;
  pending_.clear();
  pendingStart_ = 0;
  eof_ = false;
  readError_ = 0;
  // Expires every weak reference held by queued callbacks.
  token_.reset();
}

void TcpSocket::UpdateWatch() {
  if (fd_ < 0 || state_ == State::kClosed) return;
  // While connecting, writability signals the end of the attempt.
  int events = static_cast<int>(FdEvents::kWrite);
  if (state_ == State::kConnected) {
    events = (readPaused_ ? 0 : static_cast<int>(FdEvents::kRead)) |
             (PendingBytes() > 0 ? static_cast<int>(FdEvents::kWrite) : 0);
  }
  if (events == 0) {
    // Not even a hang-up is watched: it would end the connection with bytes
    // still unread in the kernel.
    if (watch_ != 0) loop_.UnwatchFd(watch_);
    watch_ = 0;
    return;
  }
  if (watch_ == 0) {
    // The callback holds `this`; Shut removes the watch before the socket can go.
    watch_ = loop_.WatchFd(fd_, static_cast<FdEvents>(events),
                           [this](bool readable, bool writable, bool error) { OnReady(readable, writable, error); });
  } else {
    loop_.ModifyFd(watch_, static_cast<FdEvents>(events));
  }
}

}  // namespace yul
