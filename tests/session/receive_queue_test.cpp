#include "session/receive_queue.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/text.h"

namespace yul {
namespace {

using namespace std::string_literals;

// Push then Pop until none.
std::vector<std::string> Feed(CMyQueue& q, const std::vector<std::string>& chunks) {
  std::vector<std::string> out;
  for (const auto& c : chunks) {
    q.Push(c.data(), c.size());
    while (auto p = q.Pop()) out.push_back(Utf16ToUtf8(p->GetText()));
  }
  return out;
}

// The socket's way: packets that lie whole in a read are cut in place.
std::vector<std::string> FeedInPlace(CMyQueue& q, const std::vector<std::string>& chunks) {
  std::vector<std::string> out;
  std::vector<std::unique_ptr<Packet>> got;
  for (const auto& c : chunks) {
    got.clear();
    q.PushAndPopAll(c.data(), c.size(), got);
    for (const auto& p : got) out.push_back(Utf16ToUtf8(p->GetText()));
  }
  return out;
}

struct FramingCase {
  const char* name;
  std::int32_t capacity;
  std::vector<std::string> chunks;
  std::vector<std::string> packets;
};

const std::string kA = "<PKT><GBN>2002</GBN><RES>CPRC</RES></PKT>";
const std::string kB = "<PKT><GBN>3014</GBN><END>1</END></PKT>";
const std::string kKo = "<PKT><GBN>3004</GBN><HNAME>삼성전자</HNAME></PKT>";
// Longer than one 64 KiB piece of the buffer.
const std::string kLong = "<PKT><GBN>3002</GBN><DATA>" + std::string(70000, 'm') + "</DATA></PKT>";

std::vector<std::string> Bytewise(const std::string& s) {
  std::vector<std::string> v;
  for (char c : s) v.emplace_back(1, c);
  return v;
}

class Framing : public ::testing::TestWithParam<FramingCase> {};

TEST_P(Framing, CutsThePacketsInOrder) {
  const FramingCase& c = GetParam();
  CMyQueue q(c.capacity);
  EXPECT_EQ(Feed(q, c.chunks), c.packets);
  CMyQueue inPlace(c.capacity);
  EXPECT_EQ(FeedInPlace(inPlace, c.chunks), c.packets);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Framing,
    ::testing::Values(
        FramingCase{"TwoPacketsInOneRead", CMyQueue::kCapacity, {kA + "\0"s + kB + "\0"s}, {kA, kB}},
        FramingCase{"OnePacketOverManyReads", CMyQueue::kCapacity, Bytewise(kKo + "\0"s), {kKo}},
        FramingCase{"NulsBetweenPacketsInOneRead", CMyQueue::kCapacity, {kA + "\0\0\0"s + kB + "\0"s}, {kA, kB}},
        // The extra NULs come in a later read than the end before them.
        FramingCase{"NulsBetweenPacketsOverReads", CMyQueue::kCapacity, {kA + "\0"s, "\0\0"s, "\0"s + kB + "\0"s},
                    {kA, kB}},
        // No escaping: "T>" and NUL inside a value end the packet there.
        FramingCase{"EndMarkInsideAValue", CMyQueue::kCapacity,
                    {"<PKT><GBN>1</GBN><M>aT>\0b</M></PKT>\0"s},
                    {"<PKT><GBN>1</GBN><M>aT>", "b</M></PKT>"}},
        // A NUL elsewhere ends the text but not the packet.
        FramingCase{"StrayNulEndsOnlyTheText", CMyQueue::kCapacity,
                    {"<PKT><GBN>1</GBN><M>a\0b</M></PKT>\0"s + kA + "\0"s},
                    {"<PKT><GBN>1</GBN><M>a", kA}},
        FramingCase{"PacketWithoutEndWaits", CMyQueue::kCapacity, {kA}, {}},
        // 100-byte buffer: the long packet is dropped up to its end, the next
        // packet arrives whole (not the tail of the long one).
        FramingCase{"OverflowThenRecovery", 100,
                    {kB + "\0"s + "<PKT><GBN>3002</GBN><DATA>", std::string(80, 'x'), "</DATA></PKT>\0"s + kA + "\0"s},
                    {kB, kA}},
        // The end of the dropped packet straddles reads.
        FramingCase{"OverflowEndAcrossReads", 100,
                    {"<PKT><GBN>3002</GBN><DATA>" + std::string(80, 'x'), "</DATA></PK", "T", ">", "\0"s + kB + "\0"s},
                    {kB}},
        // NULs after a cut far into the buffer, then a read: the held bytes
        // move to the front and the scan must still find the next ends.
        FramingCase{"NulsAfterACutBeyondOnePiece", CMyQueue::kCapacity,
                    {kLong + "\0\0\0<PKT"s, "><GBN>1</GBN></PKT>\0<PKT><GBN>2</GBN></PKT>\0"s, kA + "\0"s},
                    {kLong, "<PKT><GBN>1</GBN></PKT>", "<PKT><GBN>2</GBN></PKT>", kA}},
        // A packet that ends within the read that crosses the capacity is kept.
        FramingCase{"EndInTheCrossingReadIsKept", 100,
                    {"<PKT><GBN>3002</GBN><DATA>" + std::string(70, 'x'), "</DATA></PKT>\0"s + kA + "\0"s},
                    {"<PKT><GBN>3002</GBN><DATA>" + std::string(70, 'x') + "</DATA></PKT>", kA}}),
    [](const auto& info) { return std::string(info.param.name); });

// The plain algorithm: rescan from index 5 on every call and move the rest
// to the front after each cut. The real queue must cut exactly the same.
std::vector<std::string> ReferenceCut(const std::vector<std::string>& chunks) {
  std::string buf;
  std::vector<std::string> out;
  for (const auto& c : chunks) {
    buf += c;
    for (;;) {
      while (!buf.empty() && buf[0] == '\0') buf.erase(0, 1);
      if (buf.size() <= 5) break;
      std::size_t i = 5;
      while (i < buf.size() && !(buf[i] == '\0' && buf[i - 1] == '>' && buf[i - 2] == 'T')) ++i;
      if (i >= buf.size()) break;
      out.push_back(Utf16ToUtf8(Utf8ToUtf16(buf.substr(0, buf.find('\0')))));
      buf.erase(0, i + 1);
    }
  }
  return out;
}

TEST(FramingRandom, RandomCutsGiveTheSamePacketsInOrder) {
  std::mt19937 rng(20240105);
  const std::vector<std::string> pieces = {"가나다", "|", "T>", "\n", "005930", "%", "<X>", "T"};
  for (int round = 0; round < 40; ++round) {
    std::string stream;
    std::vector<std::string> expected;
    const int count = 1 + static_cast<int>(rng() % 60);
    for (int k = 0; k < count; ++k) {
      std::string body;
      const int n = static_cast<int>(rng() % 300);
      for (int j = 0; j < n; ++j) body += pieces[rng() % pieces.size()];
      std::string text = "<PKT><GBN>" + std::to_string(k) + "</GBN><DATA>" + body + "</DATA></PKT>";
      expected.push_back(text);
      stream += text;
      stream.append(1 + rng() % 3, '\0');
    }
    // A few stray NULs and end marks inside values, only for the comparison
    // with the plain algorithm.
    std::string rough = stream;
    for (int k = 0; k < 5; ++k) {
      const std::size_t at = rng() % rough.size();
      rough.insert(at, (rng() % 2) ? "T>\0"s : "\0"s);
    }
    for (const std::string* s : {&stream, &rough}) {
      std::vector<std::string> chunks;
      for (std::size_t at = 0; at < s->size();) {
        const std::size_t len = 1 + rng() % (rng() % 4 == 0 ? 9000 : 40);
        chunks.push_back(s->substr(at, len));
        at += len;
      }
      CMyQueue q(1 << 20), inPlace(1 << 20);
      const auto got = Feed(q, chunks);
      if (s == &stream) {
        EXPECT_EQ(got, expected) << "round " << round;
      }
      EXPECT_EQ(got, ReferenceCut(chunks)) << "round " << round;
      EXPECT_EQ(FeedInPlace(inPlace, chunks), got) << "round " << round;
    }
  }
}

TEST(FramingLarge, PacketBeyondSixteenMebibytesIsDroppedWholeAndTheNextArrivesClean) {
  CMyQueue q;
  const std::string head = "<PKT><GBN>3002</GBN><DATA>";
  std::vector<std::string> got;
  auto push = [&](const std::string& s) {
    for (std::size_t at = 0; at < s.size(); at += 4096) {
      const std::string c = s.substr(at, 4096);
      q.Push(c.data(), c.size());
      while (auto p = q.Pop()) got.push_back(Utf16ToUtf8(p->GetText()));
    }
  };
  push(kA + "\0"s + head);
  push(std::string(17u << 20, 'z'));
  EXPECT_TRUE(q.IsDiscarding());
  push("</DATA></PKT>\0"s + kB + "\0"s);
  EXPECT_FALSE(q.IsDiscarding());
  EXPECT_EQ(got, (std::vector<std::string>{kA, kB}));
  EXPECT_EQ(q.GetLength(), 0);

  // The same through the socket's path.
  {
    CMyQueue inPlace;
    std::vector<std::string> got2;
    std::vector<std::unique_ptr<Packet>> out;
    const std::string all = kA + "\0"s + head + std::string(17u << 20, 'z') + "</DATA></PKT>\0"s + kB + "\0"s;
    for (std::size_t at = 0; at < all.size(); at += 4096) {
      out.clear();
      inPlace.PushAndPopAll(all.data() + at, std::min<std::size_t>(4096, all.size() - at), out);
      for (const auto& p : out) got2.push_back(Utf16ToUtf8(p->GetText()));
    }
    EXPECT_EQ(got2, (std::vector<std::string>{kA, kB}));
  }

  // Just under the capacity, a packet is kept and cut once.
  got.clear();
  const std::string big = head + std::string((16u << 20) - 100, 'q') + "</DATA></PKT>";
  push(big + "\0"s);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].size(), big.size());
}

TEST(FramingClear, ClearDropsHeldBytesAndTheDiscardState) {
  CMyQueue q(64);
  const std::string partial = "<PKT><GBN>1</GBN><DATA>" + std::string(100, 'x');
  q.Push(partial.data(), partial.size());
  EXPECT_TRUE(q.IsDiscarding());
  q.Clear();
  EXPECT_FALSE(q.IsDiscarding());
  EXPECT_EQ(Feed(q, {kA + "\0"s}), std::vector<std::string>{kA});
}

}  // namespace
}  // namespace yul
