// The test peer's recorded chunks over the session, as playback asks for
// them: a seek's IX 0 from the target's minute, follow-ups (IX 1) from the
// last record's time up to 15:30:00, each answer carrying its IX back and
// read by the player's own chunk reader; and an answer held back until the
// control page releases it, so that tests can stage late replies.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/core/text.h"
#include "replay/core/player_playback.h"
#include "replay/core/replay_chunk.h"
#include "replay_core/replay_fixture.h"
#include "session/protocol.h"
#include "session/wire_test_support.h"

namespace yul {
namespace {

using Clock = std::chrono::steady_clock;

class PeerSession {
 public:
  explicit PeerSession(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~PeerSession() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  void Send(const Packet& p) { test::SendAll(fd_, test::Wire(p.GetText())); }
  void Send(const std::string& text) { test::SendAll(fd_, text + std::string(1, '\0')); }
  // The next packet (empty after 10 s of silence).
  Packet Read() {
    std::size_t end;
    while ((end = buffer_.find('\0')) == std::string::npos) {
      pollfd p{fd_, POLLIN, 0};
      char block[65536];
      const ssize_t n = ::poll(&p, 1, 10000) == 1 ? ::recv(fd_, block, sizeof block, 0) : 0;
      if (n <= 0) return Packet(0);
      buffer_.append(block, static_cast<std::size_t>(n));
    }
    Packet packet(Utf8ToUtf16(std::string_view(buffer_).substr(0, end)));
    buffer_.erase(0, end + 1);
    return packet;
  }

 private:
  int fd_ = -1;
  std::string buffer_;
};

TEST(ReplayChunksPeer, SeeksFollowUpsAndAHeldReply) {
  test::PeerProcess peer({"--stocks", "20", "--seed", "5", "--date", "20240105"});
  ASSERT_TRUE(peer.ok());
  PeerSession s(peer.dataPort());
  ASSERT_TRUE(s.ok());
  s.Send("<PKT><GBN>1</GBN><ID>tester</ID><VER>2</VER></PKT>");
  for (int i = 0; i < 3; ++i) s.Read();  // login, master, business dates
  // A stock of the peer's market, from a scan.
  s.Send("<PKT><GBN>3014</GBN><IDX>3004</IDX><MARKET>0</MARKET></PKT>");
  const std::u16string code(s.Read().ViewValue(tag::SHCODE));
  ASSERT_FALSE(code.empty());
  for (Packet p = s.Read(); p.Gbn() != 3014;) p = s.Read();

  const test::IdentityDecoder decoder;
  // A seek to 09:30:45 asks from 09:30:00.
  s.Send(PlayerPlayback::MakeChunkRequest(code, u"1", u"20240104", 93000, 0));
  Packet reply = s.Read();
  EXPECT_EQ(reply.ViewValue(tag::TYPE), u"HOGA");
  ReplayChunk chunk = ReadReplayChunk(reply, decoder);
  EXPECT_EQ(chunk.ix, 0);
  ASSERT_GT(chunk.records.size(), 500u);
  EXPECT_EQ(chunk.records.front().time, 93000);
  ASSERT_FALSE(chunk.ticks.empty());
  EXPECT_GE(chunk.ticks.front().time, 93000);
  EXPECT_LE(chunk.ticks.back().time, chunk.records.back().time);
  int dense = 0;
  const auto countDense = [&] {
    for (std::size_t i = 1; i < chunk.records.size(); ++i) dense += chunk.records[i].time == chunk.records[i - 1].time;
  };
  countDense();

  // Follow-ups from each last record's time, to 15:30:00; the dense stretch
  // has several records a second, and none is lost between chunks.
  int follows = 0;
  std::int32_t last = chunk.records.back().time;
  while (last < 153000 && follows < 30) {
    s.Send(PlayerPlayback::MakeChunkRequest(code, u"1", u"20240104", last, 1));
    chunk = ReadReplayChunk(s.Read(), decoder);
    ++follows;
    EXPECT_EQ(chunk.ix, 1);
    ASSERT_FALSE(chunk.records.empty());
    EXPECT_GT(chunk.records.front().time, last);
    EXPECT_LE(chunk.records.size(), 600u);
    countDense();
    last = chunk.records.back().time;
  }
  EXPECT_EQ(last, 153000);
  EXPECT_EQ(dense, 360);  // 10:00:00 to 10:01:59, four records a second

  // Held: nothing comes until the control page lets it go.
  ASSERT_EQ(peer.Get("/_data/chunks/hold"), "holding");
  s.Send(PlayerPlayback::MakeChunkRequest(code, u"1", u"20240104", 100000, 1));
  const auto asked = Clock::now();
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    peer.Get("/_data/chunks/release");
  });
  chunk = ReadReplayChunk(s.Read(), decoder);
  release.join();
  EXPECT_GE(Clock::now() - asked, std::chrono::milliseconds(450));
  EXPECT_EQ(chunk.ix, 1);
  const std::string log = peer.Get("/_data/chunks/log");
  EXPECT_NE(log.rfind("\"held\": true"), std::string::npos);
}

}  // namespace
}  // namespace yul
