// The order-book worker: packet sequences as the socket routes them, and the
// notices, window work and book they leave.
#include "market/model/hoga_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "market/model/hoga_paint_state.h"
#include "market/model/hoga_window_work.h"
#include "market/model/quote_notice.h"
#include "market_model/hoga_worker_fixture.h"
#include "session/kj_data.h"
#include "session/window_messages.h"

namespace yul::test {
namespace {

using Strings = std::vector<std::string>;

constexpr std::uintptr_t kSnapshotCode = 3003;
constexpr std::uintptr_t kPushCode = 2002;

std::vector<std::int32_t> Prices(const std::array<HOGA, 20>& side) {
  std::vector<std::int32_t> out;
  for (const HOGA& h : side) out.push_back(h.price);
  while (!out.empty() && out.back() == 0) out.pop_back();
  return out;
}

// The book as the painters would see it: both sides' prices and quantities,
// the totals and the book time.
std::string BookOf(const HogaPaintState& s) {
  std::string out;
  for (const HOGA& h : s.bid) out += std::to_string(h.price) + "/" + std::to_string(h.bidQty) + " ";
  out += "| ";
  for (const HOGA& h : s.ask) out += std::to_string(h.price) + "/" + std::to_string(h.askQty) + " ";
  out += "| " + std::to_string(s.totalBid) + " " + std::to_string(s.totalAsk) + " " + std::to_string(s.m_maxQty);
  for (char16_t c : s.m_time.Kept()) out.push_back(static_cast<char>(c));
  return out;
}

class HogaWorkerTest : public HogaWorkerFixture {
 protected:
  HogaPaintState State() const {
    HogaPaintState s;
    worker->CopyPaintState(s);
    return s;
  }
  // The last post's payload of a type, to a target.
  template <typename T>
  T* LastPayload(WindowHandle target, std::uint32_t code) {
    for (auto it = recorder.got.rbegin(); it != recorder.got.rend(); ++it) {
      if (it->target == target && it->code == code) return it->Payload<T>();
    }
    return nullptr;
  }
};

TEST_F(HogaWorkerTest, EveryPacketIsHandedOnOnceOrSpent) {
  Packet unknown(9999);
  const std::vector<Packet> packets = {Minutes(u"20240105090000|300|100"), Chart(1), Chart(2), Chart(3),
                                       Push(u"JHO", u"", u"1|2"), unknown, Memo(u"999999", u"x")};
  ASSERT_TRUE(Feed(packets));
  EXPECT_EQ(Notices(true), (Strings{N(kRatio, UM_PACKET_EVENT, 3015, 0), N(kChart, UM_PACKET_EVENT, 3011, 0),
                                    N(kChart, UM_PACKET_EVENT, 3011, 0)}));
  // The packets handed on are the ones that came, owned by their messages.
  ASSERT_EQ(recorder.got.size(), 3u);
  EXPECT_EQ(recorder.got[0].packet->GetText(), packets[0].GetText());
  EXPECT_EQ(recorder.got[1].packet->GetText(), packets[1].GetText());
  EXPECT_EQ(recorder.got[2].packet->GetText(), packets[2].GetText());
  // The other four go back to the recycler. The three handed on stay
  // charged until their windows are done with them, then nothing is.
  worker->Stop();
  worker->Drain();
  EXPECT_EQ(dm->Recycler().Kept(), 4u);
  std::size_t held = 0;
  for (const auto& g : recorder.got) held += ReceiveBudget::kMessageBytes + ReceiveBudget::BytesOf(*g.packet);
  EXPECT_EQ(dm->Budget().Bytes(), held);
  recorder.Clear();
  EXPECT_EQ(dm->Budget().Bytes(), 0u);
}

TEST_F(HogaWorkerTest, ASnapshotTellsThePanesInOrderAndHandsItsWindowWorkToTheView) {
  AddMaster(u"000100", u"알파");
  const std::u16string trades = QuoteLine(u"000100", 10050, 10000, 92959) + u"\n\n" + QuoteLine(u"000100", 9950, 10000, 92958);
  ASSERT_TRUE(Feed({Snapshot({.code = u"000100", .cmap = trades})}));
  EXPECT_EQ(Notices(true),
            (Strings{N(kChart, UM_PACKET_EVENT, kSnapshotCode, kView), N(kView, hoga_work::kTickRows, 0, 0),
                     N(kView, hoga_work::kBindTile, 0, 0), N(kTopBar, UM_QUOTE_CHANGED, kView, 0),
                     N(kTile, UM_PACKET_EVENT, kPushCode, 0), N(kView, RepaintRequest::kRepaintMessage, 0, 0)}));
  // The chart pane learns the code with the message, not from the view.
  ASSERT_NE(recorder.got[0].Payload<std::u16string>(), nullptr);
  EXPECT_EQ(*recorder.got[0].Payload<std::u16string>(), u"000100");
  // The tick list is emptied, takes the trades in their order and the quote
  // above them.
  const auto* ticks = recorder.got[1].Payload<hoga_work::HogaTickRows>();
  ASSERT_NE(ticks, nullptr);
  EXPECT_TRUE(ticks->clearFirst);
  ASSERT_EQ(ticks->rows.size(), 3u);
  EXPECT_EQ(ticks->rows[0].first, 0);
  EXPECT_EQ(ticks->rows[0].second.price, 10050);
  EXPECT_EQ(ticks->rows[1].first, 1);
  EXPECT_EQ(ticks->rows[1].second.price, 9950);
  EXPECT_EQ(ticks->rows[2].first, 0);
  EXPECT_EQ(ticks->rows[2].second.price, 10000);
  // Everything is to be repainted; the record names the stock.
  EXPECT_TRUE(worker->TakeChanges().IsEverything());
  ASSERT_NE(worker->Record(), nullptr);
  worker->Read([&] {
    EXPECT_EQ(worker->Record()->SHCODE, u"000100");
    EXPECT_EQ(worker->Record()->HNAME, u"알파");
  });
  EXPECT_EQ(worker->GetCurrentCode(), u"000100");
  const HogaPaintState s = State();
  EXPECT_EQ(s.m_code, u"000100");
  EXPECT_EQ(s.m_today, u"20240105");
  EXPECT_EQ(s.m_basePrice, 10000);
  EXPECT_EQ(Prices(s.bid).front(), 10000);
  EXPECT_EQ(Prices(s.ask).front(), 10050);
}

// The tick list as CHogaChe::AddTick keeps it: a row goes in at its place
// (at the end when past it), and past 50 rows the last one goes.
void AddTickRow(std::vector<std::int32_t>& list, int row, std::int32_t price) {
  list.insert(list.begin() + std::min<std::size_t>(static_cast<std::size_t>(row), list.size()), price);
  if (list.size() > static_cast<std::size_t>(hoga_work::kMaxTickRows)) list.pop_back();
}

// However many trades a snapshot brings, it hands over no more rows than the
// list keeps, and the list ends as it would with every line added.
TEST_F(HogaWorkerTest, ASnapshotHandsOverOnlyTheTradesTheTickListKeeps) {
  AddMaster(u"000100", u"알파");
  for (const int lines : {0, 1, 48, 49, 50, 51, 5000}) {
    SCOPED_TRACE(lines);
    std::u16string cmap;
    std::vector<std::int32_t> expected;
    for (int i = 0; i < lines; ++i) {
      cmap += QuoteLine(u"000100", 20000 + i, 10000, 92959) + (i % 7 == 0 ? u"\n\n" : u"\n");
      AddTickRow(expected, i, 20000 + i);
    }
    AddTickRow(expected, 0, 10000);  // the quote on top
    recorder.Clear();
    ASSERT_TRUE(Feed({Snapshot({.code = u"000100", .cmap = cmap})}));
    const hoga_work::HogaTickRows* ticks = nullptr;
    for (const auto& g : recorder.got) {
      if (g.code == hoga_work::kTickRows) ticks = g.Payload<hoga_work::HogaTickRows>();
    }
    ASSERT_NE(ticks, nullptr);
    EXPECT_TRUE(ticks->clearFirst);
    EXPECT_LE(ticks->rows.size(), static_cast<std::size_t>(hoga_work::kMaxTickRows));
    std::vector<std::int32_t> list;
    for (const auto& [row, quote] : ticks->rows) AddTickRow(list, row, quote.price);
    EXPECT_EQ(list, expected);
  }
}

TEST_F(HogaWorkerTest, TheSecondStockReplacesTheFirstAndTheFirstsPushesAreIgnored) {
  AddMaster(u"000100", u"알파");
  AddMaster(u"000200", u"베타");
  std::vector<BookLevel> other;
  for (int k = 0; k < 10; ++k) other.push_back({20100 + 50 * k, 20000 - 50 * k, 7, 9});
  ASSERT_TRUE(Feed({Snapshot({.code = u"000100", .hmap = u"20240105090000|9900|55|0"}),
                    Snapshot({.code = u"000200", .quote = QuoteLine(u"000200", 20000, 20000), .hpkt = BookLine(u"093001", other)})}));
  const HogaPaintState afterSecond = State();
  EXPECT_EQ(Prices(afterSecond.bid).front(), 20000);
  recorder.Clear();
  ASSERT_TRUE(Feed({Push(u"HOGA", u"000100", SimpleBook(u"093002", 500)),
                    PricePush(u"000100", QuoteLine(u"000100", 10100))}));
  EXPECT_TRUE(recorder.got.empty()) << recorder.Summary().front();
  EXPECT_EQ(BookOf(State()), BookOf(afterSecond));
  EXPECT_EQ(worker->CopyQuote().quote.price, 20000);
  EXPECT_EQ(worker->GetCurrentCode(), u"000200");
}

TEST_F(HogaWorkerTest, LetterCase) {
  AddMaster(u"Q12345", u"큐");
  ASSERT_TRUE(Feed({Snapshot({.code = u"Q12345", .quote = QuoteLine(u"Q12345", 10000)})}));
  const std::string before = BookOf(State());
  worker->TakeChanges();
  recorder.Clear();
  // RES and STKCD compare exactly; the memo's code ignores ASCII case.
  ASSERT_TRUE(Feed({Push(u"hoga", u"Q12345", SimpleBook(u"093005", 900)), Push(u"HOGA", u"q12345", SimpleBook(u"093006", 900)),
                    Memo(u"q12345", u"목표가 $52,000 @ 메모")}));
  EXPECT_EQ(Notices(true), (Strings{N(kView, hoga_work::kMemoText, 0, 0)}));
  ASSERT_NE(recorder.got[0].Payload<std::u16string>(), nullptr);
  EXPECT_EQ(*recorder.got[0].Payload<std::u16string>(), u"목표가 $52,000 @ 메모");
  EXPECT_EQ(BookOf(State()), before);
  EXPECT_TRUE(worker->TakeChanges().Empty());
}

TEST_F(HogaWorkerTest, ChartDataGoesToTheChartPaneOrTheReplayWindow) {
  ASSERT_TRUE(Feed({Chart(2), Chart(3)}));
  worker->SetReplayWindow(kReplay);
  ASSERT_TRUE(Feed({Chart(3), Chart(4), Chart(1)}));
  EXPECT_EQ(Notices(), (Strings{N(kChart, UM_PACKET_EVENT, 3011, 0), N(kReplay, UM_PACKET_EVENT, 3011, 0),
                                N(kReplay, UM_PACKET_EVENT, 3011, 0), N(kChart, UM_PACKET_EVENT, 3011, 0)}));
  worker->Stop();
  worker->Drain();
  EXPECT_EQ(dm->Recycler().Kept(), 1u);  // the 3 while no replay window was open
}

TEST_F(HogaWorkerTest, WithoutAnyMasterTheFillStepsByFive) {
  // One live level each side; the history has a bid 5 below and one 50 below.
  const std::u16string hpkt = BookLine(u"093000", {{10050, 10000, 10, 20}});
  ASSERT_TRUE(Feed({Snapshot({.code = u"000300", .hmap = u"20240105090000|9995|7|0\n20240105090000|9950|8|0",
                              .hpkt = hpkt, .hname = u"자체이름"})}));
  EXPECT_EQ(Prices(State().bid), (std::vector<std::int32_t>{10000, 9995, 9950}));
  worker->Read([&] { EXPECT_EQ(worker->Record()->HNAME, u"자체이름"); });
}

struct NameCase {
  const char* what;
  std::u16string secondCode;
  bool secondInMaster;
  std::u16string secondOwnName;
  std::u16string recordName;
};

class HogaWorkerNameTest : public HogaWorkerTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(HogaWorkerNameTest, OnlyTheStocksOwnMasterNamesTheRecord) {
  const NameCase& c = GetParam();
  AddMaster(u"000100", u"알파", 1, 0, 10000);
  if (c.secondInMaster) AddMaster(c.secondCode, u"감마", 2, 0, 20000);
  const std::u16string hmap = u"20240105090000|9995|7|0\n20240105090000|9950|8|0";
  const std::u16string hpkt = BookLine(u"093000", {{10050, 10000, 10, 20}});
  ASSERT_TRUE(Feed({Snapshot({.code = u"000100"}),
                    Snapshot({.code = c.secondCode, .quote = QuoteLine(c.secondCode, 10000), .hmap = hmap, .hpkt = hpkt,
                              .hname = c.secondOwnName})}));
  worker->Read([&] { EXPECT_EQ(worker->Record()->HNAME, c.recordName) << c.what; });
  const HogaPaintState s = State();
  if (c.secondInMaster) {
    EXPECT_EQ(s.m_basePrice, 20000);
  } else {
    // The previous master and base price still serve the book: KOSPI steps
    // of 50 from 10000 never look at 9995.
    EXPECT_EQ(s.m_basePrice, 10000) << c.what;
    EXPECT_EQ(Prices(s.bid), (std::vector<std::int32_t>{10000, 9950})) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, HogaWorkerNameTest,
    ::testing::Values(NameCase{"in the master", u"000400", true, u"", u"감마"},
                      NameCase{"in the master, own name too", u"000400", true, u"자체", u"감마"},
                      NameCase{"missing, with its own name", u"000500", false, u"자체", u"자체"},
                      NameCase{"missing, no name at all", u"000500", false, u"", u""}));

TEST_F(HogaWorkerTest, AShortBookLineShowsTheHistoryFromTheBestPrices) {
  AddMaster(u"000600", u"델타", 1, 0, 71000);
  // The quote's best ask 71300 and best bid 71200 start the fills.
  const std::u16string hmap =
      u"20240105090000|71200|5|0\n20240105090000|71100|6|0\n20240105090000|71000|7|0\n"
      u"20240105090000|71300|0|8\n20240105090000|71400|0|9";
  QuoteFields q;
  q.code = u"000600";
  ASSERT_TRUE(Feed({Snapshot({.code = u"000600", .quote = q.Line(), .hmap = hmap, .hpkt = u"093000|1|2"})}));
  const HogaPaintState s = State();
  EXPECT_EQ(Prices(s.bid), (std::vector<std::int32_t>{71200, 71100, 71000}));
  EXPECT_EQ(Prices(s.ask), (std::vector<std::int32_t>{71300, 71400}));
  EXPECT_EQ(s.bid[0].bidQty, 5);
}

TEST_F(HogaWorkerTest, APricePushBeforeAnySnapshot) {
  // No stock yet: the code and the push's STKCD are both empty.
  ASSERT_TRUE(Feed({PricePush(u"", QuoteLine(u"", 10300))}));
  EXPECT_EQ(Notices(true), (Strings{N(kView, hoga_work::kTickRows, 0, 0), N(kChart, UM_QUOTE_CHANGED, kView, 0),
                                    N(kTopBar, UM_QUOTE_CHANGED, kView, 0), N(kTile, UM_PACKET_EVENT, kPushCode, 0),
                                    N(kView, RepaintRequest::kRepaintMessage, 0, 0)}));
  EXPECT_EQ(worker->CopyQuote().quote.price, 10300);
  const HogaChanges changes = worker->TakeChanges();
  EXPECT_TRUE(changes.DayPrices());
  EXPECT_FALSE(changes.IsEverything());
  const auto* ticks = recorder.got[0].Payload<hoga_work::HogaTickRows>();
  ASSERT_NE(ticks, nullptr);
  EXPECT_FALSE(ticks->clearFirst);
  ASSERT_EQ(ticks->rows.size(), 1u);
  EXPECT_EQ(ticks->rows[0].second.price, 10300);
  EXPECT_EQ(worker->Record(), nullptr);
}

TEST_F(HogaWorkerTest, TheChartPaneGetsEveryPricePushWithItsOwnQuote) {
  AddMaster(u"000100", u"알파", 1, 0, 10000);
  ASSERT_TRUE(Feed({Snapshot({.code = u"000100"})}));
  recorder.Clear();
  struct Step {
    std::u16string data;
    bool lineRead;
    std::int32_t valid;
    std::int32_t price;
  };
  const std::vector<Step> steps = {
      {QuoteLine(u"000100", 10100), true, 1, 10100},
      {QuoteLine(u"000100", 10200), true, 1, 10200},
      {QuoteLine(u"000100", 10300), true, 1, 10300},
      {u"093005|2|300", false, 0, 10300},  // a short line: older fields stay
      {u"", false, 1, 10000},              // no line: the master's price
  };
  std::vector<Packet> pushes;
  for (const Step& s : steps) pushes.push_back(PricePush(u"000100", s.data));
  ASSERT_TRUE(Feed(pushes));
  std::vector<const QuoteNotice*> notices;
  for (const auto& g : recorder.got) {
    if (g.target == kChart) {
      EXPECT_EQ(g.code, UM_QUOTE_CHANGED);
      EXPECT_EQ(g.wParam, kView);
      notices.push_back(g.Payload<QuoteNotice>());
    }
  }
  ASSERT_EQ(notices.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ASSERT_NE(notices[i], nullptr);
    EXPECT_EQ(notices[i]->lineRead, steps[i].lineRead) << i;
    EXPECT_EQ(notices[i]->quote.valid, steps[i].valid) << i;
    EXPECT_EQ(notices[i]->quote.price, steps[i].price) << i;
  }
  EXPECT_EQ(recorder.Count(UM_QUOTE_CHANGED), 2 * steps.size());  // the top bar's too
}

TEST_F(HogaWorkerTest, ABookPushRepaintsWhatChangedAndTellsTheRatioPane) {
  AddMaster(u"000100", u"알파");
  ASSERT_TRUE(Feed({Snapshot({.code = u"000100", .hpkt = SimpleBook(u"093000", 100)})}));
  // The UI thread has taken the snapshot's repaint.
  ASSERT_TRUE(worker->Repaint().Take(WindowMessage(RepaintRequest::kRepaintMessage)));
  worker->TakeChanges();
  recorder.Clear();
  // One quantity changes; the bar scale (the largest quantity) stays.
  std::vector<BookLevel> levels;
  for (int k = 0; k < 10; ++k) levels.push_back({10050 + 50 * k, 10000 - 50 * k, 100 + k, 100 + 2 * k});
  levels[3].bidQty = 101;
  ASSERT_TRUE(Feed({Push(u"HOGA", u"000100", BookLine(u"093010", levels))}));
  EXPECT_EQ(Notices(true), (Strings{N(kView, RepaintRequest::kRepaintMessage, 0, 0), N(kRatio, UM_QUOTE_CHANGED, kView, 0)}));
  const HogaChanges changes = worker->TakeChanges();
  EXPECT_TRUE(changes.BidRow(3));
  EXPECT_FALSE(changes.BidRow(2));
  EXPECT_FALSE(changes.AskRow(3));
  EXPECT_TRUE(changes.Footer());
  EXPECT_EQ(worker->CopyQuote().time, u"093010");
}

TEST_F(HogaWorkerTest, APricePushRepaintsTheRowsWhenTheDayRangeMovesAndTheFooterWhenTheTotalsDo) {
  AddMaster(u"000100", u"알파");
  ASSERT_TRUE(Feed({Snapshot({.code = u"000100"}), PricePush(u"000100", QuoteLine(u"000100", 10000), u"1000", u"2000")}));
  worker->TakeChanges();
  // Same range, same totals: the day cells alone.
  ASSERT_TRUE(Feed({PricePush(u"000100", QuoteLine(u"000100", 10000), u"1000", u"2000")}));
  HogaChanges c = worker->TakeChanges();
  EXPECT_TRUE(c.DayPrices());
  EXPECT_FALSE(c.Footer());
  EXPECT_FALSE(c.BidRow(0));
  // A new high and new totals.
  ASSERT_TRUE(Feed({PricePush(u"000100", QuoteLine(u"000100", 10400), u"1500", u"2000")}));
  c = worker->TakeChanges();
  EXPECT_TRUE(c.Footer());
  EXPECT_TRUE(c.BidRow(0) && c.AskRow(19));
}

TEST_F(HogaWorkerTest, ThePlayersSelectionCopiesTheBooksMasterEntry) {
  EXPECT_FALSE(worker->MakePlayerSelection().has_value());
  AddMaster(u"000100", u"알파");
  ASSERT_TRUE(Feed({Snapshot({.code = u"000100"})}));
  std::optional<WindowMessage> select = worker->MakePlayerSelection();
  ASSERT_TRUE(select.has_value());
  EXPECT_EQ(select->code, UM_SELECT_STOCK);
  ASSERT_NE(select->Peek<Packet>(), nullptr);
  EXPECT_EQ(select->Peek<Packet>()->GetValue(tag::HNAME), u"알파");
}

}  // namespace
}  // namespace yul::test
