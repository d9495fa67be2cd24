// The replay order book's state: records, ticks, the master, clearing, and
// what it asks its window to repaint.

#include "replay/core/replay_book.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market/model/hoga_layout.h"
#include "market/model/hoga_paint_state.h"
#include <functional>

#include "platform/core/text_number.h"
#include "replay/core/replay_chunk.h"
#include "session/cpkt_lines.h"
#include "session/packet.h"
#include "session/window_messages.h"
#include "support/message_recorder.h"

namespace yul {
namespace {

// Builds a 3002 master packet whose MARKET and ETFGUBUN come from the arguments, with fixed base
// and limit prices and ratio texts. The tests expect three units from it: market 1 without the ETF
// flag gives 50 at 10000, the ETF flag gives 5, and market 2 gives 100 at 100000. The code
// argument lets a test hand over a master of another stock.
Packet Master(int market, int etf = 0, std::u16string code = u"005930") {
  return Packet(u"<PKT><GBN>3002</GBN><SHCODE>" + code + u"</SHCODE><HNAME>삼성전자</HNAME><MARKET>" +
                IntToText(market) + u"</MARKET><ETFGUBUN>" + IntToText(etf) +
                u"</ETFGUBUN><KPRC>10000</KPRC><UPLMTPRICE>13000</UPLMTPRICE><DNLMTPRICE>7000</DNLMTPRICE>"
                u"<PER>12.5</PER><PBR>1.1</PBR><ROE>9.0</ROE><JNILVOL>500000</JNILVOL></PKT>");
}

// Builds a record from its best prices and its item list; levels holds comma-separated items that
// the cases read as time|price|askQty|bidQty. The totals default to 0, and with 0 the book sums
// its placed quantities itself, as the cases below show.
HOGAPLAY Rec(std::int32_t ask, std::int32_t bid, std::u16string levels, std::int32_t bidTotal = 0,
             std::int32_t askTotal = 0, std::int32_t time = 90000) {
  HOGAPLAY r;
  r.time = time;
  r.askPrice = ask;
  r.bidPrice = bid;
  r.bidTotal = bidTotal;
  r.askTotal = askTotal;
  r.levels = std::move(levels);
  return r;
}

// Lists the prices of a side's rows in array order and skips rows whose price is 0, so a side with
// fewer than 20 items yields only its filled rows.
std::vector<std::int32_t> Prices(const std::array<HOGA, 20>& side) {
  std::vector<std::int32_t> out;
  for (const HOGA& l : side) {
    if (l.price != 0) out.push_back(l.price);
  }
  return out;
}

// One record on a book with a KOSPI master, each case checking what it names.
TEST(ReplayBook, RecordsAsThePartGivesThem) {
  // maxQty is the scale the bars are drawn against, as AskBarRect uses it below; totalAsk and
  // totalBid are what the footer shows.
  struct Case {
    const char* name;
    HOGAPLAY record;
    std::vector<std::int32_t> asks;
    std::vector<std::int32_t> bids;
    std::int32_t maxQty;
    std::int32_t totalAsk;
    std::int32_t totalBid;
  };
  // Case one traced: the unit at 10000 is 50 and there is no best ask, so the ask threshold is
  // 10000 + 50 = 10050. 10000 and 10040 fall below it, which leaves one ask of 8, while 10000 (7)
  // and 9990 (9) sit at or under the best bid, so the bid total is 16 and the scale is 9. A
  // long-time item is still placed but adds nothing, an empty item is skipped, and with nothing
  // summed the scale is 1.
  const std::vector<Case> cases = {
      // The unit at 10000 is 50: 10000..10049 are no asks.
      {"no best ask: ask threshold one unit above the best bid",
       Rec(0, 10000, u"090000|10000|5|7,090000|10040|6|0,090000|10050|8|0,090000|9990|0|9"), {10050}, {10000, 9990}, 9,
       8, 16},
      {"no best bid: bid threshold one unit below the best ask",
       Rec(10050, 0, u"090000|10050|8|0,090000|10010|0|4,090000|10000|0|3"), {10050}, {10000}, 8, 8, 3},
      {"a long time is placed but neither summed nor scaled",
       Rec(10050, 10000, u"20240104090000|10050|700|0,090000|10100|30|0,090000|10000|0|20"), {10050, 10100}, {10000}, 30,
       30, 20},
      {"every time long: the scale stays 1",
       Rec(10050, 10000, u"20240104090000|10050|700|0,20240104090000|10000|0|900"), {10050}, {10000}, 1, 0, 0},
      {"totals from the record when its bid total is given",
       Rec(10050, 10000, u"090000|10050|8|0,090000|10000|0|9", 5000, 6000), {10050}, {10000}, 9, 6000, 5000},
      {"items in the order given, not sorted",
       Rec(10050, 10000, u"090000|10150|1|0,090000|10050|2|0,,090000|10100|3|0"), {10150, 10050, 10100}, {}, 3, 6, 0},
      {"missing fields read 0: accepted by neither side", Rec(10050, 10000, u"090000|10100,090000,|,x|y|z|w"), {}, {},
       1, 0, 0},
      {"a price inside the spread on both thresholds is both",
       Rec(10000, 10000, u"090000|10000|4|5"), {10000}, {10000}, 5, 4, 5},
  };
  // A fresh book for each case, so no earlier record's levels, scale or previous levels reach it.
  for (const Case& c : cases) {
    ReplayBook book;
    const Packet m = Master(1);
    book.SetMaster(&m);
    book.LoadPlayBook(c.record);
    const ReplayBook::Levels l = book.CopyLevels();
    EXPECT_EQ(Prices(l.ask), c.asks) << c.name;
    EXPECT_EQ(Prices(l.bid), c.bids) << c.name;
    EXPECT_EQ(l.maxQty, c.maxQty) << c.name;
    EXPECT_EQ(l.totalAsk, c.totalAsk) << c.name;
    EXPECT_EQ(l.totalBid, c.totalBid) << c.name;
  }
}

TEST(ReplayBook, ChangeOnlyForTheSamePriceAtTheSameIndex) {
  ReplayBook book;
  const Packet m = Master(1);
  book.SetMaster(&m);
  book.LoadPlayBook(Rec(10050, 10000, u"090000|10050|100|0,090000|10100|200|0,090000|10000|0|300"));
  // 10050 keeps index 0 (change -40); 10100 moved to index 2 (change 0);
  // 10000 on the bid side keeps index 0 (change +50).
  book.LoadPlayBook(Rec(10050, 10000,
                        u"090000|10050|60|0,090000|10070|5|0,090000|10100|250|0,090000|10000|0|350"));
  const ReplayBook::Levels l = book.CopyLevels();
  EXPECT_EQ(l.ask[0].change, -40);
  EXPECT_EQ(l.ask[1].change, 0);
  EXPECT_EQ(l.ask[2].change, 0);
  EXPECT_EQ(l.bid[0].change, 50);
  // The previous levels keep the first record as it was loaded: quantity 100 at index 0 and price
  // 10100 at index 1.
  EXPECT_EQ(l.prevAsk[0].askQty, 100);
  EXPECT_EQ(l.prevAsk[1].price, 10100);
  // A long time never gives a change.
  book.LoadPlayBook(Rec(10050, 10000, u"20240104090000|10050|10|0"));
  // The same price at the same index, 60 down to 10, still gives 0 here because the item's time is
  // long.
  EXPECT_EQ(book.CopyLevels().ask[0].change, 0);
}

// No master is set. The record's own time 93005 is kept as six zero-padded digits, and each item's
// text depends on its time and on the row level set here: the long time shows as month/day
// hour:minute on row 1, row 5 shows nothing, and the short time shows as hh:mm:ss on row 12.
TEST(ReplayBook, TimesAsTheLevelsShowThem) {
  ReplayBook book;
  book.LoadPlayBook(Rec(10050, 10000, u"20240104153012|10050|1|0,090012|10000|0|1", 0, 0, 93005));
  const ReplayBook::Levels l = book.CopyLevels();
  EXPECT_EQ(l.time.Kept(), u"093005");
  HOGA ask = l.ask[0];
  ask.level = 1;
  EXPECT_EQ(ask.GetTimeText(u""), u"01/04 15:30");  // today's date is never set
  HOGA bid = l.bid[0];
  bid.level = 5;
  EXPECT_EQ(bid.GetTimeText(u""), u"");
  bid.level = 12;
  EXPECT_EQ(bid.GetTimeText(u""), u"09:00:12");
}

// A side with more than 20 accepted items shows the first 20 and counts them
// all; the items past the 20th write nothing anywhere.
TEST(ReplayBook, TwentyFiveItemsOnOneSide) {
  // Item i sits at 10050 + 50i with quantity 10 + i, except the 25th.
  std::u16string levels;
  for (int i = 0; i < 25; ++i) {
    if (i) levels += u',';
    // The 25th is the largest: were it written it would set the scale.
    levels += u"090000|" + IntToText(10050 + 50 * i) + u"|" + IntToText(i == 24 ? 999999 : 10 + i) + u"|0";
  }
  ReplayBook book;
  const Packet m = Master(1);
  book.SetMaster(&m);
  book.LoadPlayBook(Rec(10050, 10000, levels));
  const ReplayBook::Levels l = book.CopyLevels();
  // All 25 accepted items are counted but only 20 rows hold a price. The scale is 29, the 20th
  // item's quantity, and the ask total is 10 + 11 + ... + 29 = 390, so the 999999 touched neither.
  EXPECT_EQ(l.askCount, 25);
  EXPECT_EQ(Prices(l.ask).size(), 20u);
  EXPECT_EQ(l.ask[19].price, 10050 + 50 * 19);
  EXPECT_EQ(l.maxQty, 29);
  std::int32_t sum = 0;
  for (int i = 0; i < 20; ++i) sum += 10 + i;
  EXPECT_EQ(l.totalAsk, sum);
}

TEST(ReplayBook, QuantitiesNear2To31) {
  // 2147483600 is 47 below the int32 maximum, so three of them overflow any plain 32-bit sum; the
  // 9990 item's eleven-digit quantity does not fit int32 at all.
  const std::u16string big = u"2147483600";
  std::u16string levels;
  for (int i = 0; i < 3; ++i) levels += u"090000|" + IntToText(10050 + 50 * i) + u"|" + big + u"|0,";
  levels += u"090000|10000|0|" + big + u",090000|9990|0|99999999999";
  ReplayBook book;
  const Packet m = Master(1);
  book.SetMaster(&m);
  book.LoadPlayBook(Rec(10050, 10000, levels));
  // Against the first record the change at 10050 is 1 - 2147483600 = -2147483599, which still fits
  // int32.
  book.LoadPlayBook(Rec(10050, 10000, u"090000|10050|1|0,090000|10000|0|2147483647"));
  ReplayBook::Levels l = book.CopyLevels();
  EXPECT_EQ(l.ask[0].change, 1 - 2147483600);
  // Reload the big one to check the sums and the bars.
  book.LoadPlayBook(Rec(10050, 10000, levels));
  l = book.CopyLevels();
  EXPECT_EQ(l.totalAsk, 2147483647);  // three near-limit quantities saturate
  EXPECT_EQ(l.totalBid, 2147483647);
  // Each ask is 2147483600, so a scale of 2147483647 can only come from the eleven-digit bid
  // quantity, read as the int32 maximum.
  EXPECT_EQ(l.maxQty, 2147483647);
  for (int i = 0; i < 3; ++i) {
    // Each near-limit quantity against that scale still draws a bar inside the ask area, with left
    // at least 1 and right at 239.
    const Rect bar = hoga_layout::AskBarRect(i, l.ask[i].askQty, l.maxQty);
    EXPECT_GE(bar.left, 1);
    EXPECT_EQ(bar.right, 239);
  }
  // With the scale at 1 (every time long), a huge quantity's bar stays in
  // its area.
  book.LoadPlayBook(Rec(10050, 10000, u"20240104090000|10050|1000000000|0"));
  l = book.CopyLevels();
  EXPECT_EQ(l.maxQty, 1);
  // A quantity of 1000000000 over a scale of 1 fills exactly the area, left 1 to right 239, and
  // does not run past it.
  const Rect bar = hoga_layout::AskBarRect(0, l.ask[0].askQty, l.maxQty);
  EXPECT_EQ(bar.left, 1);
  EXPECT_EQ(bar.right, 239);
}

TEST(ReplayBook, TheUnitBeforeAnyMasterIs5) {
  ReplayBook book;
  EXPECT_EQ(book.UnitAt(10000), 5);
  // No best ask, best bid 10000: the threshold is 10005 before any master.
  book.LoadPlayBook(Rec(0, 10000, u"090000|10005|1|0,090000|10004|1|0"));
  // The item at 10004, one below that threshold, is left off the ask side.
  EXPECT_EQ(Prices(book.CopyLevels().ask), (std::vector<std::int32_t>{10005}));
  // A code 0 packet (the player's first master) reads market and ETF 0 too.
  const Packet empty(0);
  book.SetMaster(&empty);
  EXPECT_EQ(book.UnitAt(10000), 5);
  const Packet kospi = Master(1);
  book.SetMaster(&kospi);
  // Market 1 gives 50 at 10000, and the ETF flag on the same market brings it back to 5.
  EXPECT_EQ(book.UnitAt(10000), 50);
  const Packet etf = Master(1, 1);
  book.SetMaster(&etf);
  EXPECT_EQ(book.UnitAt(10000), 5);
}

// ClearBook empties the rows and the totals but leaves the scale, the record time, the previous
// levels and the queued tick in place.
TEST(ReplayBook, ClearBookEmptiesTheLevelsAndKeepsTheRest) {
  ReplayBook book;
  const Packet m = Master(1);
  book.SetMaster(&m);
  book.LoadPlayBook(Rec(10050, 10000, u"090000|10050|100|0,090000|10000|0|300", 0, 0, 91500));
  book.LoadPlayBook(Rec(10050, 10000, u"090000|10050|120|0,090000|10000|0|310", 0, 0, 91505));
  CPKT tick;
  tick.price = 10050;
  tick.time = 91505;
  book.SetQuote(tick);
  const ReplayBook::Levels before = book.CopyLevels();
  book.ClearBook();
  const ReplayBook::Levels after = book.CopyLevels();
  EXPECT_TRUE(Prices(after.ask).empty());
  EXPECT_TRUE(Prices(after.bid).empty());
  EXPECT_EQ(after.totalAsk, 0);
  EXPECT_EQ(after.totalBid, 0);
  EXPECT_EQ(after.maxQty, before.maxQty);
  EXPECT_EQ(after.time, before.time);
  EXPECT_EQ(after.prevAsk[0].askQty, 100);
  EXPECT_EQ(after.prevBid[0].bidQty, 300);
  EXPECT_EQ(book.QueuedTicks(), 1u);
  // The next record meets an empty book: every shown row is drawn.
  test::MessageRecorder posted;
  book.Bind(posted, 7);
  // Binding and then taking the work drains the changes left by the earlier loads and the clear,
  // so the set read below holds only the next record's changes.
  ASSERT_TRUE(book.TakeWork(WindowMessage(RepaintRequest::kRepaintMessage)));
  book.LoadPlayBook(Rec(10050, 10000, u"090000|10050|120|0,090000|10000|0|310", 0, 0, 91510));
  const HogaChanges changed = book.PendingChanges();
  EXPECT_TRUE(changed.AskRow(0));
  EXPECT_TRUE(changed.BidRow(0));
  // Only rows that now hold a price are marked; row 1 is empty before and after.
  EXPECT_FALSE(changed.AskRow(1));
  EXPECT_EQ(book.CopyLevels().ask[0].change, 0);  // the previous level was empty
}

TEST(ReplayBook, ChangedSetsAndOneWakeUpAtATime) {
  test::MessageRecorder posted;
  ReplayBook book;
  const Packet m = Master(1);
  book.SetMaster(&m);
  book.LoadPlayBook(Rec(10050, 10000, u"090000|10050|100|0,090000|10100|50|0,090000|10000|0|300"));
  book.Bind(posted, 42);
  book.ClearTicks();  // the first request after binding posts
  EXPECT_EQ(posted.Count(RepaintRequest::kRepaintMessage), 1u);
  // The work carries the rows changed by the load made before binding (not the whole set),
  // together with the tick clear that was just requested.
  std::optional<ReplayBook::Work> work = book.TakeWork(WindowMessage(RepaintRequest::kRepaintMessage));
  ASSERT_TRUE(work);
  EXPECT_TRUE(work->changes.IsEverything() == false && work->changes.AskRow(0));
  EXPECT_TRUE(work->clearTicks);
  // Only the repaint message carries work; a packet event takes none.
  EXPECT_FALSE(book.TakeWork(WindowMessage(UM_PACKET_EVENT)));

  struct Step {
    const char* name;
    std::function<void()> act;
    std::function<bool(const HogaChanges&)> expect;
  };
  // A quantity change under a kept scale marks its row and the footer. A new scale, a new high or
  // a new low marks every row. A tick alone marks the day prices and never the footer, because the
  // book keeps its own totals.
  const std::vector<Step> steps = {
      {"one ask quantity changed, the scale kept",
       [&] { book.LoadPlayBook(Rec(10050, 10000, u"090000|10050|90|0,090000|10100|50|0,090000|10000|0|300")); },
       [](const HogaChanges& c) {
         return c.AskRow(0) && !c.AskRow(1) && !c.BidRow(0) && c.Footer() && !c.MasterValues();
       }},
      {"the scale changed: every row",
       [&] { book.LoadPlayBook(Rec(10050, 10000, u"090000|10050|900|0,090000|10100|50|0,090000|10000|0|300")); },
       [](const HogaChanges& c) {
         return c.AskRow(0) && c.AskRow(19) && c.BidRow(0) && c.BidRow(19) && c.Footer() && !c.IsEverything();
       }},
      {"a tick with the book's totals, high and low: the day prices",
       [&] {
         CPKT q = book.CopyQuote();
         q.price += 50;
         book.SetQuote(q);
       },
       [](const HogaChanges& c) { return c.DayPrices() && !c.AskRow(0) && !c.Footer(); }},
      {"a tick with other totals: the book keeps its own, the footer stays",
       [&] {
         CPKT q = book.CopyQuote();
         q.totalBid += 1000;
         q.totalAsk = 7;
         book.SetQuote(q);
       },
       [](const HogaChanges& c) { return c.DayPrices() && !c.Footer() && !c.AskRow(0) && !c.BidRow(19); }},
      {"a tick with a new high: every row",
       [&] {
         CPKT q = book.CopyQuote();
         q.high = 10500;
         book.SetQuote(q);
       },
       [](const HogaChanges& c) { return c.DayPrices() && c.AskRow(0) && c.BidRow(19) && !c.Footer(); }},
      {"a tick with a new low: every row",
       [&] {
         CPKT q = book.CopyQuote();
         q.low = 9500;
         book.SetQuote(q);
       },
       [](const HogaChanges& c) { return c.DayPrices() && c.AskRow(7) && c.BidRow(0) && !c.Footer(); }},
      {"the master", [&] { book.SetMaster(&m); }, [](const HogaChanges& c) { return c.MasterValues() && !c.Footer(); }},
      {"clearing: rows, footer and grid", [&] { book.ClearBook(); },
       [](const HogaChanges& c) { return c.AskRow(5) && c.BidRow(5) && c.Footer() && c.Grid() && !c.DayPrices(); }},
  };
  // Each act runs twice before the work is taken. The first posts the single wake-up and the
  // second only adds to the pending set, so the price step moves the price by 100 in all and each
  // check must hold after both rounds.
  for (const Step& s : steps) {
    posted.Clear();
    s.act();
    EXPECT_EQ(posted.Count(RepaintRequest::kRepaintMessage), 1u) << s.name;
    s.act();  // a second change while the wake-up waits posts nothing
    EXPECT_EQ(posted.Count(RepaintRequest::kRepaintMessage), 1u) << s.name;
    work = book.TakeWork(WindowMessage(RepaintRequest::kRepaintMessage));
    ASSERT_TRUE(work) << s.name;
    EXPECT_TRUE(s.expect(work->changes)) << s.name << ": " << work->changes.Bits();
    // Taking the work empties the pending set, which is what lets the next step's first act post
    // again.
    EXPECT_TRUE(book.PendingChanges().Empty()) << s.name;
  }
}

// A recorded tick line carries no book totals (only the records do): each
// trade between two records leaves the footer showing the last record's.
TEST(ReplayBook, TicksFromRecordedLinesKeepTheRecordsTotals) {
  // Two recorded tick lines at 09:00:03 are read by the player's own line reader, each giving one
  // tick, priced 10050 and 10100 and carrying no totals.
  std::vector<CPKT> ticks;
  for (std::int32_t price : {10050, 10100}) {
    test::QuoteFields f;
    f.time = 90003;
    f.price = price;
    ASSERT_EQ(ReadTickLines(f.Line(u'^'), ticks), 1);
  }
  ASSERT_EQ(ticks[0].totalBid, 0);
  ASSERT_EQ(ticks[0].totalAsk, 0);
  struct Case {
    const char* name;
    HOGAPLAY record;
    std::int32_t totalAsk;
    std::int32_t totalBid;
  };
  // The second case has no record totals, so the footer shows the summed asks, 8 + 4 = 12, and the
  // bid, 9.
  const std::vector<Case> cases = {
      {"totals of the record", Rec(10050, 10000, u"090000|10050|8|0,090000|10000|0|9", 52000, 61000), 61000, 52000},
      {"totals from the sums", Rec(10050, 10000, u"090000|10050|8|0,090000|10100|4|0,090000|10000|0|9"), 12, 9},
  };
  for (const Case& c : cases) {
    test::MessageRecorder posted;
    ReplayBook book;
    book.Bind(posted, 5);
    const Packet m = Master(1);
    book.SetMaster(&m);
    book.LoadPlayBook(c.record);
    // The record's totals differ from the empty book's, so its work marks the footer; each tick
    // after it must not.
    std::optional<ReplayBook::Work> work = book.TakeWork(WindowMessage(RepaintRequest::kRepaintMessage));
    ASSERT_TRUE(work) << c.name;
    EXPECT_TRUE(work->changes.Footer()) << c.name;
    for (const CPKT& tick : ticks) {
      book.SetQuote(tick);
      work = book.TakeWork(WindowMessage(RepaintRequest::kRepaintMessage));
      ASSERT_TRUE(work) << c.name;
      EXPECT_FALSE(work->changes.Footer()) << c.name;
      HogaPaintState s;
      book.CopyTo(s);
      EXPECT_EQ(s.totalAsk, c.totalAsk) << c.name;
      EXPECT_EQ(s.totalBid, c.totalBid) << c.name;
      EXPECT_EQ(book.CopyQuote().price, tick.price) << c.name;
    }
    // The next record sets them again.
    book.LoadPlayBook(Rec(10050, 10000, u"090000|10050|8|0,090000|10000|0|9", 53000, 60000));
    HogaPaintState s;
    book.CopyTo(s);
    EXPECT_EQ(s.totalAsk, 60000) << c.name;
    EXPECT_EQ(s.totalBid, 53000) << c.name;
  }
}

TEST(ReplayBook, TickRowsInOrderAndNoneFromBeforeAClear) {
  test::MessageRecorder posted;
  ReplayBook book;
  book.Bind(posted, 3);
  // Three ticks queued before any work is taken come out oldest first, and their code text is not
  // carried into the queued copies.
  for (int i = 0; i < 3; ++i) {
    CPKT t;
    t.time = 90000 + i;
    t.code = u"not copied";
    book.SetQuote(t);
  }
  std::optional<ReplayBook::Work> work = book.TakeWork(WindowMessage(RepaintRequest::kRepaintMessage));
  ASSERT_TRUE(work);
  ASSERT_EQ(work->ticks.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(work->ticks[i].time, 90000 + i);
  EXPECT_TRUE(work->ticks[0].code.empty());
  // ClearTicks was never called, so the flag stays false.
  EXPECT_FALSE(work->clearTicks);

  CPKT old;
  old.time = 1;
  book.SetQuote(old);
  const std::uint64_t generation = book.TickGeneration();
  // ClearTicks drops the queued tick with time 1 and advances the generation by one. Only the tick
  // queued after it reaches the work, and that work is flagged to clear.
  book.ClearTicks();
  EXPECT_EQ(book.TickGeneration(), generation + 1);
  CPKT fresh;
  fresh.time = 2;
  book.SetQuote(fresh);
  work = book.TakeWork(WindowMessage(RepaintRequest::kRepaintMessage));
  ASSERT_TRUE(work);
  EXPECT_TRUE(work->clearTicks);
  ASSERT_EQ(work->ticks.size(), 1u);
  EXPECT_EQ(work->ticks[0].time, 2);

  // More than the list keeps: only the newest 50 wait.
  for (int i = 0; i < 70; ++i) {
    CPKT t;
    t.time = i;
    book.SetQuote(t);
  }
  EXPECT_EQ(book.QueuedTicks(), ReplayBook::kMaxQueuedTicks);
  work = book.TakeWork(WindowMessage(RepaintRequest::kRepaintMessage));
  ASSERT_TRUE(work);
  // Of the 70 ticks, 70 - 50 = 20 of the oldest are dropped, so the first one left has time 20 and
  // the last has time 69.
  EXPECT_EQ(work->ticks.front().time, 20);
  EXPECT_EQ(work->ticks.back().time, 69);
}

TEST(ReplayBook, WhatThePaintersRead) {
  ReplayBook book;
  const Packet m = Master(1);
  // SetCode names the stock whose master may show; a master with another code is still taken, but
  // MasterShows reads false for it.
  book.SetCode(u"005930");
  book.SetMaster(&m);
  CPKT q;
  q.open = 10000;
  q.high = 10200;
  q.low = 9900;
  book.SetQuote(q);
  book.LoadPlayBook(Rec(10050, 10000, u"090000|10050|8|0,090000|10000|0|9", 0, 0, 90005));
  HogaPaintState s;
  s.m_today = u"20240105";
  s.m_askTotalChange = 5;
  // CopyTo overwrites the fields it owns, so the values planted beforehand, a today text and a
  // total change of 5, come back empty and 0.
  book.CopyTo(s);
  EXPECT_TRUE(s.m_today.empty());
  EXPECT_EQ(s.m_askTotalChange, 0);
  EXPECT_EQ(s.m_bidTotalChange, 0);
  EXPECT_EQ(s.m_basePrice, 10000);
  EXPECT_EQ(s.high, 10200);
  EXPECT_EQ(s.totalAsk, 8);
  EXPECT_EQ(s.totalBid, 9);
  EXPECT_EQ(s.m_time.Kept(), u"090005");
  EXPECT_TRUE(hoga_layout::MasterShows(s));
  EXPECT_EQ(s.per, u"12.5");
  // A master of another stock shows nothing.
  const Packet other = Master(1, 0, u"000660");
  book.SetMaster(&other);
  book.CopyTo(s);
  EXPECT_FALSE(hoga_layout::MasterShows(s));
  // The packet may go once it has been handed over.
  {
    // The checks after the block read this packet's values once it is destroyed, so SetMaster must
    // take what it needs during the call: KPRC 10000, and market 2, whose unit at 100000 is 100.
    Packet temporary = Master(2);
    book.SetMaster(&temporary);
  }
  book.CopyTo(s);
  EXPECT_EQ(s.kprc, 10000);
  EXPECT_EQ(book.UnitAt(100000), 100);  // KOSDAQ
}

}  // namespace
}  // namespace yul
