#include "platform/core/tcp_socket.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <netinet/tcp.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/headless_loop.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
constexpr auto kLimit = 10s;  // a hang guard only

// A listening socket on an ephemeral 127.0.0.1 port, accepting on demand.
class LocalServer {
 public:
  LocalServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~LocalServer() { ::close(fd_); }
  std::uint16_t port() const { return port_; }
  // A connection waits to be accepted.
  bool HasPending() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }
  int Accept() {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 10000) != 1) return -1;
    return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
  }

 private:
  int fd_;
  std::uint16_t port_ = 0;
};

// Records the events and reads what arrives, as an owner would.
class Recorder : public TcpSocket::Events {
 public:
  void OnConnect(int error) override {
    log.push_back("connect:" + std::to_string(error));
    connectError = error;
    if (onConnect) onConnect(error);
  }
  void OnReceive() override {
    char buf[4096];
    const long n = socket->Receive(buf, sizeof buf);
    if (n > 0) received.append(buf, static_cast<std::size_t>(n));
    ++receives;
  }
  void OnSend(int) override { ++sends; }
  void OnClose(int error) override {
    log.push_back("close:" + std::to_string(error));
    closed = true;
  }
  TcpSocket* socket = nullptr;
  std::vector<std::string> log;
  std::string received;
  int connectError = -1;
  int receives = 0;
  int sends = 0;
  bool closed = false;
  std::function<void(int)> onConnect;
};

std::string ReadAll(int fd, std::size_t want) {
  std::string got;
  char buf[65536];
  while (got.size() < want) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    got.append(buf, static_cast<std::size_t>(n));
  }
  return got;
}

TEST(TcpSocket, LargeSendsArriveWholeAndInOrderThroughTheOutgoingBuffer) {
  LocalServer server;
  HeadlessLoop loop;
  Recorder rec;
  TcpSocket sock(loop, rec);
  rec.socket = &sock;
  sock.SetBufferSizes(16384, 16384);

  std::string expected;
  for (int i = 0; i < 16; ++i) expected += std::string(65536, static_cast<char>('a' + i % 26));
  std::string got;
  std::thread reader([&] {
    const int fd = server.Accept();
    std::this_thread::sleep_for(50ms);  // let the client's kernel buffer fill first
    got = ReadAll(fd, expected.size());
    ::close(fd);
  });
  std::size_t maxPending = 0;
  bool allAccepted = true;
  rec.onConnect = [&](int error) {
    ASSERT_EQ(error, 0);
    for (std::size_t off = 0; off < expected.size(); off += 65536) {
      allAccepted &= sock.Send(expected.data() + off, 65536) == 65536;
      maxPending = std::max(maxPending, sock.PendingBytes());
    }
  };
  ASSERT_TRUE(sock.Connect("127.0.0.1", server.port()));
  EXPECT_TRUE(loop.RunUntil([&] { return rec.connectError == 0 && sock.PendingBytes() == 0; }, kLimit));
  sock.Close();  // what the kernel holds still goes out; the reader then ends
  reader.join();
  EXPECT_TRUE(allAccepted);
  EXPECT_GT(maxPending, 0u);  // the kernel did not take it all at once
  EXPECT_GE(rec.sends, 1);    // drained on a write event
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected);
}

TEST(TcpSocket, SendWhileNotConnectedFailsAtOnce) {
  LocalServer server;
  HeadlessLoop loop;
  Recorder rec;
  TcpSocket sock(loop, rec);
  rec.socket = &sock;
  EXPECT_EQ(sock.Send("x", 1), -1);  // never connected
  ASSERT_TRUE(sock.Connect("127.0.0.1", server.port()));
  EXPECT_EQ(sock.Send("x", 1), -1);  // still connecting
  ASSERT_TRUE(loop.RunUntil([&] { return rec.connectError == 0; }, kLimit));
  EXPECT_EQ(sock.Send("x", 1), 1);
  sock.Close();
  EXPECT_EQ(sock.Send("x", 1), -1);
}

TEST(TcpSocket, RefusedConnectionReportsTheError) {
  std::uint16_t port;
  {
    LocalServer gone;
    port = gone.port();
  }
  HeadlessLoop loop;
  Recorder rec;
  TcpSocket sock(loop, rec);
  rec.socket = &sock;
  ASSERT_TRUE(sock.Connect("127.0.0.1", port));
  ASSERT_TRUE(loop.RunUntil([&] { return rec.connectError != -1; }, kLimit));
  EXPECT_NE(rec.connectError, 0);
  EXPECT_FALSE(sock.IsConnected());
  EXPECT_EQ(sock.Send("x", 1), -1);
}

TEST(TcpSocket, PeerCloseDeliversTheDataThenTheClose) {
  LocalServer server;
  HeadlessLoop loop;
  Recorder rec;
  TcpSocket sock(loop, rec);
  rec.socket = &sock;
  std::thread peer([&] {
    const int fd = server.Accept();
    ::send(fd, "hello", 5, 0);
    ::close(fd);
  });
  ASSERT_TRUE(sock.Connect("127.0.0.1", server.port()));
  ASSERT_TRUE(loop.RunUntil([&] { return rec.closed; }, kLimit));
  peer.join();
  EXPECT_EQ(rec.received, "hello");
  EXPECT_EQ(rec.log, (std::vector<std::string>{"connect:0", "close:0"}));
  EXPECT_FALSE(sock.IsConnected());
  EXPECT_EQ(sock.Send("x", 1), -1);
}

// While reading is paused nothing is read: the kernel's buffers fill and
// the peer's sends block. Resumed, every byte arrives, and a close the peer
// made meanwhile comes only after them.
TEST(TcpSocket, PausedReadingHoldsThePeerBackAndLosesNothing) {
  LocalServer server;
  HeadlessLoop loop;
  Recorder rec;
  TcpSocket sock(loop, rec);
  rec.socket = &sock;
  sock.SetBufferSizes(16384, 16384);
  std::string expected;
  for (int i = 0; i < 1 << 20; ++i) expected.push_back(static_cast<char>('a' + i % 23));
  std::atomic<bool> blocked{false};
  std::thread peer([&] {
    const int fd = server.Accept();
    const int small = 16384;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
    std::size_t at = 0;
    while (at < expected.size()) {
      const ssize_t n = ::send(fd, expected.data() + at, expected.size() - at, blocked ? 0 : MSG_DONTWAIT);
      if (n > 0) {
        at += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EAGAIN) {
        blocked = true;  // from now on the sends wait
      } else {
        break;
      }
    }
    ::close(fd);
  });
  rec.onConnect = [&](int) { sock.PauseReading(true); };
  ASSERT_TRUE(sock.Connect("127.0.0.1", server.port()));
  ASSERT_TRUE(loop.RunUntil([&] { return blocked.load(); }, kLimit));
  for (int i = 0; i < 20; ++i) loop.RunOnce(1ms);
  EXPECT_TRUE(sock.IsReadingPaused());
  EXPECT_EQ(rec.receives, 0);
  sock.PauseReading(false);
  EXPECT_TRUE(loop.RunUntil([&] { return rec.closed; }, kLimit));
  peer.join();
  EXPECT_TRUE(rec.received == expected);
  EXPECT_EQ(rec.log, (std::vector<std::string>{"connect:0", "close:0"}));
}

TEST(TcpSocket, SendingToAResetPeerNeitherKillsNorHangs) {
  std::signal(SIGPIPE, SIG_DFL);  // as a program that never ignored it
  LocalServer server;
  HeadlessLoop loop;
  Recorder rec;
  TcpSocket sock(loop, rec);
  rec.socket = &sock;
  ASSERT_TRUE(sock.Connect("127.0.0.1", server.port()));
  const int fd = server.Accept();
  ASSERT_TRUE(loop.RunUntil([&] { return rec.connectError == 0; }, kLimit));
  linger hard{1, 0};  // close with a reset
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  ::close(fd);
  std::this_thread::sleep_for(10ms);
  const std::string chunk(65536, 'z');
  long last = 0;
  for (int i = 0; i < 100 && last != -1; ++i) {
    last = sock.Send(chunk.data(), chunk.size());
    loop.RunOnce(1ms);
  }
  EXPECT_EQ(last, -1);
  EXPECT_TRUE(loop.RunUntil([&] { return rec.closed; }, kLimit));
  EXPECT_FALSE(sock.IsConnected());
}

TEST(TcpSocket, EventsOfAReplacedSocketNeverReachItsSuccessor) {
  LocalServer server;
  HeadlessLoop loop;
  Recorder first, second;
  auto a = std::make_unique<TcpSocket>(loop, first);
  first.socket = a.get();
  ASSERT_TRUE(a->Connect("127.0.0.1", server.port()));
  const int conn1 = server.Accept();
  ASSERT_TRUE(loop.RunUntil([&] { return first.connectError == 0; }, kLimit));

  // Data and a close are ready for the first socket, but it is replaced
  // before the loop looks again; the successor likely gets the same number.
  ASSERT_EQ(::send(conn1, "AAAA", 4, 0), 4);
  ::close(conn1);
  a.reset();
  auto b = std::make_unique<TcpSocket>(loop, second);
  second.socket = b.get();
  ASSERT_TRUE(b->Connect("127.0.0.1", server.port()));
  const int conn2 = server.Accept();
  ASSERT_TRUE(loop.RunUntil([&] { return second.connectError == 0; }, kLimit));
  ASSERT_EQ(::send(conn2, "BBBB", 4, 0), 4);
  ASSERT_TRUE(loop.RunUntil([&] { return second.received.size() == 4; }, kLimit));
  loop.RunOnce(10ms);
  EXPECT_EQ(second.received, "BBBB");
  EXPECT_EQ(second.log, std::vector<std::string>{"connect:0"});
  EXPECT_EQ(first.log, std::vector<std::string>{"connect:0"});
  EXPECT_EQ(first.receives, 0);

  // A refused attempt closed before its outcome arrived reports nothing.
  std::uint16_t gonePort;
  {
    LocalServer gone;
    gonePort = gone.port();
  }
  Recorder third;
  TcpSocket c(loop, third);
  third.socket = &c;
  ASSERT_TRUE(c.Connect("127.0.0.1", gonePort));
  c.Close();
  loop.RunOnce(20ms);
  EXPECT_TRUE(third.log.empty());
  ::close(conn2);
}

// A resolver the test holds back: names ending in ".test" resolve to
// 127.0.0.1 once released, every other name fails. The calls are counted.
struct HeldResolver {
  static inline std::atomic<bool> released{false};
  static inline std::atomic<int> calls{0};
  static inline std::atomic<int> finished{0};
  static bool Resolve(const std::string& host, std::uint32_t* address) {
    ++calls;
    while (!released) std::this_thread::sleep_for(1ms);
    ++finished;
    if (host.size() < 5 || host.compare(host.size() - 5, 5, ".test") != 0) return false;
    *address = htonl(INADDR_LOOPBACK);
    return true;
  }
};

class NameResolution : public ::testing::Test {
 protected:
  void SetUp() override {
    HeldResolver::released = false;
    HeldResolver::calls = 0;
    HeldResolver::finished = 0;
    TcpSocket::SetResolver(&HeldResolver::Resolve);
  }
  void TearDown() override {
    HeldResolver::released = true;
    TcpSocket::SetResolver(nullptr);
  }
  // Every resolving thread has finished and its answer reached the loop.
  bool AnswersIn(HeadlessLoop& loop, int count) {
    HeldResolver::released = true;
    return loop.RunUntil([&] { return HeldResolver::finished == count; }, kLimit) &&
           (loop.RunOnce(20ms), true);
  }
};

TEST_F(NameResolution, TheLoopTurnsWhileANameResolves) {
  LocalServer server;
  HeadlessLoop loop;
  Recorder rec;
  TcpSocket sock(loop, rec);
  rec.socket = &sock;
  ASSERT_TRUE(sock.Connect("data.test", server.port()));
  EXPECT_TRUE(sock.IsConnecting());
  EXPECT_EQ(sock.Send("x", 1), -1);
  // The resolver is still held, yet the loop runs its posted work.
  bool ran = false;
  loop.RunOnLoop([&] { ran = true; });
  ASSERT_TRUE(loop.RunUntil([&] { return ran && HeldResolver::calls == 1; }, kLimit));
  EXPECT_TRUE(rec.log.empty());
  HeldResolver::released = true;
  ASSERT_TRUE(loop.RunUntil([&] { return rec.connectError == 0; }, kLimit));
  const int fd = server.Accept();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(sock.Send("ok", 2), 2);
  EXPECT_EQ(ReadAll(fd, 2), "ok");
  ::close(fd);
}

TEST_F(NameResolution, ANameThatDoesNotResolveFailsTheAttempt) {
  HeadlessLoop loop;
  Recorder rec;
  TcpSocket sock(loop, rec);
  rec.socket = &sock;
  ASSERT_TRUE(sock.Connect("nowhere.example", 1));
  HeldResolver::released = true;
  ASSERT_TRUE(loop.RunUntil([&] { return rec.connectError != -1; }, kLimit));
  EXPECT_EQ(rec.connectError, EHOSTUNREACH);
  EXPECT_FALSE(sock.IsConnected());
  EXPECT_FALSE(sock.IsConnecting());
}

TEST_F(NameResolution, AnAnswerForAReplacedConnectionIsDropped) {
  LocalServer first, second;
  HeadlessLoop loop;
  // Reconnected to a dotted address while the name resolves: only the
  // second attempt is reported, and nothing connects to the first server.
  Recorder rec;
  TcpSocket sock(loop, rec);
  rec.socket = &sock;
  ASSERT_TRUE(sock.Connect("first.test", first.port()));
  ASSERT_TRUE(sock.Connect("127.0.0.1", second.port()));
  ASSERT_TRUE(loop.RunUntil([&] { return rec.connectError == 0; }, kLimit));
  // Closed, and destroyed, while resolving: nothing is reported, nothing
  // touches the socket that has gone.
  Recorder closedRec, goneRec;
  TcpSocket closed(loop, closedRec);
  closedRec.socket = &closed;
  ASSERT_TRUE(closed.Connect("closed.test", first.port()));
  closed.Close();
  auto gone = std::make_unique<TcpSocket>(loop, goneRec);
  goneRec.socket = gone.get();
  ASSERT_TRUE(gone->Connect("gone.test", first.port()));
  gone.reset();
  ASSERT_TRUE(AnswersIn(loop, 3));
  EXPECT_EQ(rec.log, std::vector<std::string>{"connect:0"});
  EXPECT_TRUE(closedRec.log.empty());
  EXPECT_TRUE(goneRec.log.empty());
  const int fd = second.Accept();
  EXPECT_GE(fd, 0);
  ::close(fd);
  EXPECT_FALSE(first.HasPending()) << "a dropped answer connected";
  EXPECT_TRUE(sock.IsConnected());
}

TEST(TcpSocket, TheSystemResolverKnowsLocalhost) {
  std::uint32_t address = 0;
  ASSERT_TRUE(TcpSocket::SystemResolve("localhost", &address));
  EXPECT_EQ(address, htonl(INADDR_LOOPBACK));
}

// Keepalive ends a connection whose peer has gone without a word: the peer's
// end is dropped silently (TCP repair mode, as a restarted machine forgets
// it), so only a probe can find out.
TEST(TcpSocket, KeepaliveEndsAConnectionWhosePeerVanished) {
  const TcpSocket::KeepAlive saved = TcpSocket::GetKeepAlive();
  TcpSocket::SetKeepAlive({1, 1, 2});
  LocalServer server;
  HeadlessLoop loop;
  Recorder rec;
  TcpSocket sock(loop, rec);
  rec.socket = &sock;
  ASSERT_TRUE(sock.Connect("127.0.0.1", server.port()));
  TcpSocket::SetKeepAlive(saved);
  const int fd = server.Accept();
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(loop.RunUntil([&] { return rec.connectError == 0; }, kLimit));
  int on = 1;
  if (::setsockopt(fd, IPPROTO_TCP, TCP_REPAIR, &on, sizeof on) != 0) {
    ::close(fd);
    GTEST_SKIP() << "dropping a connection silently needs CAP_NET_ADMIN";
  }
  ::close(fd);
  ASSERT_TRUE(loop.RunUntil([&] { return rec.closed; }, kLimit)) << "the dead connection was never noticed";
  EXPECT_EQ(rec.log, (std::vector<std::string>{"connect:0", "close:" + std::to_string(ECONNRESET)}));
  EXPECT_TRUE(rec.received.empty());
}

}  // namespace
}  // namespace yul
