#include "session/packet_recycler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/headless_loop.h"
#include "platform/core/text_number.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/wire_test_support.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

const std::string kPush = "<PKT><GBN>2002</GBN><RES>CPRC</RES><STKCD>005930</STKCD><DATA>093001|2|500</DATA></PKT>\0"s;

std::unique_ptr<Packet> Spent(std::size_t chars) { return std::make_unique<Packet>(std::u16string(chars, u'x')); }

TEST(PacketRecycler, ReturnedPacketsAreRefilledByTheMaker) {
  PacketRecycler recycler;
  PacketRecycler::Returner returner(recycler);
  auto first = recycler.Make(kPush.data(), kPush.size());
  EXPECT_EQ(first->GetText(), Packet(kPush.data(), kPush.size()).GetText());
  const Packet* address = first.get();
  returner.Return(std::move(first));
  EXPECT_EQ(recycler.Kept(), 0u) << "a batch is handed over only when full";
  returner.Flush();
  EXPECT_EQ(recycler.Kept(), 1u);
  const std::u16string text = u"<PKT><GBN>2002</GBN><R>5%</R></PKT>";
  auto copy = recycler.MakeCopy(text);
  EXPECT_EQ(copy.get(), address) << "the returned packet itself";
  EXPECT_EQ(copy->GetText(), Packet(text).GetText());
  EXPECT_EQ(recycler.Kept(), 0u);
}

TEST(PacketRecycler, AFullBatchGoesOverAtOnceAndOversizedTextsAreNotKept) {
  PacketRecycler recycler;
  PacketRecycler::Returner returner(recycler);
  returner.Return(Spent(PacketRecycler::kMaxKeptChars * 4));
  for (std::size_t i = 1; i < PacketRecycler::kBatch; ++i) returner.Return(Spent(100));
  EXPECT_EQ(recycler.Kept(), 0u);
  returner.Return(Spent(100));
  EXPECT_EQ(recycler.Kept(), PacketRecycler::kBatch) << "the oversized one was freed, the batch filled up";
  for (std::size_t i = 0; i < PacketRecycler::kBatch; ++i) {
    EXPECT_LE(recycler.Make(kPush.data(), kPush.size())->GetText().capacity(), PacketRecycler::kMaxKeptChars);
  }
}

TEST(PacketRecycler, KeepsAtMostItsBound) {
  PacketRecycler recycler;
  {
    PacketRecycler::Returner a(recycler), b(recycler);
    for (int i = 0; i < 1500; ++i) {
      a.Return(Spent(50));
      b.Return(Spent(50));
    }
    a.Flush();
    b.Flush();
    EXPECT_EQ(recycler.Kept(), PacketRecycler::kBound);
  }
  // The maker frees the surplus on its next make; the bound still holds.
  recycler.Make(kPush.data(), kPush.size());
  EXPECT_EQ(recycler.Kept(), PacketRecycler::kBound - 1);
}

// The stream as the program runs it, for the ThreadSanitizer run: the loop's
// thread reads, frames and routes packets made through the data manager's
// recycler while the worker dispatches them, parks them and returns the
// evicted ones. Midway a reconnection: a new socket on the same data manager
// and recycler.
class SequenceDispatcher final : public IPacketDispatcher {
 public:
  void Dispatch(Packet& packet) override {
    std::lock_guard lock(mu_);
    seen_.emplace_back(packet.GetIntValue(u"CONN", 0), packet.GetIntValue(u"SEQ", -1));
  }
  std::vector<std::pair<int, int>> Seen() const {
    std::lock_guard lock(mu_);
    return seen_;
  }
  std::size_t Count() const {
    std::lock_guard lock(mu_);
    return seen_.size();
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::pair<int, int>> seen_;
};

std::string Numbered(int conn, int seq) {
  std::string text = "<PKT><GBN>2002</GBN><RES>CPRC</RES><CONN>" + std::to_string(conn) + "</CONN><SEQ>" +
                     std::to_string(seq) + "</SEQ><DATA>093001|2|500|0.71|71200</DATA>";
  // Now and then a text far beyond a push's size.
  if (seq % 700 == 0) text += "<BIG>" + std::string(PacketRecycler::kMaxKeptChars * 3, 'b') + "</BIG>";
  return text + "</PKT>" + '\0';
}

TEST(PacketRecyclerThreads, TheStreamThroughTheRecyclerAcrossAReconnection) {
  constexpr int kPerConnection = 6000;
  test::ScratchFolder dir;
  CDataManager dm(dir.path());
  auto owned = std::make_unique<SequenceDispatcher>();
  SequenceDispatcher* seen = owned.get();
  dm.SetDispatcher(std::move(owned));
  dm.StartWorker();
  HeadlessLoop loop;
  test::Listener server;

  auto connect = [&](std::unique_ptr<CKJSocket>& sock) {
    sock = std::make_unique<CKJSocket>(loop, dm, u"tester");
    EXPECT_EQ(sock->ConnectServer(u"127.0.0.1", server.port()), 0);
    const int fd = server.Accept();
    EXPECT_TRUE(loop.RunUntil([&] { return sock->IsConnected(); }, 10s));
    test::ReadUntilNul(fd);  // the opening packet
    return fd;
  };
  auto feed = [](int fd, int conn) {
    return std::thread([fd, conn] {
      std::string out;
      for (int seq = 0; seq < kPerConnection; ++seq) {
        out += Numbered(conn, seq);
        if (out.size() > 8000 || seq + 1 == kPerConnection) {
          test::SendAll(fd, out);
          out.clear();
        }
      }
    });
  };
  std::size_t mostKept = 0;
  auto until = [&](const std::function<bool()>& done) {
    return loop.RunUntil(
        [&] {
          mostKept = std::max(mostKept, dm.Recycler().Kept());
          return done();
        },
        60s);
  };

  std::unique_ptr<CKJSocket> first, second;
  const int fd1 = connect(first);
  std::thread feeder1 = feed(fd1, 1);
  ASSERT_TRUE(until([&] { return seen->Count() >= kPerConnection / 2; }));
  // The reconnection: the old socket goes, a new one connects (and empties
  // the receive queue) while the worker is still busy with the first stream.
  first.reset();
  const int fd2 = connect(second);
  std::thread feeder2 = feed(fd2, 2);
  ASSERT_TRUE(until([&] {
    const auto s = seen->Seen();
    return !s.empty() && s.back() == std::make_pair(2, kPerConnection - 1);
  }));
  feeder1.join();
  feeder2.join();
  dm.StopWorker();

  const auto s = seen->Seen();
  int last1 = -1, next2 = 0;
  bool secondBegun = false;
  for (const auto& [conn, seq] : s) {
    if (conn == 1) {
      EXPECT_FALSE(secondBegun) << "a packet of the old connection after the new one's";
      EXPECT_GT(seq, last1) << "the first connection's packets once each, in order";
      last1 = seq;
    } else {
      secondBegun = true;
      EXPECT_EQ(seq, next2) << "every packet of the new connection once, in order";
      next2 = seq + 1;
    }
  }
  EXPECT_GE(last1, kPerConnection / 2 - 1);
  EXPECT_EQ(next2, kPerConnection);
  EXPECT_LE(mostKept, PacketRecycler::kBound);
  EXPECT_GT(dm.Recycler().Kept(), 0u) << "evicted packets came back";
  // Nothing oversized is kept: every packet the recycler still holds has at
  // most the storage it may keep.
  for (std::size_t n = dm.Recycler().Kept(); n > 0; --n) {
    EXPECT_LE(dm.Recycler().Make(kPush.data(), kPush.size())->GetText().capacity(), PacketRecycler::kMaxKeptChars);
  }
  ::close(fd1);
  ::close(fd2);
}

}  // namespace
}  // namespace yul
