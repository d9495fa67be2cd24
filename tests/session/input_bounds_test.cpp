// The bounds of the session's inputs: scan records and their daily lines,
// the stock master (its order, its bound, and that it is built off the
// dispatch mutex), and the memos of the login reply. Work is counted in
// records and lines, never in seconds.

#include "session/input_bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/text.h"
#include "session/cpkt_lines.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/packet_dispatcher.h"
#include "session/payload_codec.h"
#include "session/protocol.h"
#include "session/tick_series.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"

namespace yul {
namespace {

using bounds::BeyondCount;
using bounds::Kind;

std::u16string Num(std::size_t n, int width = 6) {
  std::string s = std::to_string(n);
  if (s.size() < static_cast<std::size_t>(width)) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  return AsciiToUtf16(s);
}

std::u16string MasterLine(std::u16string_view code, std::u16string_view name) {
  std::u16string line = u"<PKT><GBN>3002</GBN><SHCODE>";
  line.append(code).append(u"</SHCODE><HNAME>").append(name).append(u"</HNAME><MARKET>1</MARKET></PKT>");
  return line;
}

Packet MasterPacket(const std::u16string& lines) {
  Packet p(gbn::kStockMaster);
  p.AddValue(tag::DATA, test::EncodePayload(lines));
  return p;
}

class BoundsTest : public ::testing::Test {
 protected:
  BoundsTest() : dm_(dir_.path()) {
    dm_.SetPoster(&poster_);
    auto d = std::make_unique<CPacketDispatcher>(dm_, test::LibraryDecoderForTests());
    dispatcher_ = d.get();
    dm_.SetDispatcher(std::move(d));
  }

  std::vector<std::u16string> Names() {
    CMyLock lock(dm_.DispatchMutex());
    std::vector<std::u16string> names;
    for (const Packet* p : dm_.StockNamesLocked()) names.push_back(p->GetValue(tag::HNAME));
    return names;
  }
  std::vector<std::u16string> Codes() {
    CMyLock lock(dm_.DispatchMutex());
    std::vector<std::u16string> codes;
    for (const Packet* p : dm_.StockNamesLocked()) codes.push_back(p->GetValue(tag::SHCODE));
    return codes;
  }
  std::size_t MasterSize() {
    CMyLock lock(dm_.DispatchMutex());
    return dm_.StockMasterLocked().size();
  }

  test::TempDir dir_;
  test::MessageRecorder poster_;
  CDataManager dm_;
  CPacketDispatcher* dispatcher_ = nullptr;
};

// ---- Scan records ----

TEST_F(BoundsTest, ScanRecordsAreCutAtTheBoundAndTheOnesMadeStillUpdate) {
  auto result = [](std::size_t i, std::int32_t price) {
    test::QuoteFields f;
    f.price = price;
    f.code = Num(i);
    Packet p(search_kind::kDefault);
    p.AddValue(tag::SHCODE, Num(i));
    p.AddValue(tag::HNAME, u"종목");
    p.AddValue(tag::CPKT, f.Line());
    return p;
  };
  const std::uint64_t before = BeyondCount(Kind::kScanRecords);
  for (std::size_t i = 0; i < bounds::kMaxScanRecords; ++i) {
    Packet p = result(i, 1000);
    dm_.Dispatch(p);
  }
  EXPECT_EQ(BeyondCount(Kind::kScanRecords), before) << "at the bound nothing is cut";
  for (std::size_t i = bounds::kMaxScanRecords; i < bounds::kMaxScanRecords + 3; ++i) {
    Packet p = result(i, 1000);
    dm_.Dispatch(p);
  }
  EXPECT_EQ(BeyondCount(Kind::kScanRecords), before + 3);
  Packet update = result(7, 2000);
  dm_.Dispatch(update);
  CMyLock lock(dm_.DispatchMutex());
  const auto& results = dm_.ScanResultsLocked();
  EXPECT_EQ(results.size(), bounds::kMaxScanRecords);
  EXPECT_EQ(results.count(Num(bounds::kMaxScanRecords)), 0u);
  EXPECT_EQ(results.at(Num(7))->quote->price, 2000);
}

// ---- Daily lines of a record ----

std::u16string DailyLines(std::size_t n) {
  std::u16string text;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t close = 10000 + (i * 37) % 500;
    text += AsciiToUtf16(std::to_string(20240105 - static_cast<int>(i)) + "|" + std::to_string(close - 10) + "|" +
                         std::to_string(close + 20) + "|" + std::to_string(close - 30) + "|" +
                         std::to_string(close) + "|" + std::to_string(1000 + i) + "\n");
    if (i % 5 == 0) text += u"x\n";  // a short line is never a candle and counts for nothing
  }
  return text;
}

TEST(DailyLinesBound, ARecordKeepsTheNewestLinesTheTileReads) {
  struct Case {
    std::size_t lines;
    std::int32_t kept;
    bool cut;
  };
  const Case cases[] = {{0, 0, false},  {20, 20, false}, {60, 60, false},
                        {61, 61, false}, {62, 61, true},  {200'000, 61, true}};
  for (const Case& c : cases) {
    const std::uint64_t before = BeyondCount(Kind::kDailyLines);
    Packet p(search_kind::kDefault);
    p.AddValue(tag::SHCODE, u"005930");
    p.AddValue(tag::HNAME, u"삼성전자");
    p.AddValue(tag::CPKT, u"");
    const std::u16string text = DailyLines(c.lines);
    p.AddValue(tag::DAY50, text);
    CKJData record(p, RecordContext{});
    EXPECT_EQ(record.series->Count(), c.kept) << c.lines;
    EXPECT_EQ(BeyondCount(Kind::kDailyLines), before + (c.cut ? 1 : 0)) << c.lines;
    // What the tile draws (the 20 newest candles and their 5- and 20-day
    // averages) is what the whole list gives.
    CTickSeries whole(u"005930");
    whole.LoadDaily(text);
    for (std::int32_t k = 0; k < std::min<std::int32_t>(20, c.kept); ++k) {
      EXPECT_EQ(record.series->GetTick(k)->close, whole.GetTick(k)->close) << c.lines;
      EXPECT_EQ(record.series->GetTick(k)->ma5, whole.GetTick(k)->ma5) << c.lines;
      EXPECT_EQ(record.series->GetTick(k)->ma20, whole.GetTick(k)->ma20) << c.lines;
    }
    EXPECT_EQ(record.series->WindowEnd(), whole.WindowEnd()) << c.lines;
    // A list of more than 60 stays one (the tile draws only its frames).
    EXPECT_EQ(record.series->Count() > 60, whole.Count() > 60) << c.lines;
  }
}

// ---- The stock master ----

// 50,000 entries sent in descending name order, two of each name, after a
// small master that holds some of the same names: the list ends in name
// order, each name after every equal one already listed, equal new ones in
// arrival order.
TEST_F(BoundsTest, FiftyThousandEntriesInDescendingOrderEndInNameOrder) {
  dm_.ClearFirstLogin();
  Packet early = MasterPacket(MasterLine(u"E00100", u"N01000") + u"\n" + MasterLine(u"E00200", u"N24998"));
  dm_.Dispatch(early);
  const std::size_t n = bounds::kMaxMasterEntries - 2;
  std::u16string lines;
  for (std::size_t i = 0; i < n; ++i) lines += MasterLine(Num(i), u"N" + Num((n - 1 - i) / 2, 5)) + u"\n";
  Packet big = MasterPacket(lines);
  const std::uint64_t before = BeyondCount(Kind::kMaster);
  dm_.Dispatch(big);
  EXPECT_EQ(BeyondCount(Kind::kMaster), before);
  EXPECT_EQ(MasterSize(), bounds::kMaxMasterEntries);

  const std::vector<std::u16string> names = Names();
  const std::vector<std::u16string> codes = Codes();
  ASSERT_EQ(names.size(), bounds::kMaxMasterEntries);
  for (std::size_t i = 1; i < names.size(); ++i) ASSERT_LE(CompareStockNames(names[i - 1], names[i]), 0) << i;
  // Within one name: the early entry first, then the new ones as they came.
  auto at = [&](std::u16string_view code) { return std::find(codes.begin(), codes.end(), code) - codes.begin(); };
  const std::size_t first1000 = (n - 1) - 2 * 1000 - 1;  // the earlier-sent code of the pair named N01000
  EXPECT_EQ(at(u"E00100") + 1, at(Num(first1000)));
  EXPECT_EQ(at(Num(first1000)) + 1, at(Num(first1000 + 1)));
  EXPECT_EQ(at(u"E00200") + 1, at(Num(0)));
}

// A master sent again with every name changed, order kept: each entry keeps
// its object and place, and the list stays one in name order (a new entry
// still finds its place by halving).
TEST_F(BoundsTest, AMasterSentAgainWithNewNamesKeepsTheListInOrder) {
  dm_.ClearFirstLogin();
  std::u16string lines, renamed;
  for (std::size_t i = 0; i < 20'000; ++i) {
    lines += MasterLine(Num(i), u"N" + Num(i, 5)) + u"\n";
    renamed += MasterLine(Num(i), u"N" + Num(i, 5) + u"x") + u"\n";
  }
  Packet first = MasterPacket(lines);
  dm_.Dispatch(first);
  const std::vector<std::u16string> codes = Codes();
  Packet again = MasterPacket(renamed);
  dm_.Dispatch(again);
  EXPECT_EQ(Codes(), codes);
  EXPECT_EQ(Names()[5], u"N00005x");
  Packet one = MasterPacket(MasterLine(u"NEW", u"N00005y"));
  dm_.Dispatch(one);
  const std::vector<std::u16string> after = Codes();
  ASSERT_EQ(after.size(), 20'001u);
  EXPECT_EQ(after[6], u"NEW");
}

// The whole packet filed at once gives the very list that filing its entries
// one at a time gives, on a list in name order and on one that arrival order
// left out of it (entries before the first login), with case-folded equal
// names and codes sent again (with their names, as a master sent again).
TEST_F(BoundsTest, FilingAPacketAtOnceMatchesFilingItsEntriesOneAtATime) {
  std::mt19937 rng(7);
  const std::u16string letters = u"aAbBcC가";
  std::vector<std::u16string> nameOf(500);
  for (auto& n : nameOf) {
    for (int k = 1 + static_cast<int>(rng() % 2); k > 0; --k) n += letters[rng() % letters.size()];
  }
  std::vector<std::pair<std::u16string, std::u16string>> before, after;
  for (std::size_t i = 0; i < 60; ++i) before.emplace_back(Num(i), nameOf[i]);
  for (int i = 0; i < 400; ++i) {  // some codes twice, some known
    const std::size_t code = rng() % nameOf.size();
    after.emplace_back(Num(code), nameOf[code]);
  }

  test::TempDir otherDir;
  CDataManager one(otherDir.path());
  auto fileOne = [&](const std::pair<std::u16string, std::u16string>& e) {
    CMyLock lock(one.DispatchMutex());
    auto& master = one.StockMasterLocked();
    const std::u16string line = MasterLine(e.first, e.second);
    auto it = master.find(e.first);
    if (it != master.end()) {
      one.ReplaceMasterText(*it->second, line);
      return;
    }
    auto& slot = master[e.first];
    slot = std::make_unique<Packet>(std::u16string_view(line));
    one.InsertStockSorted(*slot);
  };
  auto packet = [](const std::vector<std::pair<std::u16string, std::u16string>>& entries) {
    std::u16string lines;
    for (const auto& e : entries) lines += MasterLine(e.first, e.second) + u"\n";
    return MasterPacket(lines);
  };
  for (const auto& e : before) fileOne(e);
  one.ClearFirstLogin();
  for (const auto& e : after) fileOne(e);

  Packet a = packet(before);
  dm_.Dispatch(a);
  dm_.ClearFirstLogin();
  Packet b = packet(after);
  dm_.Dispatch(b);

  CMyLock lock(one.DispatchMutex());
  std::vector<std::u16string> expected;
  for (const Packet* p : one.StockNamesLocked()) expected.push_back(p->GetValue(tag::SHCODE));
  EXPECT_EQ(Codes(), expected);
}

TEST_F(BoundsTest, AQuarterMillionEntryMasterIsRefusedOrCut) {
  dm_.ClearFirstLogin();
  // Entries of a real master's size: the text is past its bound, refused
  // whole after decoding no more than the bound.
  std::string entry = Utf16ToUtf8(MasterLine(u"999999", u"가나다라마바사"));
  entry.insert(entry.size() - 6, "<PER>12.34</PER><PBR>1.23</PBR><ROE>4.56</ROE><JNILVOL>123456789</JNILVOL>");
  while (entry.size() < 300) entry.insert(entry.size() - 6, "<X>0</X>");
  Packet full(gbn::kStockMaster);
  full.AddValue(tag::DATA, test::EncodeRepeated(entry + "\n", 250'000));
  std::uint64_t before = BeyondCount(Kind::kMaster);
  dm_.Dispatch(full);
  EXPECT_EQ(BeyondCount(Kind::kMaster), before + 1);
  EXPECT_EQ(MasterSize(), 0u);

  // Short entries: the text fits its bound; the entries past 50,000 are cut.
  std::u16string lines;
  for (std::size_t i = 0; i < 250'000; ++i) {
    lines += u"<PKT><SHCODE>" + Num(i) + u"</SHCODE><HNAME>" + Num(i % 997, 3) + u"</HNAME></PKT>\n";
  }
  before = BeyondCount(Kind::kMaster);
  Packet shortEntries = MasterPacket(lines);
  dm_.Dispatch(shortEntries);
  EXPECT_GT(BeyondCount(Kind::kMaster), before);
  EXPECT_EQ(MasterSize(), bounds::kMaxMasterEntries);
  const std::vector<std::u16string> names = Names();
  ASSERT_EQ(names.size(), bounds::kMaxMasterEntries);
  for (std::size_t i = 1; i < names.size(); ++i) ASSERT_LE(CompareStockNames(names[i - 1], names[i]), 0) << i;
  CMyLock lock(dm_.DispatchMutex());
  EXPECT_NE(dm_.FindMasterEntryLocked(Num(bounds::kMaxMasterEntries - 1)), nullptr);
  EXPECT_EQ(dm_.FindMasterEntryLocked(Num(bounds::kMaxMasterEntries)), nullptr);
}

// Through the worker: while a master is decoded, read and sorted, nobody
// holds the dispatch mutex, so the windows that read the session data do not
// wait for it.
TEST_F(BoundsTest, TheMasterIsBuiltWithoutTheDispatchMutex) {
  dm_.ClearFirstLogin();
  std::promise<std::pair<bool, bool>> seen;  // (held by the worker, free for another thread)
  dispatcher_->SetMasterBuiltHook([&] {
    const bool held = dm_.DispatchMutex().HeldByCurrentThread();
    const bool free = std::async(std::launch::async, [&] {
                        if (!dm_.DispatchMutex().TryLock()) return false;
                        dm_.DispatchMutex().Unlock();
                        return true;
                      }).get();
    seen.set_value({held, free});
  });
  std::u16string lines;
  for (std::size_t i = 0; i < 3000; ++i) lines += MasterLine(Num(i), u"N" + Num(3000 - i, 5)) + u"\n";
  ASSERT_TRUE(dm_.StartWorker());
  dm_.PushReceived(std::make_unique<Packet>(MasterPacket(lines)));
  auto result = seen.get_future();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  const auto [held, free] = result.get();
  EXPECT_FALSE(held);
  EXPECT_TRUE(free);
  for (int i = 0; i < 3000 && dm_.ReceiveQueueSize() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  dm_.StopWorker();
  EXPECT_EQ(MasterSize(), 3000u);
  const std::vector<std::u16string> names = Names();
  ASSERT_EQ(names.size(), 3000u);
  EXPECT_EQ(names.front(), u"N00001");
  EXPECT_EQ(names.back(), u"N03000");
}

// A reconnect while the worker builds a master: the master was the old
// connection's, and is not filed when the build is done.
TEST_F(BoundsTest, AMasterBuiltAcrossAReconnectIsNotFiled) {
  dm_.ClearFirstLogin();
  std::promise<void> built;
  dispatcher_->SetMasterBuiltHook([&] {
    dm_.ClearRecvQueue();
    built.set_value();
  });
  std::u16string lines;
  for (std::size_t i = 0; i < 100; ++i) lines += MasterLine(Num(i), u"N" + Num(i, 5)) + u"\n";
  ASSERT_TRUE(dm_.StartWorker());
  dm_.PushReceived(std::make_unique<Packet>(MasterPacket(lines)));
  ASSERT_EQ(built.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
  // The worker finishes the packet in its hand before it stops.
  dm_.StopWorker();
  EXPECT_EQ(MasterSize(), 0u);
  EXPECT_TRUE(Names().empty());
}

// ---- Memos ----

TEST_F(BoundsTest, MemosPastTheirBoundAreRefusedWhole) {
  auto login = [](std::u16string memo) {
    Packet p(gbn::kLogin);
    p.AddValue(tag::RTN, u"OK");
    p.AddValue(tag::MEMO, std::move(memo));
    return p;
  };
  Packet first = login(test::EncodePayload(u"005930첫 메모"));
  dm_.Dispatch(first);
  const std::uint64_t before = BeyondCount(Kind::kMemo);
  Packet bomb = login(test::EncodeRepeated("000660메모$@$", (bounds::kMaxMemoChars / 10) + 1));
  dm_.Dispatch(bomb);
  EXPECT_EQ(BeyondCount(Kind::kMemo), before + 1);
  EXPECT_EQ(dm_.GetMemo(u"005930"), u"첫 메모");
  EXPECT_EQ(dm_.GetMemo(u"000660"), u"");
}

}  // namespace
}  // namespace yul
