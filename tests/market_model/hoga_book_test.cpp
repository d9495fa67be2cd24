#include "market/model/hoga_book.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "market_model/book_fixture.h"
#include "platform/core/text_number.h"
#include "session/cpkt.h"
#include "session/packet.h"
#include "session/protocol.h"

namespace yul {
namespace {

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

struct LineLevel {
  std::int64_t askPrice = 0, bidPrice = 0, askQty = 0, bidQty = 0;
};

std::u16string Num(std::int64_t v) { return IntToText(v); }

// A book line: TIME, ten levels of ASKPRC|BIDPRC|ASKQTY|BIDQTY (missing ones
// 0), TOTASK, TOTBID and the last field.
std::u16string Line(std::u16string time, std::vector<LineLevel> levels, std::int64_t totalAsk = 0,
                    std::int64_t totalBid = 0) {
  levels.resize(10);
  std::u16string s = time;
  for (const LineLevel& l : levels) s += u"|" + Num(l.askPrice) + u"|" + Num(l.bidPrice) + u"|" + Num(l.askQty) + u"|" + Num(l.bidQty);
  return s + u"|" + Num(totalAsk) + u"|" + Num(totalBid) + u"|0";
}

Packet Master(int market, int etf) {
  Packet p(3002);
  p.AddValue(tag::SHCODE, u"005930");
  p.AddIntValue(tag::MARKET, market);
  p.AddIntValue(tag::ETFGUBUN, etf);
  return p;
}

// HMAP lines of (price, bid qty, ask qty), all with a recorded time.
std::u16string History(const std::vector<std::array<std::int64_t, 3>>& entries) {
  std::u16string s;
  for (const auto& e : entries) s += u"20240105090000|" + Num(e[0]) + u"|" + Num(e[1]) + u"|" + Num(e[2]) + u"\n";
  return s;
}

std::vector<std::int32_t> Prices(const std::array<HOGA, 20>& side) {
  std::vector<std::int32_t> out;
  for (const HOGA& h : side) out.push_back(h.price);
  while (!out.empty() && out.back() == 0) out.pop_back();
  return out;
}

struct BookFixtureFor : ::testing::Test {
  HogaBook book;
  CPKT quote;
  // Master first, then the history, then the line, as a snapshot does.
  void Snapshot(const std::u16string& hmap, const std::u16string& line) {
    Packet p(3003);
    p.AddValue(tag::HMAP, hmap);
    p.AddValue(tag::HPKT, line);
    book.ApplySnapshot(p, quote);
  }
};

// --- the fill -----------------------------------------------------------------

using FillTest = BookFixtureFor;

TEST_F(FillTest, CandidatesFollowTheUnitAtTheirOwnPrice) {
  const Packet master = Master(1, 0);
  book.SetMaster(&master);
  Snapshot(History({{10000, 0, 5}, {10010, 0, 5}, {10050, 0, 5}, {10100, 0, 5}}), Line(u"090000", {{9990, 0, 1, 0}}));
  // The unit at 9990 is 10 and at 10000 it is 50: 10010 is never looked up.
  EXPECT_EQ(Prices(book.m_ask), (std::vector<std::int32_t>{9990, 10000, 10050, 10100}));
  // From the bid 10000 one unit of 50 down, then units of 10: 9990 is
  // never looked up.
  Snapshot(History({{9950, 7, 0}, {9940, 7, 0}, {9990, 7, 0}}), Line(u"090000", {{0, 10000, 0, 2}}));
  EXPECT_EQ(Prices(book.m_bid), (std::vector<std::int32_t>{10000, 9950, 9940}));
}

TEST_F(FillTest, AnEtfAndABookWithoutMasterStepByFive) {
  const auto hmap = History({{9995, 3, 0}, {9990, 3, 0}, {9950, 3, 0}});
  {
    const Packet etf = Master(1, 1);
    book.SetMaster(&etf);
    Snapshot(hmap, Line(u"090000", {{0, 10000, 0, 1}}));
    EXPECT_EQ(Prices(book.m_bid), (std::vector<std::int32_t>{10000, 9995, 9990, 9950}));
  }
  HogaBook fresh;  // no master ever seen: market and ETF read 0, the unit is 5
  CPKT q;
  Packet p(3003);
  p.AddValue(tag::HMAP, hmap);
  p.AddValue(tag::HPKT, Line(u"090000", {{0, 10000, 0, 1}}));
  fresh.ApplySnapshot(p, q);
  EXPECT_EQ(Prices(fresh.m_bid), (std::vector<std::int32_t>{10000, 9995, 9990, 9950}));
  // A code missing from the master keeps the last master's values.
  book.SetMaster(nullptr);
  EXPECT_EQ(book.Unit().EtfKind(), 1);
}

TEST_F(FillTest, NoLiveLevelStartsAtTheQuotesBestPriceWithoutAStep) {
  const Packet master = Master(1, 0);
  book.SetMaster(&master);
  quote.bestBid = 10000;
  quote.bestAsk = 10050;
  Snapshot(History({{10000, 4, 0}, {9950, 4, 0}, {10050, 0, 6}, {10100, 0, 6}}), u"short");
  EXPECT_EQ(book.m_bidCount, 0);
  EXPECT_EQ(Prices(book.m_bid), (std::vector<std::int32_t>{10000, 9950}));
  EXPECT_EQ(Prices(book.m_ask), (std::vector<std::int32_t>{10050, 10100}));
  // The best price is only a candidate: with nothing recorded the side stays empty.
  HogaBook empty;
  CPKT q;
  q.bestBid = 10000;
  empty.SetMaster(&master);
  Packet p(3003);
  p.AddValue(tag::HPKT, u"short");
  empty.ApplySnapshot(p, q);
  EXPECT_TRUE(Prices(empty.m_bid).empty());
  EXPECT_EQ(empty.HistorySize(), 0u);
}

TEST_F(FillTest, StopsAfterOneHundredCandidates) {
  // Unit 5 (no master): candidates 9995 ... 9500 are the first hundred.
  Snapshot(History({{9500, 1, 0}, {9495, 1, 0}}), Line(u"090000", {{0, 10000, 0, 1}}));
  EXPECT_EQ(Prices(book.m_bid), (std::vector<std::int32_t>{10000, 9500}));
}

TEST_F(FillTest, OnlyTheSnapshotFillRaisesTheBarScaleAndOnlyWithoutLiveLevels) {
  // 12 recorded bids; the snapshot's line is too short, so the side has no
  // live level and the first ten copied raise the scale.
  std::vector<std::array<std::int64_t, 3>> entries;
  for (int k = 0; k < 12; ++k) entries.push_back({10000 - 5 * k, k < 10 ? 100 + k : 9000, 0});
  quote.bestBid = 10000;
  Snapshot(History(entries), u"");
  EXPECT_EQ(Prices(book.m_bid).size(), 12u);
  EXPECT_EQ(book.m_maxQty, 109);  // index 10 and 11 (9000) do not count
  // The push's fill copies the same levels and leaves the scale alone.
  book.ApplyPushLine(u"", quote);
  EXPECT_EQ(Prices(book.m_bid).size(), 12u);
  EXPECT_EQ(book.m_maxQty, 0);
  // With a live level the snapshot's fill does not raise the scale either.
  Snapshot(History(entries), Line(u"090000", {{0, 10005, 0, 3}}));
  EXPECT_EQ(book.m_maxQty, 3);
}

TEST_F(FillTest, EndsWhenTheCandidateLeavesThirtyTwoBits) {
  const Packet master = Master(1, 0);  // unit 1000 up there, 1 below 1000
  book.SetMaster(&master);
  Snapshot(History({{kMax32 - 647, 0, 1}, {kMin32, 2, 0}}), Line(u"090000", {{kMax32 - 2647, 0, 1, 0}}));
  EXPECT_EQ(Prices(book.m_ask), (std::vector<std::int32_t>{kMax32 - 2647, kMax32 - 647}));
  quote.bestBid = kMin32 + 2;
  Snapshot(History({{kMin32, 2, 0}}), u"");
  EXPECT_EQ(Prices(book.m_bid), (std::vector<std::int32_t>{kMin32}));
}

// The fill walks the sorted history with a cursor; a plain lookup of every
// candidate, as the rule reads, must give the same levels.
TEST_F(FillTest, CursorWalkMatchesLookingUpEveryCandidate) {
  std::mt19937 rng(7);
  const Packet master = Master(1, 0);
  book.SetMaster(&master);
  for (int round = 0; round < 300; ++round) {
    std::map<std::int32_t, std::array<std::int64_t, 3>> entries;
    const std::int32_t mid = 9000 + static_cast<std::int32_t>(rng() % 2000);
    const int count = static_cast<int>(rng() % 80);
    for (int k = 0; k < count; ++k) {
      const std::int32_t price = mid - 600 + static_cast<std::int32_t>(rng() % 1200);
      const auto qty = [&]() -> std::int64_t { return rng() % 3 == 0 ? 0 : static_cast<std::int64_t>(1 + rng() % 50); };
      entries[price] = {price, qty(), qty()};
    }
    std::vector<std::array<std::int64_t, 3>> list;
    for (const auto& [price, e] : entries) list.push_back(e);
    std::shuffle(list.begin(), list.end(), rng);
    const int live = static_cast<int>(rng() % 3);
    std::vector<LineLevel> levels;
    for (int k = 0; k < live; ++k) levels.push_back({mid + 10 * (k + 1), mid - 10 * k, 5, 5});
    quote.bestAsk = mid + 10;
    quote.bestBid = mid;
    Snapshot(History(list), live > 0 ? Line(u"090000", levels) : u"");
    for (bool bid : {true, false}) {
      std::vector<std::int32_t> expected;
      for (int k = 0; k < live; ++k) expected.push_back(bid ? mid - 10 * k : mid + 10 * (k + 1));
      std::int64_t c = live > 0 ? expected.back() : (bid ? quote.bestBid : quote.bestAsk);
      if (live > 0) c += bid ? -book.Unit().UnitAt(static_cast<std::int32_t>(c)) : book.Unit().UnitAt(static_cast<std::int32_t>(c));
      for (int tried = 0; tried < 100 && expected.size() < 20; ++tried) {
        const HOGA* e = book.FindHistory(static_cast<std::int32_t>(c));
        if (e != nullptr && (bid ? e->bidQty : e->askQty) >= 1) expected.push_back(e->price);
        c += bid ? -book.Unit().UnitAt(static_cast<std::int32_t>(c)) : book.Unit().UnitAt(static_cast<std::int32_t>(c));
      }
      ASSERT_EQ(Prices(bid ? book.m_bid : book.m_ask), expected) << "round " << round << (bid ? " bids" : " asks");
    }
  }
}

// --- book lines ----------------------------------------------------------------

using BookLineTest = BookFixtureFor;

TEST_F(BookLineTest, ALeadingSeparatorShiftsNothing) {
  const std::u16string line = Line(u"093005", {{10050, 10000, 11, 22}, {10100, 9950, 33, 44}}, 500, 600);
  HogaBook other;
  CPKT otherQuote;
  book.ApplyPushLine(line, quote);
  other.ApplyPushLine(u"|" + line, otherQuote);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(book.m_ask[i].price, other.m_ask[i].price);
    EXPECT_EQ(book.m_bid[i].bidQty, other.m_bid[i].bidQty);
  }
  EXPECT_EQ(other.m_askCount, 2);
  EXPECT_EQ(otherQuote.totalAsk, 500);
  EXPECT_EQ(otherQuote.totalBid, 600);
  EXPECT_EQ(other.m_time.Kept(), u"093005");
}

TEST_F(BookLineTest, ALineUnderTwentyCharactersChangesNothing) {
  book.ApplyPushLine(Line(u"093005", {{10050, 10000, 11, 22}}, 500, 600), quote);
  const std::u16string shortLine = u"093010|10100|9950|1";  // 19 characters
  ASSERT_EQ(shortLine.size(), 19u);
  book.ParseHogaData(shortLine, quote);
  EXPECT_EQ(book.m_time.Kept(), u"093005");
  EXPECT_EQ(book.m_ask[0].price, 10050);
  EXPECT_EQ(quote.totalAsk, 500);
  // Through a push the counts are reset first, so the fill finds no live level.
  book.ApplyPushLine(shortLine, quote);
  EXPECT_EQ(book.m_askCount, 0);
  EXPECT_EQ(book.m_ask[0].price, 0);
  EXPECT_EQ(book.m_maxQty, 0);
}

TEST_F(BookLineTest, ShortTimesGetOneLeadingZero) {
  struct Case {
    std::u16string field, stored;
  } cases[] = {{u"93005", u"093005"}, {u"5", u"05"}, {u"0930051", u"0930051"}};
  for (const Case& c : cases) {
    book.ApplyPushLine(Line(c.field, {{10050, 10000, 1, 1}}), quote);
    EXPECT_EQ(book.m_time.Kept(), c.stored) << std::string(c.field.begin(), c.field.end());
    EXPECT_EQ(book.m_ask[0].time.Kept(), c.stored);
  }
}

TEST_F(BookLineTest, TotalsBelowOneFallBackToTheSums) {
  for (std::int64_t given : {0, -1}) {
    CPKT q;
    q.totalAsk = 50;
    book.ApplyPushLine(Line(u"090000", {{10050, 10000, 100, 1}, {10100, 0, 200, 0}, {10150, 0, 300, 0}}, given, 7), q);
    EXPECT_EQ(q.totalAsk, 600);
    EXPECT_EQ(book.m_askTotalChange, 550);
    EXPECT_EQ(q.totalBid, 7);
  }
}

TEST_F(BookLineTest, AHistoryPriceShowsChangeOnlyFromItsSecondLiveLine) {
  Snapshot(History({{10050, 0, 900}, {10100, 0, 900}}), Line(u"090000", {{10050, 10000, 100, 5}}));
  // The first line meets the recorded time: change 0.
  EXPECT_EQ(book.m_ask[0].change, 0);
  EXPECT_EQ(book.FindHistory(10050)->askQty, 100);
  EXPECT_EQ(book.FindHistory(10050)->time.Kept(), u"090000");
  book.ApplyPushLine(Line(u"090001", {{10050, 10000, 130, 5}}), quote);
  EXPECT_EQ(book.m_ask[0].change, 30);
  book.ApplyPushLine(Line(u"090002", {{10050, 10000, 90, 5}}), quote);
  EXPECT_EQ(book.m_ask[0].change, -40);
  // A price the history does not hold always shows 0 and is never added.
  EXPECT_EQ(book.m_bid[0].change, 0);
  EXPECT_EQ(book.FindHistory(10000), nullptr);
  // The next snapshot starts a new history.
  Snapshot(History({{10100, 0, 1}}), u"");
  EXPECT_EQ(book.FindHistory(10050), nullptr);
  EXPECT_EQ(book.HistorySize(), 1u);
}

TEST_F(BookLineTest, APriceChangingSidesComparesItsNewSide) {
  Snapshot(History({{10050, 0, 900}}), Line(u"090000", {{10050, 10000, 100, 5}}));
  // It was an ask of 100; now it is the best bid.
  book.ApplyPushLine(Line(u"090001", {{10100, 10050, 7, 40}}), quote);
  const HOGA* e = book.FindHistory(10050);
  EXPECT_EQ(e->askQty, 0);
  EXPECT_EQ(e->bidQty, 40);
  EXPECT_EQ(book.m_bid[0].change, 40);  // 40 minus its bid quantity of 0
  book.ApplyPushLine(Line(u"090002", {{10100, 10050, 7, 25}}), quote);
  EXPECT_EQ(book.m_bid[0].change, -15);
}

TEST_F(BookLineTest, ASevenCharacterTimeKeepsEveryChangeAtZero) {
  Snapshot(History({{10050, 0, 900}}), Line(u"0900001", {{10050, 0, 100, 0}}));
  book.ApplyPushLine(Line(u"0900011", {{10050, 0, 130, 0}}), quote);
  // The entry's time is longer than 6 characters, as a recorded one is.
  EXPECT_EQ(book.m_ask[0].change, 0);
  EXPECT_EQ(book.FindHistory(10050)->time.Length(), 7u);
}

TEST_F(BookLineTest, HostileQuantitiesSaturateInsteadOfWrapping) {
  std::vector<LineLevel> levels;
  for (int k = 0; k < 10; ++k) levels.push_back({10050 + 50 * k, 10000 - 50 * k, kMax32, kMax32});
  quote.totalAsk = kMin32;
  quote.totalBid = kMin32;
  // A history entry with a live time and the lowest quantity.
  HogaBook book2;
  Packet p(3003);
  p.AddValue(tag::HMAP, u"090000|10050|0|-2147483648");
  p.AddValue(tag::HPKT, u"");
  book2.ApplySnapshot(p, quote);
  book2.ApplyPushLine(Line(u"090001", levels), quote);
  EXPECT_EQ(quote.totalAsk, kMax32);  // the sum of ten, held at the limit
  EXPECT_EQ(quote.totalBid, kMax32);
  EXPECT_EQ(book2.m_askTotalChange, kMax32);
  EXPECT_EQ(book2.m_ask[0].change, kMax32);
  EXPECT_EQ(book2.m_maxQty, kMax32);
}

TEST_F(BookLineTest, APushNamesTheRowsThatChangedAndTheFooter) {
  const std::u16string first = Line(u"090000", {{10050, 10000, 100, 200}, {10100, 9950, 300, 400}});
  book.ApplyPushLine(first, quote);
  // Same line: only the footer.
  HogaChanges same = book.ApplyPushLine(first, quote);
  EXPECT_TRUE(same.Footer());
  EXPECT_EQ(same.Bits() & ((std::uint64_t{1} << 40) - 1), 0u);
  // One ask quantity changes, the scale stays (400).
  HogaChanges one = book.ApplyPushLine(Line(u"090001", {{10050, 10000, 150, 200}, {10100, 9950, 300, 400}}), quote);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(one.AskRow(i), i == 0) << i;
    EXPECT_FALSE(one.BidRow(i)) << i;
  }
  // A bid level disappears: its row and its price 0 count.
  HogaChanges gone = book.ApplyPushLine(Line(u"090002", {{10050, 10000, 150, 400}}), quote);
  EXPECT_TRUE(gone.BidRow(0));
  EXPECT_TRUE(gone.BidRow(1));
  EXPECT_TRUE(gone.AskRow(1));
  EXPECT_FALSE(gone.AskRow(0));
  // A new scale repaints every row.
  HogaChanges all = book.ApplyPushLine(Line(u"090003", {{10050, 10000, 150, 401}}), quote);
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(all.BidRow(i) && all.AskRow(i)) << i;
  EXPECT_FALSE(all.IsEverything());
}

TEST(HogaBookFixture, ThePeersBookFillsTwentyLevelsOnTheExchangesGrid) {
  const test::BookFixture f = test::LoadBookFixture();
  ASSERT_TRUE(f.ok);
  HogaBook book;
  book.SetMaster(&f.master);
  CPKT quote;
  quote.code = f.snapshot.GetValue(tag::SHCODE);
  quote.ParseLine(f.snapshot.ViewValue(tag::CPKT), u'|', nullptr);
  book.ApplySnapshot(f.snapshot, quote);
  EXPECT_EQ(Prices(book.m_ask).size(), 20u);
  EXPECT_EQ(Prices(book.m_bid).size(), 20u);
  EXPECT_EQ(quote.totalAsk, ToInt32(FieldAt(SplitFields(f.snapshot.ViewValue(tag::HPKT)), 41)));
  for (const Packet& push : f.pushes) {
    book.ApplyPush(push, quote);
    ASSERT_EQ(book.m_askCount, 10);
    ASSERT_EQ(book.m_bidCount, 10);
    // The live levels step one unit, taken at each price, from the one
    // before; the filled ones continue the order.
    for (int i = 1; i < 20; ++i) {
      const HOGA& a = book.m_ask[i];
      const HOGA& b = book.m_bid[i];
      if (i < 10) {
        ASSERT_EQ(a.price, book.m_ask[i - 1].price + book.Unit().UnitAt(book.m_ask[i - 1].price));
        ASSERT_EQ(b.price, book.m_bid[i - 1].price - book.Unit().UnitAt(book.m_bid[i - 1].price));
      }
      if (a.price != 0) {
        ASSERT_GT(a.price, book.m_ask[i - 1].price);
      }
      if (b.price != 0) {
        ASSERT_LT(b.price, book.m_bid[i - 1].price);
      }
    }
  }
}

}  // namespace
}  // namespace yul
