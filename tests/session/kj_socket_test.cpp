/*
 * Drives a CKJSocket against a local listener through a headless event loop, checking both what it
 * sends and where each received packet goes. The fixture gives the data manager a tallying
 * dispatcher, starts its worker and binds the socket to a recording book view. The tests write raw
 * bytes from the server's end, then run the loop until the tally, the view or a registered replay
 * window holds what they expect. Connect also reads away the packet the socket sends on
 * connecting, so it comes before any packet is pushed.
 */
#include "session/kj_socket.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/headless_loop.h"
#include "session/data_manager.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "session/wire_test_support.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
constexpr auto kLimit = 10s;  // a hang guard only

class KJSocketTest : public ::testing::Test {
 protected:
  // dm_ is built from dir_.path(), which works only because dir_ is declared before dm_ and so is
  // constructed first.
  KJSocketTest() : dm_(dir_.path()) {
    auto tally = std::make_unique<test::TallyDispatcher>(nullptr, true);
    // The raw pointer is taken before ownership moves into the manager, so the tests can read the
    // tallied texts; it stays valid as long as dm_ does.
    tally_ = tally.get();
    dm_.SetDispatcher(std::move(tally));
    dm_.StartWorker();
    sock_ = std::make_unique<CKJSocket>(loop_, dm_, u"tester");
    sock_->SetHogaView(&view_);
  }
  ~KJSocketTest() override {
    // The socket holds references to loop_ and dm_ and is destroyed while the manager's worker
    // still runs; only after that is the worker stopped.
    sock_.reset();
    dm_.StopWorker();
  }

  // Connects the socket to the listener; returns the server's end, with the
  // opening packet already read into opening_.
  int Connect() {
    EXPECT_EQ(sock_->ConnectServer(u"127.0.0.1", server_.port()), 0);
    const int fd = server_.Accept();
    EXPECT_GE(fd, 0);
    // The loop has to run for the socket to see its connection complete. These are EXPECTs rather
    // than ASSERTs, so a failure still hands fd back to the caller.
    EXPECT_TRUE(loop_.RunUntil([&] { return sock_->IsConnected(); }, kLimit));
    opening_ = test::ReadUntilNul(fd);
    return fd;
  }

  bool WaitForManager(std::size_t n) {
    // This returns false if kLimit passes first. It uses >= rather than ==, so a surplus packet
    // shows up in the caller's exact comparison instead of as a timeout.
    return loop_.RunUntil([&] { return tally_->Texts().size() >= n; }, kLimit);
  }

  test::ScratchFolder dir_;
  CDataManager dm_;
  test::TallyDispatcher* tally_;
  HeadlessLoop loop_;
  test::RecordingHogaView view_;
  test::Listener server_;
  std::unique_ptr<CKJSocket> sock_;
  std::string opening_;
};

TEST_F(KJSocketTest, OpensWithTheLoginPacketAndSendsWholeUtf8) {
  const Packet request = [] {
    Packet p(gbn::kStockSnapshot);
    p.AddValue(tag::SHCODE, u"005930");
    p.AddValue(tag::HNAME, u"삼성전자");
    return p;
  }();
  EXPECT_EQ(sock_->SendPacket(request), -1);  // not connected: at once
  const int fd = Connect();
  // The s suffix keeps the trailing NUL inside the string, so the check also proves the packet
  // ends with one.
  EXPECT_EQ(opening_, "<PKT><GBN>1</GBN><ID>tester</ID><VER>2</VER></PKT>\0"s);

  const std::string expected = test::Wire(request.GetText());
  // Worked count: the text holds four Korean letters, each one UTF-16 unit but three UTF-8 bytes.
  // The wire form is therefore the unit count minus 4, plus 12, plus 1 for the closing NUL.
  EXPECT_EQ(expected.size(), request.GetText().size() - 4 + 4 * 3 + 1);  // three bytes per Korean letter
  EXPECT_EQ(sock_->SendPacket(request), static_cast<int>(expected.size()));
  EXPECT_EQ(test::ReadUntilNul(fd), expected);

  ::close(fd);
  // The server's close is only noticed once the loop runs; after that, sending fails again with
  // -1.
  EXPECT_TRUE(loop_.RunUntil([&] { return !sock_->IsConnected(); }, kLimit));
  EXPECT_EQ(sock_->SendPacket(request), -1);
}

TEST_F(KJSocketTest, EveryRouteOfTheTable) {
  test::MessageRecorder replay;
  const WindowHandle replayHandle = loop_.Register(&replay);
  view_.SetReplay(replayHandle);
  view_.SetCode(u"005930");
  const int fd = Connect();

  const std::vector<std::u16string> toView = {
      u"<PKT><GBN>3003</GBN><SHCODE>005930</SHCODE></PKT>",
      u"<PKT><GBN>3011</GBN><CHART_ID>1</CHART_ID></PKT>",
      u"<PKT><GBN>3013</GBN><SHCODE>005930</SHCODE><DATA>메모</DATA></PKT>",
      u"<PKT><GBN>3015</GBN><DATA>x</DATA></PKT>",
      u"<PKT><GBN>2002</GBN><RES>HOGA</RES><STKCD>005930</STKCD></PKT>",
      u"<PKT><GBN>2002</GBN><RES>jho</RES><STKCD>000660</STKCD></PKT>",
      u"<PKT><GBN>2002</GBN><RES>Uho</RES></PKT>",
      u"<PKT><GBN>2002</GBN><RES>yk</RES></PKT>",
  };
  // The push for the stock the view shows is expected at the manager, and a copy of it also
  // reaches the view.
  const std::u16string ownPush = u"<PKT><GBN>2002</GBN><RES>CPRC</RES><STKCD>005930</STKCD><DATA>1.5%</DATA></PKT>";
  const std::vector<std::u16string> toManager = {
      u"<PKT><GBN>2002</GBN><RES>JIF</RES><STKCD>005930</STKCD><DATA>1|21</DATA></PKT>",
      u"<PKT><GBN>2002</GBN><RES>jif</RES><DATA>1|21</DATA></PKT>",
      ownPush,
      u"<PKT><GBN>2002</GBN><RES>cprc</RES><STKCD>000660</STKCD></PKT>",
      u"<PKT><GBN>2002</GBN><RES>JISU</RES><UPCODE>001</UPCODE></PKT>",
      u"<PKT><GBN>1</GBN><RTN>OK</RTN></PKT>",
      u"<PKT><GBN>3007</GBN><SHCODE>005930</SHCODE></PKT>",
      u"<PKT><GBN>3014</GBN><END>1</END></PKT>",
      u"<PKT><GBN>999</GBN></PKT>",
      u"<PKT><GBN>4242</GBN></PKT>",
  };
  const std::vector<std::u16string> toReplay = {
      u"<PKT><GBN>3001</GBN><TYPE>TOT</TYPE></PKT>",
      u"<PKT><GBN>3018</GBN><SHCODE>005930</SHCODE></PKT>",
  };
  std::string stream;
  for (const auto* list : {&toView, &toManager, &toReplay}) {
    for (const auto& t : *list) stream += test::Wire(t);
  }
  // Sent in pieces that cut packets apart.
  for (std::size_t at = 0; at < stream.size(); at += 37) test::SendAll(fd, stream.substr(at, 37));

  ASSERT_TRUE(WaitForManager(toManager.size()));
  ASSERT_TRUE(loop_.RunUntil([&] { return replay.got.size() == toReplay.size(); }, kLimit));
  loop_.RunOnce(10ms);

  std::vector<std::u16string> wantView = toView;
  // The view's copy is rebuilt from text, so its % comes back as the fullwidth ％, unlike the
  // manager's copy.
  wantView.push_back(u"<PKT><GBN>2002</GBN><RES>CPRC</RES><STKCD>005930</STKCD><DATA>1.5％</DATA></PKT>");
  EXPECT_EQ(view_.Texts(), wantView);  // the own stock's push as a text-constructed copy
  EXPECT_EQ(tally_->Texts(), toManager);
  ASSERT_EQ(replay.got.size(), 2u);
  for (std::size_t i = 0; i < toReplay.size(); ++i) {
    EXPECT_EQ(replay.got[i].code, UM_PACKET_EVENT);
    EXPECT_EQ(replay.got[i].wParam, i == 0 ? 3001u : 3018u);
    ASSERT_NE(replay.got[i].packet, nullptr);
    EXPECT_EQ(replay.got[i].packet->GetText(), toReplay[i]);
  }
  // The replay window's packets stay charged to the receive budget until it
  // has handled them.
  std::size_t held = 0;
  // Each held packet is charged kMessageBytes plus its own BytesOf size, so with two packets held
  // the budget must equal the sum of both.
  for (const auto& g : replay.got) held += ReceiveBudget::kMessageBytes + ReceiveBudget::BytesOf(*g.packet);
  EXPECT_EQ(dm_.Budget().Bytes(), held);
  replay.Clear();
  EXPECT_EQ(dm_.Budget().Bytes(), 0u);

  // The replay window has closed: a late reply is freed, whether the view
  // still names the old handle or none.
  loop_.Unregister(replayHandle);
  test::SendAll(fd, test::Wire(toReplay[0]));
  view_.SetReplay(kNoWindow);
  // The trailing 3014 packet reaches the manager after both replies on the same stream, so once it
  // is waited for, the replies have been handled too.
  test::SendAll(fd, test::Wire(toReplay[1]) + test::Wire(u"<PKT><GBN>3014</GBN></PKT>"));
  ASSERT_TRUE(WaitForManager(toManager.size() + 1));
  EXPECT_TRUE(replay.got.empty());
  EXPECT_EQ(dm_.Budget().Bytes(), 0u) << "a refused post keeps no charge";
  ::close(fd);
}

TEST_F(KJSocketTest, NoCopyForTheBookWhileItShowsNoStock) {
  const int fd = Connect();
  test::SendAll(fd, test::Wire(u"<PKT><GBN>2002</GBN><RES>JISU</RES><UPCODE>001</UPCODE></PKT>"));
  ASSERT_TRUE(WaitForManager(1));
  // No SetCode was made, so the view shows no stock and a push that goes to the manager gives the
  // view no copy.
  EXPECT_EQ(view_.Count(), 0u);
  ::close(fd);
}

TEST_F(KJSocketTest, ADroppedConnectionLeavesNothingForTheNextOne) {
  int fd = Connect();
  // Half a packet, then the server goes.
  test::SendAll(fd, "<PKT><GBN>3007</GBN><SHCODE>00");
  ::close(fd);
  ASSERT_TRUE(loop_.RunUntil([&] { return !sock_->IsConnected(); }, kLimit));

  // A packet waits unread for the old socket when the frame replaces it.
  sock_ = std::make_unique<CKJSocket>(loop_, dm_, u"tester");
  sock_->SetHogaView(&view_);
  fd = Connect();
  EXPECT_EQ(opening_, "<PKT><GBN>1</GBN><ID>tester</ID><VER>2</VER></PKT>\0"s);
  test::SendAll(fd, test::Wire(u"<PKT><GBN>2002</GBN><RES>CPRC</RES><STKCD>000660</STKCD></PKT>"));
  sock_ = std::make_unique<CKJSocket>(loop_, dm_, u"tester");
  sock_->SetHogaView(&view_);
  const int fd2 = Connect();
  test::SendAll(fd2, test::Wire(u"<PKT><GBN>3014</GBN><END>1</END></PKT>"));
  ASSERT_TRUE(WaitForManager(1));
  loop_.RunOnce(20ms);
  // Only the 3014 text arrives: neither the half packet from the dropped connection nor the unread
  // push to the replaced socket reaches the manager.
  EXPECT_EQ(tally_->Texts(), std::vector<std::u16string>{u"<PKT><GBN>3014</GBN><END>1</END></PKT>"});
  ::close(fd);
  ::close(fd2);
}

// The chart pane tells connections apart by their numbers: a socket made
// anew at the same address as the old one still brings a new number.
TEST_F(KJSocketTest, EveryConnectGetsANumberOfItsOwn) {
  EXPECT_EQ(sock_->ConnectionNumber(), 0u);
  int fd = Connect();
  const std::uint64_t first = sock_->ConnectionNumber();
  EXPECT_NE(first, 0u);
  ::close(fd);
  ASSERT_TRUE(loop_.RunUntil([&] { return !sock_->IsConnected(); }, kLimit));
  // A dropped connection keeps its number; only a new connect changes it.
  EXPECT_EQ(sock_->ConnectionNumber(), first);
  fd = Connect();
  const std::uint64_t second = sock_->ConnectionNumber();
  EXPECT_GT(second, first);
  ::close(fd);
  sock_ = std::make_unique<CKJSocket>(loop_, dm_, u"tester");
  fd = Connect();
  // The number is greater again with a fresh socket, so the count does not start over for each
  // object.
  EXPECT_GT(sock_->ConnectionNumber(), second);
  ::close(fd);
}

TEST_F(KJSocketTest, ConnectRejectsUnusableAddresses) {
  // Port 0 and port 70000 fall outside the 1..65535 range, and an empty host names nothing; each
  // fails with -1 and leaves the socket unconnected.
  EXPECT_EQ(sock_->ConnectServer(u"127.0.0.1", 0), -1);
  EXPECT_EQ(sock_->ConnectServer(u"127.0.0.1", 70000), -1);
  EXPECT_EQ(sock_->ConnectServer(u"", 80), -1);
  EXPECT_FALSE(sock_->IsConnected());
}

}  // namespace
}  // namespace yul
