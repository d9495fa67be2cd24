// The main window's chart pane without its windows: the request pair of a
// new stock and the requests again for stale candles (read back from a real
// socket), the routing of chart replies, the fold of each price notice, the
// pause while a chart waits for its reply, and where the bar between the
// charts stands.
#include "chart/model/chart_pane_model.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "chart/model/chart_pane_layout.h"
#include "chart/model/chart_reply_wait.h"
#include "chart/model/chart_request.h"
#include "chart/model/chart_window_model.h"
#include "chart_model/chart_lines.h"
#include "market/model/quote_notice.h"
#include "platform/core/headless_loop.h"
#include "session/data_manager.h"
#include "session/input_bounds.h"
#include "session/kj_socket.h"
#include "session/payload_codec.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "session/wire_test_support.h"
#include "support/message_recorder.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
using test::Candle;
using test::ChartText;
using test::DailyCandles;
using test::MinuteCandles;
using test::Quote;

constexpr std::int32_t kToday = 20240105;
constexpr WindowHandle kPane = 7;
constexpr WindowHandle kView = 3;

class IdentityDecoder final : public IPayloadDecoder {
 public:
  std::u16string Decode(std::u16string_view encoded) const override { return std::u16string(encoded); }
};

// The chart window's model behind the pane's interface, as the chart window
// forwards to it.
class ModelChart final : public IPaneChart {
 public:
  ModelChart(std::int32_t id, std::u16string_view period) : id_(id) { model.SetPeriod(period); }
  std::int32_t ChartId() const override { return id_; }
  const std::u16string& GetPeriod() const override { return model.Period(); }
  const std::u16string& GetCode() const override { return code_; }
  void SetCode(std::u16string_view code) override { code_.assign(code); }
  void OnRequestSent(const Packet& request, std::uint64_t connection, bool pausing) override {
    model.OnRequestSent(request, connection, pausing, env.now);
  }
  const ChartReplyWait& ReplyWait() const override { return model.ReplyWait(); }
  void SetChartData(std::u16string_view data, std::u16string_view line) override {
    model.SetChartData(data, line, code_, env);
    ++replies;
  }
  void RefuseChartData(std::u16string_view line) override { model.RefuseChartData(line, code_, env); }
  void UpdateQuote(const CPKT& quote, bool lineRead) override { model.UpdateQuote(quote, lineRead, code_, env); }
  std::int32_t UpdateTick(std::int32_t flag) override { return model.UpdateTick(flag, env); }

  std::vector<TICK> Candles() const {
    std::vector<TICK> out;
    for (std::int32_t i = 0; i < model.Series()->Count(); ++i) out.push_back(*model.Series()->GetTick(i));
    return out;
  }
  const TICK Newest() const { return *model.Series()->GetTick(0); }

  ChartWindowModel model;
  ChartEnv env{kToday, true, 0};
  int replies = 0;

 private:
  std::int32_t id_;
  std::u16string code_ = u"000000";
};

bool SameCandles(const std::vector<TICK>& a, const std::vector<TICK>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const TICK& x = a[i];
    const TICK& y = b[i];
    if (x.date != y.date || x.time != y.time || x.open != y.open || x.high != y.high || x.low != y.low ||
        x.close != y.close || x.volume != y.volume || x.prevClose != y.prevClose)
      return false;
  }
  return true;
}

// A price push as the order-book view's worker reads it, and the notice it
// posts to the pane with its own copy of the quote.
WindowMessage Notice(const Quote& q, bool lineRead = true) {
  auto notice = std::make_unique<QuoteNotice>();
  notice->quote.code = u"005930";
  notice->quote.ParseLine(q.Line(), u'|', nullptr);
  notice->lineRead = lineRead;
  return WindowMessage(UM_QUOTE_CHANGED, kView, 0).With(std::move(notice));
}

WindowMessage NewStock(std::u16string code) {
  return WindowMessage(UM_PACKET_EVENT, static_cast<std::uintptr_t>(gbn::kStockSnapshot), kView)
      .With(std::make_unique<std::u16string>(std::move(code)));
}

WindowMessage Reply(std::int32_t chartId, const std::u16string& data, const std::u16string& line = u"") {
  auto p = std::make_unique<Packet>(gbn::kChartData);
  p->AddIntValue(tag::CHART_ID, chartId);
  p->AddValue(tag::DATA, data);
  if (!line.empty()) p->AddValue(tag::CPKT, line);
  return WindowMessage(UM_PACKET_EVENT, static_cast<std::uintptr_t>(gbn::kChartData), 0).With(std::move(p));
}

std::u16string Request(const char16_t* code, const char16_t* period, int id, int cnt = 0) {
  std::u16string t = std::u16string(u"<PKT><GBN>3011</GBN><STKCD>") + code + u"</STKCD><TM>" + period +
                     u"</TM><CHART_ID>" + IntToText(id) + u"</CHART_ID>";
  if (cnt != 0) t += u"<CNT>" + IntToText(cnt) + u"</CNT>";
  return t + u"</PKT>";
}

class ChartPane : public ::testing::Test {
 protected:
  ChartPane() : dm_(dir_.path()) {}
  ~ChartPane() override {
    socket_.reset();
    if (fd_ >= 0) ::close(fd_);
  }

  // A socket connected to the listener; the opening packet is read off.
  void Connect() {
    socket_ = std::make_unique<CKJSocket>(loop_, dm_, u"tester");
    ASSERT_EQ(socket_->ConnectServer(u"127.0.0.1", server_.port()), 0);
    fd_ = server_.Accept();
    ASSERT_GE(fd_, 0);
    ASSERT_TRUE(loop_.RunUntil([&] { return socket_->IsConnected(); }, 10s));
    ASSERT_FALSE(test::ReadUntilNul(fd_).empty());
  }
  // What the socket sent since, packet by packet (what is there within
  // `wait`).
  std::vector<std::string> Sent(std::chrono::milliseconds wait = 200ms) {
    std::vector<std::string> out;
    pollfd p{fd_, POLLIN, 0};
    while (::poll(&p, 1, static_cast<int>(wait.count())) == 1) {
      const std::string one = test::ReadUntilNul(fd_);
      if (one.empty()) break;
      out.push_back(one);
    }
    return out;
  }
  void Deliver(WindowMessage message) { EXPECT_TRUE(model_.OnMessage(message, socket_.get(), decoder_)); }
  // The view's notices as posted (queued before the pane's turn), then
  // handed to the pane in order.
  void DeliverQueued() {
    for (auto& g : posted_.got) model_.OnMessage(g.message, socket_.get(), decoder_);
    posted_.Clear();
  }

  test::ScratchFolder dir_;
  CDataManager dm_;
  HeadlessLoop loop_;
  test::Listener server_;
  std::unique_ptr<CKJSocket> socket_;
  int fd_ = -1;
  IdentityDecoder decoder_;
  test::MessageRecorder posted_;
  ModelChart left_{1, u"D"};
  ModelChart right_{2, u"m1"};
  ChartPaneModel model_{left_, right_};
};

struct PairCase {
  const char16_t* left;
  const char16_t* right;
  int leftCnt;
  int rightCnt;
};
class ChartPaneRequests : public ChartPane, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ChartPaneRequests, ANewStockAsksForBothChartsTagsInOrder) {
  const PairCase& c = GetParam();
  left_.model.ChoosePeriod(c.left);
  right_.model.ChoosePeriod(c.right);
  Connect();
  Deliver(NewStock(u"000660"));
  EXPECT_EQ(left_.GetCode(), u"000660");
  EXPECT_EQ(right_.GetCode(), u"000660");
  EXPECT_EQ(Sent(), (std::vector<std::string>{test::Wire(Request(u"000660", c.left, 1, c.leftCnt)),
                                              test::Wire(Request(u"000660", c.right, 2, c.rightCnt))}));
}
INSTANTIATE_TEST_SUITE_P(Periods, ChartPaneRequests,
                         ::testing::Values(PairCase{u"M", u"m1", 0, 1200}, PairCase{u"D", u"m1", 1200, 1200},
                                           PairCase{u"D", u"m5", 1200, 400}, PairCase{u"J", u"D", 0, 1200},
                                           PairCase{u"m1", u"M", 1200, 400}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ChartPane, WithoutAConnectionNothingGoesOutAndTheCodesAreSetAllTheSame) {
  Deliver(NewStock(u"000660"));  // no socket
  EXPECT_EQ(left_.GetCode(), u"000660");
  EXPECT_EQ(right_.GetCode(), u"000660");
  // A socket that is not connected sends nothing, and no chart waits for a
  // reply that cannot come.
  socket_ = std::make_unique<CKJSocket>(loop_, dm_, u"tester");
  Deliver(NewStock(u"005930"));
  EXPECT_EQ(right_.GetCode(), u"005930");
  EXPECT_FALSE(model_.Wait(0).IsWaiting());
  EXPECT_FALSE(model_.Wait(1).IsWaiting());
}

TEST_F(ChartPane, StaleMinuteCandlesAreAskedForAgainOnEveryQuoteUntilFreshDataCame) {
  Connect();
  for (const char16_t* period : {u"m5", u"m1"}) {
    SCOPED_TRACE(std::string(period, period + 2));
    right_.model.SetPeriod(period);
    right_.SetCode(u"005930");
    // The newest candle lies on the day before the business date; the market is open.
    right_.SetChartData(ChartText(MinuteCandles(kToday - 1, 152900, 50)), u"");
    const int cnt = period == std::u16string(u"m5") ? 400 : 1200;
    Quote q;
    q.time = 93010;
    Deliver(Notice(q));
    q.time = 93020;
    Deliver(Notice(q));
    EXPECT_EQ(Sent(), (std::vector<std::string>{test::Wire(Request(u"005930", period, 2, cnt)),
                                                test::Wire(Request(u"005930", period, 2, cnt))}));
    // A request again does not pause the chart: its replies come back, and
    // today's candles end the requests.
    EXPECT_FALSE(model_.Wait(1).IsWaiting());
    Deliver(Reply(2, ChartText(MinuteCandles(kToday - 1, 152900, 50))));
    Deliver(Reply(2, ChartText(MinuteCandles(kToday, 93000, 50))));
    q.time = 93030;
    Deliver(Notice(q));
    EXPECT_TRUE(Sent(100ms).empty());
    EXPECT_EQ(right_.Newest().close, q.price);
  }
  // The daily chart asked for nothing.
  EXPECT_EQ(left_.replies, 0);
}

struct RouteCase {
  std::int32_t chartId;
  int leftReplies;
  int rightReplies;
};
class ChartPaneRouting : public ChartPane, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(ChartPaneRouting, AReplyGoesToTheChartItNamesAndIsFreed) {
  const RouteCase& c = GetParam();
  posted_.Post(kPane, Reply(c.chartId, ChartText(DailyCandles(30, kToday))));
  ASSERT_NE(posted_.got[0].packet, nullptr);
  DeliverQueued();  // ASan: the packet is freed in every row, taken or not
  EXPECT_EQ(left_.replies, c.leftReplies);
  EXPECT_EQ(right_.replies, c.rightReplies);
  EXPECT_EQ(left_.model.Series()->Count(), c.leftReplies * 30);
  EXPECT_EQ(right_.model.Series()->Count(), c.rightReplies * 30);
}
INSTANTIATE_TEST_SUITE_P(Ids, ChartPaneRouting,
                         ::testing::Values(RouteCase{1, 1, 0}, RouteCase{2, 0, 1}, RouteCase{0, 0, 0},
                                           RouteCase{3, 0, 0}),
                         [](const auto& info) { return "chart_id_" + std::to_string(info.param.chartId); });

TEST_F(ChartPane, AReplyThatDoesNotDecodeGivesAnEmptyChart) {
  right_.SetCode(u"005930");  // the stock the reply's line names
  right_.SetChartData(ChartText(MinuteCandles(kToday, 93000, 50)), u"");
  WindowMessage reply = Reply(2, u"%%% not a payload %%%", Quote{}.Line());
  EXPECT_TRUE(model_.OnMessage(reply, nullptr, test::LibraryDecoderForTests()));
  EXPECT_EQ(right_.model.Series()->Count(), 0);
  EXPECT_EQ(right_.model.Slider().min, 1);
  EXPECT_EQ(right_.model.Slider().max, 1);
  EXPECT_EQ(right_.model.Slider().position, 1);
  // A quote after it folds into nothing.
  Deliver(Notice(Quote{}));
  EXPECT_EQ(right_.model.Series()->Count(), 0);
  // An encoded reply decodes as the server sent it.
  WindowMessage good = Reply(2, test::EncodePayload(ChartText(MinuteCandles(kToday, 93000, 50))));
  EXPECT_TRUE(model_.OnMessage(good, nullptr, test::LibraryDecoderForTests()));
  EXPECT_EQ(right_.model.Series()->Count(), 50);
}

// A reply of as many candles as the bound is shown; one past it, or one
// whose text decodes past its bound (a bomb: a few hundred KB on the wire),
// is refused whole and the chart keeps its picture, no line of it read.
TEST_F(ChartPane, RepliesAtTheBoundAreShownAndPastItRefused) {
  struct Case {
    const char* name;
    std::u16string data;
    std::int32_t shown;  // candles after the reply; 50: the old picture
  };
  const std::u16string bomb = test::EncodeRepeated("20240105|0|10000|10020|9980|10010|12345\n", 3'000'000);
  EXPECT_LT(bomb.size(), 700'000u);
  const Case cases[] = {
      {"at the bound", test::EncodePayload(ChartText(DailyCandles(bounds::kMaxChartLines, kToday))),
       static_cast<std::int32_t>(bounds::kMaxChartLines)},
      {"one line past", test::EncodePayload(ChartText(DailyCandles(bounds::kMaxChartLines + 1, kToday))), 50},
      {"decodes past its text bound", bomb, 50},
  };
  for (const Case& c : cases) {
    right_.SetChartData(ChartText(MinuteCandles(kToday, 93000, 50)), u"");
    const std::uint64_t before = bounds::BeyondCount(bounds::Kind::kChart);
    WindowMessage reply = Reply(2, c.data);
    EXPECT_TRUE(model_.OnMessage(reply, nullptr, test::LibraryDecoderForTests())) << c.name;
    EXPECT_EQ(right_.model.Series()->Count(), c.shown) << c.name;
    EXPECT_EQ(bounds::BeyondCount(bounds::Kind::kChart), before + (c.shown == 50 ? 1 : 0)) << c.name;
  }
}

// A refused reply is the chart's answer all the same: after it no chart
// waits or asks again. Candles of the stock and period asked for stay;
// those of another stock or period go, so no quote is folded into them.
enum class ReplyKind { kAccepted, kTextPastBound, kLinesPastBound };
enum class Asked { kSameStock, kNewStock, kNewPeriod };
class ChartPaneRefusal : public ChartPane, public ::testing::WithParamInterface<std::tuple<ReplyKind, Asked>> {
 protected:
  // What each chart is sent for the reply kind, encoded as the server sends it.
  static std::u16string Data(ReplyKind kind, bool daily) {
    static const std::u16string bomb =
        test::EncodeRepeated("20240105|0|10000|10020|9980|10010|12345\n", 3'000'000);
    static const std::u16string tooManyLines =
        test::EncodePayload(ChartText(DailyCandles(static_cast<int>(bounds::kMaxChartLines) + 1, kToday)));
    switch (kind) {
      case ReplyKind::kTextPastBound: return bomb;
      case ReplyKind::kLinesPastBound: return tooManyLines;
      default: break;
    }
    return test::EncodePayload(
        ChartText(daily ? DailyCandles(20, kToday, 50000) : MinuteCandles(kToday, 93000, 40, 50000)));
  }
  void DeliverEncoded(WindowMessage m) {
    EXPECT_TRUE(model_.OnMessage(m, socket_.get(), test::LibraryDecoderForTests()));
  }
  // A new stock and both its replies.
  void Show(const char16_t* code) {
    DeliverEncoded(NewStock(code));
    DeliverEncoded(Reply(1, test::EncodePayload(ChartText(DailyCandles(30, kToday)))));
    DeliverEncoded(Reply(2, test::EncodePayload(ChartText(MinuteCandles(kToday, 93000, 50)))));
    Sent();
  }
};

TEST_P(ChartPaneRefusal, ARefusedReplyIsAnAnswerThatBroughtNoCandles) {
  const auto [kind, asked] = GetParam();
  using Clock = ChartReplyWait::Clock;
  const Clock::time_point t0 = Clock::now();
  Connect();
  for (ModelChart* c : {&left_, &right_}) {
    c->env.now = t0;
    c->env.socket = socket_.get();
  }
  Show(u"005930");
  ASSERT_FALSE(model_.Wait(0).IsWaiting());
  const std::vector<TICK> oldDays = left_.Candles();
  const std::vector<TICK> oldMinutes = right_.Candles();

  if (asked == Asked::kNewPeriod) {
    for (ModelChart* c : {&left_, &right_}) {
      const char16_t* period = c == &left_ ? u"J" : u"m5";
      c->model.ChoosePeriod(period);
      ASSERT_TRUE(c->model.SendRequest(MakeChartRequest(u"005930", period, c->ChartId()), true, c->env));
    }
  } else {
    DeliverEncoded(NewStock(asked == Asked::kSameStock ? u"005930" : u"000660"));
  }
  ASSERT_EQ(Sent().size(), 2u);
  DeliverEncoded(Reply(1, Data(kind, true)));
  DeliverEncoded(Reply(2, Data(kind, false)));
  EXPECT_EQ(model_.Wait(0).Waiting(), 0u);
  EXPECT_EQ(model_.Wait(1).Waiting(), 0u);
  const bool refused = kind != ReplyKind::kAccepted;
  if (refused && asked == Asked::kSameStock) {
    EXPECT_TRUE(SameCandles(left_.Candles(), oldDays));
    EXPECT_TRUE(SameCandles(right_.Candles(), oldMinutes));
  } else {
    EXPECT_EQ(left_.model.Series()->Count(), refused ? 0 : 20);
    EXPECT_EQ(right_.model.Series()->Count(), refused ? 0 : 40);
  }

  // A push past the wait's bound asks for nothing again; it is folded into
  // candles of its own stock and period, or into none.
  Quote q;
  q.time = 93010;
  q.price = 10300;
  for (ModelChart* c : {&left_, &right_}) c->env.now = t0 + ChartReplyWait::kBound;
  const std::int32_t days = left_.model.Series()->Count();
  const std::int32_t minutes = right_.model.Series()->Count();
  Deliver(Notice(q));
  EXPECT_TRUE(Sent(50ms).empty());
  EXPECT_EQ(left_.model.Series()->Count(), days);
  EXPECT_EQ(right_.model.Series()->Count(), minutes);
  if (days > 0) {
    EXPECT_EQ(left_.Newest().close, q.price);
  }
  if (minutes > 0) {
    EXPECT_EQ(right_.Newest().close, q.price);
  }

  // The next stock's replies are its own.
  Show(u"035720");
  EXPECT_FALSE(model_.Wait(0).IsWaiting());
  EXPECT_FALSE(model_.Wait(1).IsWaiting());
  Deliver(Notice(q));
  EXPECT_EQ(left_.Newest().close, q.price);
  EXPECT_EQ(right_.Newest().close, q.price);
  EXPECT_TRUE(Sent(50ms).empty());
}
std::string RefusalName(const ::testing::TestParamInfo<std::tuple<ReplyKind, Asked>>& info) {
  static const char* const kinds[] = {"accepted", "text_past_bound", "lines_past_bound"};
  static const char* const asked[] = {"same_stock", "new_stock", "new_period"};
  return std::string(kinds[static_cast<int>(std::get<0>(info.param))]) + "_" +
         asked[static_cast<int>(std::get<1>(info.param))];
}
INSTANTIATE_TEST_SUITE_P(
    Replies, ChartPaneRefusal,
    ::testing::Combine(::testing::Values(ReplyKind::kAccepted, ReplyKind::kTextPastBound, ReplyKind::kLinesPastBound),
                       ::testing::Values(Asked::kSameStock, Asked::kNewStock, Asked::kNewPeriod)),
    RefusalName);

// Replies without a stock in their line are told apart by their order: one
// that comes while a later request is awaited is an earlier request's and
// shows nothing, so a refused last reply keeps the candles of the stock
// asked for shown before it, and none of the other's.
TEST_F(ChartPane, ARefusedLastReplyLeavesNoCandlesOfAnEarlierRequest) {
  Connect();
  Deliver(NewStock(u"005930"));
  Deliver(Reply(2, ChartText(MinuteCandles(kToday, 93000, 50))));
  const std::vector<TICK> own = right_.Candles();
  Deliver(NewStock(u"000660"));
  Deliver(NewStock(u"005930"));
  Sent();
  Deliver(Reply(2, ChartText(MinuteCandles(kToday, 93000, 40, 150000))));  // 000660's
  ASSERT_EQ(model_.Wait(1).Waiting(), 1u);
  EXPECT_TRUE(SameCandles(right_.Candles(), own));
  Deliver(Reply(2, std::u16string(bounds::kMaxChartChars + 1, u'9')));  // 005930's, past its bound
  EXPECT_FALSE(model_.Wait(1).IsWaiting());
  EXPECT_TRUE(SameCandles(right_.Candles(), own));
  Quote q;
  q.time = 93010;
  q.price = 10050;
  Deliver(Notice(q));
  EXPECT_EQ(right_.model.Series()->Count(), 50);
  EXPECT_EQ(right_.Newest().close, 10050);
  EXPECT_EQ(right_.Newest().high, 10050);
}

// Replies, refusals, period clicks and quotes in any order. Each reply is
// taken for the request it answers, by the order of the requests and the
// stock its quote line names; only the present request's answer is shown.
// After each step the chart waits or not as the table says and shows the
// candles it says, no stock's price ever stands in another stock's candles,
// and once the wait is over the chart shows its own stock's candles of its
// own period, or none.
enum class Do {
  kAsk,     // a new stock in the order book: both charts ask for it
  kClick,   // the chart's own period button asks for its other period
  kReply,   // a reply for this chart
  kRefuse,  // a reply for this chart whose text is past its bound
  kQuote,   // a live quote, within the wait's bound
  kLate,    // a live quote past the bound since the last one
};
struct SeqStep {
  Do what;
  // The stock asked for, quoted, or whose candles the reply brings: A, B, C
  // in the chart's first period, a, b, c in the period its button asks for.
  char stock;
  // The stock the reply's quote line names; '-' none (no line), '~' a name
  // past its bound, '<' none (a line cut short).
  char line;
  bool waiting;   // after the step
  char shows;     // whose candles the chart shows after the step (as `stock`), '-' none
};
struct SeqCase {
  const char* name;
  bool chartSocket;  // the chart can ask again past the bound
  std::vector<SeqStep> steps;
};
void PrintTo(const SeqCase& c, std::ostream* os) { *os << c.name; }

class ChartPaneSequence : public ChartPane, public ::testing::WithParamInterface<std::tuple<int, SeqCase>> {
 protected:
  struct Stock {
    const char16_t* code;
    std::int32_t base;   // its candles lie within 100 below and 1,100 above
    std::int32_t price;  // its quotes' price
  };
  static Stock StockOf(char c) {
    switch (c | 0x20) {
      case 'a': return {u"005930", 10000, 10100};
      case 'b': return {u"000660", 50000, 51000};
      default: return {u"035720", 90000, 91000};
    }
  }
  static bool Clicked(char c) { return c >= 'a' && c <= 'z'; }
  ModelChart& Chart() { return std::get<0>(GetParam()) == 0 ? left_ : right_; }
  int Index() const { return std::get<0>(GetParam()); }
  // The chart's first period and the one its button asks for; the candle
  // counts of their replies tell the two apart.
  const char16_t* Period(bool clicked) {
    if (Index() == 0) return clicked ? u"J" : u"D";
    return clicked ? u"m5" : u"m1";
  }
  int Count(bool clicked) const { return Index() == 0 ? (clicked ? 20 : 30) : (clicked ? 40 : 50); }
  std::u16string Candles(char c) {
    const Stock s = StockOf(c);
    if (Index() == 0) return ChartText(DailyCandles(Count(Clicked(c)), kToday, s.base));
    return ChartText(MinuteCandles(kToday, 93000, Count(Clicked(c)), s.base));
  }
  // The quote line of a reply with `stock`'s candles, naming `named`.
  static std::u16string Line(char named, char stock) {
    if (named == '-') return u"";
    Quote q;
    q.open = q.high = q.low = q.price = StockOf(stock).price;
    q.code = named == '~' ? std::u16string(bounds::kMaxLineCodeChars + 1, u'0') : StockOf(named).code;
    if (named != '<') return q.Line();
    // The first ten fields of the line: the stock's own, short of its name.
    const std::u16string full = q.Line();
    std::size_t end = 0;
    for (int i = 0; i < 10; ++i) end = full.find(u'|', end) + 1;
    return full.substr(0, end - 1);
  }
  // Whose candles the chart shows: '-' none, a stock's letter, '?' a mix of
  // stocks or a count of neither period.
  char Shows() {
    const std::vector<TICK> candles = Chart().Candles();
    if (candles.empty()) return '-';
    for (char c : {'A', 'B', 'C'}) {
      const Stock s = StockOf(c);
      const bool all = std::all_of(candles.begin(), candles.end(), [&](const TICK& t) {
        return t.low >= s.base - 100 && t.high <= s.base + 1100 && t.close >= t.low && t.close <= t.high;
      });
      if (!all) continue;
      const int n = static_cast<int>(candles.size());
      if (n == Count(false)) return c;
      if (n == Count(true)) return static_cast<char>(c | 0x20);
      return '?';
    }
    return '?';
  }
};

TEST_P(ChartPaneSequence, NoStocksCandlesStandUnderAnothersCode) {
  const SeqCase& run = std::get<1>(GetParam());
  using Clock = ChartReplyWait::Clock;
  Connect();
  ModelChart& chart = Chart();
  Clock::time_point now = Clock::now();
  if (run.chartSocket) chart.env.socket = socket_.get();
  chart.model.SetPeriod(Period(false));
  bool clicked = false;
  int quotes = 0;
  for (std::size_t k = 0; k < run.steps.size(); ++k) {
    const SeqStep& step = run.steps[k];
    SCOPED_TRACE("step " + std::to_string(k));
    now += step.what == Do::kLate ? ChartReplyWait::kBound + 1s : 1ms;
    for (ModelChart* c : {&left_, &right_}) c->env.now = now;
    const Stock s = StockOf(step.stock);
    switch (step.what) {
      case Do::kAsk:
        Deliver(NewStock(s.code));
        break;
      case Do::kClick: {
        clicked = true;
        chart.model.ChoosePeriod(Period(true));
        ChartEnv env = chart.env;
        env.socket = socket_.get();
        ASSERT_TRUE(chart.model.SendRequest(MakeChartRequest(chart.GetCode(), Period(true), chart.ChartId()), true,
                                            env));
        break;
      }
      case Do::kReply:
        Deliver(Reply(chart.ChartId(), Candles(step.stock), Line(step.line, step.stock)));
        break;
      case Do::kRefuse:
        Deliver(Reply(chart.ChartId(), std::u16string(bounds::kMaxChartChars + 1, u'9'), Line(step.line, step.stock)));
        break;
      case Do::kQuote:
      case Do::kLate: {
        Quote q;
        q.code = s.code;
        q.time = 93010 + quotes++;
        q.price = q.open = q.high = q.low = s.price;
        Deliver(Notice(q));
        break;
      }
    }
    const bool waiting = model_.Wait(Index()).IsWaiting();
    const char shows = Shows();
    EXPECT_EQ(waiting, step.waiting);
    EXPECT_EQ(shows, step.shows);
    // The wait over, only the chart's own candles stand.
    if (!waiting && shows != '-' && shows != '?') {
      EXPECT_EQ(std::u16string(StockOf(shows).code), chart.GetCode());
      EXPECT_EQ(Clicked(shows), clicked);
    }
  }
}

// A shown, then the steps of each row.
std::vector<SeqStep> AShownThen(std::vector<SeqStep> steps) {
  steps.insert(steps.begin(), {{Do::kAsk, 'A', '-', true, '-'}, {Do::kReply, 'A', 'A', false, 'A'}});
  return steps;
}
const SeqCase kSequences[] = {
    // B's reply is slow; two quotes of B past the bound, and no socket to
    // ask again with: none goes into A's candles, which go. C asked, B's
    // reply comes late: it is not C's and ends no wait. A quote of C waits;
    // C's reply is refused for its size: the wait ends on it, and no
    // other's candles stand under C. Its next reply shows it.
    {"slow_reply_then_another_stock",
     false,
     AShownThen({{Do::kAsk, 'B', '-', true, 'A'},
                 {Do::kLate, 'B', '-', false, '-'},
                 {Do::kQuote, 'B', '-', false, '-'},
                 {Do::kAsk, 'C', '-', true, '-'},
                 {Do::kReply, 'B', 'B', true, '-'},
                 {Do::kQuote, 'C', '-', true, '-'},
                 {Do::kRefuse, 'C', 'C', false, '-'},
                 {Do::kQuote, 'C', '-', false, '-'},
                 {Do::kReply, 'C', 'C', false, 'C'},
                 {Do::kQuote, 'C', '-', false, 'C'}})},
    // Past the bound the chart asks once more; the first reply, late, is
    // its own stock's and ends the wait, the second changes nothing more.
    {"asked_again_then_the_late_reply",
     true,
     AShownThen({{Do::kAsk, 'B', '-', true, 'A'},
                 {Do::kLate, 'B', '-', true, 'A'},
                 {Do::kReply, 'B', 'B', false, 'B'},
                 {Do::kQuote, 'B', '-', false, 'B'},
                 {Do::kReply, 'B', 'B', false, 'B'}})},
    // A late reply of the stock asked for, after the wait was given up.
    {"given_up_then_the_reply_comes",
     false,
     AShownThen({{Do::kAsk, 'B', '-', true, 'A'},
                 {Do::kLate, 'B', '-', false, '-'},
                 {Do::kReply, 'B', 'B', false, 'B'},
                 {Do::kQuote, 'B', '-', false, 'B'}})},
    // A reply given up on comes after the next stock's two requests (its
    // own and its period click's): it counts for neither. The next stock's
    // reply of the first period answers a request before the click's: it
    // shows nothing either, and the click's reply is the one that ends the
    // wait and is shown.
    {"given_up_then_a_stock_and_its_period",
     false,
     AShownThen({{Do::kAsk, 'B', '-', true, 'A'},
                 {Do::kLate, 'B', '-', false, '-'},
                 {Do::kAsk, 'C', '-', true, '-'},
                 {Do::kClick, 'c', '-', true, '-'},
                 {Do::kReply, 'B', 'B', true, '-'},
                 {Do::kReply, 'C', 'C', true, '-'},
                 {Do::kQuote, 'C', '-', true, '-'},
                 {Do::kReply, 'c', 'C', false, 'c'}})},
    // The wait for B given up, C asked; B's reply, its line cut short so
    // that it names no stock, answers the oldest open request, B's own: it
    // ends no wait and puts no B candles under C. C's own reply, as short,
    // is C's: shown, and C's quotes fold into it.
    {"given_up_then_its_short_line_after_another_stock",
     false,
     AShownThen({{Do::kAsk, 'B', '-', true, 'A'},
                 {Do::kLate, 'B', '-', false, '-'},
                 {Do::kAsk, 'C', '-', true, '-'},
                 {Do::kReply, 'B', '<', true, '-'},
                 {Do::kQuote, 'C', '-', true, '-'},
                 {Do::kReply, 'C', '<', false, 'C'},
                 {Do::kQuote, 'C', '-', false, 'C'}})},
    // B's reply really lost, B asked once more past the bound, then C: the
    // reply to the one more ask is taken for B's first request; C's own
    // reply takes the second as lost, ends the wait and is shown, and C's
    // quotes fold into it, a quote past the bound too (no ask again).
    {"asked_again_then_another_stock",
     true,
     AShownThen({{Do::kAsk, 'B', '-', true, 'A'},
                 {Do::kLate, 'B', '-', true, 'A'},
                 {Do::kAsk, 'C', '-', true, 'A'},
                 {Do::kReply, 'B', 'B', true, 'A'},
                 {Do::kReply, 'C', 'C', false, 'C'},
                 {Do::kQuote, 'C', '-', false, 'C'},
                 {Do::kLate, 'C', '-', false, 'C'}})},
    // Two stocks quickly: the first's reply counts and waits on.
    {"two_stocks_in_order",
     false,
     AShownThen({{Do::kAsk, 'B', '-', true, 'A'},
                 {Do::kAsk, 'C', '-', true, 'A'},
                 {Do::kReply, 'B', 'B', true, 'A'},
                 {Do::kQuote, 'C', '-', true, 'A'},
                 {Do::kReply, 'C', 'C', false, 'C'}})},
    // A reply without a stock in its line (or with one past its bound)
    // answers the oldest open request: the first is B's and shows nothing,
    // the second is C's.
    {"two_stocks_in_order_without_lines",
     false,
     AShownThen({{Do::kAsk, 'B', '-', true, 'A'},
                 {Do::kAsk, 'C', '-', true, 'A'},
                 {Do::kReply, 'B', '-', true, 'A'},
                 {Do::kReply, 'C', '~', false, 'C'}})},
    // The first of two refused: the wait goes on for the second.
    {"the_first_of_two_refused",
     false,
     AShownThen({{Do::kAsk, 'B', '-', true, 'A'},
                 {Do::kAsk, 'C', '-', true, 'A'},
                 {Do::kRefuse, 'B', 'B', true, 'A'},
                 {Do::kReply, 'C', 'C', false, 'C'}})},
    // A period click, then a new stock: the click's reply is the old
    // stock's and shows nothing; the new stock's keeps the clicked period.
    {"period_click_then_a_stock",
     false,
     AShownThen({{Do::kClick, 'a', '-', true, 'A'},
                 {Do::kAsk, 'B', '-', true, 'A'},
                 {Do::kReply, 'a', 'A', true, 'A'},
                 {Do::kQuote, 'B', '-', true, 'A'},
                 {Do::kReply, 'b', 'B', false, 'b'},
                 {Do::kQuote, 'B', '-', false, 'b'}})},
    // A period click whose reply is lost: the old period's candles go.
    {"period_click_lost",
     false,
     AShownThen({{Do::kClick, 'a', '-', true, 'A'},
                 {Do::kLate, 'A', '-', false, '-'},
                 {Do::kReply, 'a', 'A', false, 'a'}})},
    // A refused reply of the stock shown keeps its candles.
    {"same_stock_refused",
     false,
     AShownThen({{Do::kAsk, 'A', '-', true, 'A'},
                 {Do::kRefuse, 'A', 'A', false, 'A'},
                 {Do::kQuote, 'A', '-', false, 'A'}})},
};
INSTANTIATE_TEST_SUITE_P(Orders, ChartPaneSequence,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::ValuesIn(kSequences)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == 0 ? "daily_" : "minutes_") +
                                  std::get<1>(info.param).name;
                         });

TEST_F(ChartPane, TwoPushesQueuedBeforeOneTurnAreEachFoldedOnce) {
  left_.SetChartData(ChartText(DailyCandles(30, kToday)), u"");
  right_.SetChartData(ChartText(MinuteCandles(kToday, 93000, 50)), u"");
  const TICK before = right_.Newest();
  // Two pushes in the 09:30 candle's minute, handled by the view's worker
  // before the UI thread takes the first notice.
  Quote high;
  high.time = 93010;
  high.price = 10200;
  high.tickVolume = 7;
  high.dayVolume = 500007;
  Quote low = high;
  low.time = 93020;
  low.price = 9800;
  low.tickVolume = 11;
  low.dayVolume = 500018;
  posted_.Post(kPane, Notice(high));
  posted_.Post(kPane, Notice(low));
  DeliverQueued();
  const TICK after = right_.Newest();
  EXPECT_EQ(after.time, 93000);
  EXPECT_EQ(after.volume, before.volume + 7 + 11);
  EXPECT_EQ(after.high, 10200);
  EXPECT_EQ(after.low, 9800);
  EXPECT_EQ(after.close, 9800);
  EXPECT_EQ(right_.model.Series()->Count(), 50);
  // The daily candle shows the last push's day.
  EXPECT_EQ(left_.Newest().close, 9800);
  EXPECT_EQ(left_.Newest().volume, 500018);
}

TEST_F(ChartPane, ANoticeWhoseLineWasNotReadChangesNeitherChart) {
  left_.SetChartData(ChartText(DailyCandles(30, kToday)), u"");
  right_.SetChartData(ChartText(MinuteCandles(kToday, 93000, 50)), u"");
  const std::vector<TICK> days = left_.Candles();
  const std::vector<TICK> minutes = right_.Candles();
  Quote stale;
  stale.time = 93210;  // would add two minute candles
  stale.price = 12000;
  Deliver(Notice(stale, false));
  EXPECT_TRUE(SameCandles(left_.Candles(), days));
  EXPECT_TRUE(SameCandles(right_.Candles(), minutes));
  EXPECT_EQ(right_.model.LastPrice(), 0);
}

TEST_F(ChartPane, ANewStocksPushesWaitForItsReplyWhichFoldsItsOwnQuoteLine) {
  Connect();
  Deliver(NewStock(u"005930"));
  Deliver(Reply(1, ChartText(DailyCandles(30, kToday))));
  Deliver(Reply(2, ChartText(MinuteCandles(kToday, 93000, 50))));
  ASSERT_FALSE(model_.Wait(0).IsWaiting());
  Quote a;
  a.time = 93010;
  a.price = 10100;
  Deliver(Notice(a));
  ASSERT_EQ(right_.Newest().close, 10100);

  // Another stock: its pushes come before its replies and leave the old
  // candles as they were.
  Deliver(NewStock(u"000660"));
  EXPECT_EQ(model_.Wait(0).Waiting(), 1u);
  EXPECT_EQ(model_.Wait(1).Waiting(), 1u);
  const std::vector<TICK> days = left_.Candles();
  const std::vector<TICK> minutes = right_.Candles();
  Quote b;
  b.time = 93110;
  b.price = 150000;
  b.tickVolume = 40;
  Deliver(Notice(b));
  EXPECT_TRUE(SameCandles(left_.Candles(), days));
  EXPECT_TRUE(SameCandles(right_.Candles(), minutes));

  // The replies: each chart folds its reply's quote line, then the pushes.
  Quote line;
  line.time = 93115;
  line.price = 151000;
  line.code = u"000660";
  Deliver(Reply(1, ChartText(DailyCandles(30, kToday - 1, 140000)), line.Line()));
  EXPECT_EQ(left_.Newest().date, kToday);  // today's candle from the line
  EXPECT_EQ(left_.Newest().close, 151000);
  EXPECT_FALSE(model_.Wait(0).IsWaiting());
  EXPECT_TRUE(model_.Wait(1).IsWaiting());
  Deliver(Reply(2, ChartText(MinuteCandles(kToday, 93100, 50, 150000))));
  EXPECT_FALSE(model_.Wait(1).IsWaiting());
  b.time = 93120;
  Deliver(Notice(b));
  EXPECT_EQ(right_.Newest().time, 93100);
  EXPECT_EQ(right_.Newest().volume, 100 + 40);
  EXPECT_EQ(left_.Newest().close, 150000);
}

TEST_F(ChartPane, TwoStocksInQuickSuccessionPauseUntilTheSecondsReply) {
  Connect();
  left_.SetChartData(ChartText(DailyCandles(30, kToday)), u"");
  right_.SetChartData(ChartText(MinuteCandles(kToday, 93000, 50)), u"");
  Deliver(NewStock(u"005930"));
  Deliver(NewStock(u"000660"));
  // The first stock's replies come first; the second's pushes still wait.
  Deliver(Reply(1, ChartText(DailyCandles(30, kToday, 50000))));
  Deliver(Reply(2, ChartText(MinuteCandles(kToday, 93000, 50, 50000))));
  EXPECT_TRUE(model_.Wait(0).IsWaiting());
  EXPECT_TRUE(model_.Wait(1).IsWaiting());
  const std::vector<TICK> minutes = right_.Candles();
  Quote q;
  q.time = 93010;
  q.price = 90000;
  Deliver(Notice(q));
  EXPECT_TRUE(SameCandles(right_.Candles(), minutes));
  Deliver(Reply(2, ChartText(MinuteCandles(kToday, 93000, 50, 90000))));
  Deliver(Notice(q));
  EXPECT_EQ(right_.Newest().volume, 100 + q.tickVolume);
  // The daily chart still waits for its second reply.
  EXPECT_TRUE(model_.Wait(0).IsWaiting());
}

TEST_F(ChartPane, APeriodClickPausesItsChartUntilItsReply) {
  Connect();
  left_.SetChartData(ChartText(DailyCandles(30, kToday)), u"");
  right_.SetChartData(ChartText(MinuteCandles(kToday, 93000, 50)), u"");
  // The right chart's period button sent its request.
  right_.model.ChoosePeriod(u"m5");
  right_.env.socket = socket_.get();
  ASSERT_TRUE(right_.model.SendRequest(Packet(Request(u"005930", u"m5", 2)), true, right_.env));
  const std::vector<TICK> minutes = right_.Candles();
  Quote q;
  q.time = 93010;
  Deliver(Notice(q));
  EXPECT_TRUE(SameCandles(right_.Candles(), minutes));
  EXPECT_EQ(left_.Newest().close, q.price);  // the other chart goes on
  Deliver(Reply(2, ChartText(MinuteCandles(kToday, 93000, 50))));
  Deliver(Notice(q));
  EXPECT_EQ(right_.Newest().close, q.price);
}

// The chart on its own, as the chart window drives its model: a period
// click's request goes out through the chart's socket, and its live quotes
// wait for the reply.
TEST_F(ChartPane, APeriodClickHoldsTheChartsOwnQuotesUntilItsReply) {
  Connect();
  left_.env.socket = socket_.get();
  left_.SetChartData(ChartText(DailyCandles(30, kToday)), u"");
  const std::vector<TICK> days = left_.Candles();
  // "분" on the daily chart: the old candles stay until the reply.
  left_.model.ChoosePeriod(u"m1");
  ASSERT_TRUE(left_.model.SendRequest(Packet(Request(u"005930", u"m1", 1, 1200)), true, left_.env));
  EXPECT_EQ(Sent(), (std::vector<std::string>{test::Wire(Request(u"005930", u"m1", 1, 1200))}));
  // A 09:30 quote folded into them under the minute rule would make 600
  // candles out of 30.
  Quote q;
  q.time = 93010;
  Deliver(Notice(q));
  EXPECT_TRUE(SameCandles(left_.Candles(), days));
  EXPECT_EQ(left_.model.LastPrice(), 0);
  // The reply loads as usual and folding goes on.
  Deliver(Reply(1, ChartText(MinuteCandles(kToday, 93000, 50))));
  EXPECT_EQ(left_.model.Series()->Count(), 50);
  Deliver(Notice(q));
  EXPECT_EQ(left_.model.Series()->Count(), 50);
  EXPECT_EQ(left_.Newest().close, q.price);
}

TEST_F(ChartPane, ALostReplyEndsTheWaitAfterTheBoundAsksOnceMoreAndFoldsAgain) {
  Connect();
  using Clock = ChartReplyWait::Clock;
  const Clock::time_point t0 = Clock::now();
  right_.env.now = left_.env.now = t0;
  right_.env.socket = socket_.get();
  right_.SetChartData(ChartText(MinuteCandles(kToday, 93000, 50)), u"");
  Deliver(NewStock(u"000660"));
  Sent();  // both requests; the right chart's reply is lost
  Deliver(Reply(1, ChartText(DailyCandles(30, kToday))));
  const std::vector<TICK> minutes = right_.Candles();
  Quote q;
  q.time = 93010;
  q.price = 10300;
  // Within the bound the chart holds.
  right_.env.now = t0 + ChartReplyWait::kBound - 1ms;
  Deliver(Notice(q));
  EXPECT_TRUE(SameCandles(right_.Candles(), minutes));
  EXPECT_TRUE(Sent(50ms).empty());
  // Past it the first quote asks once more, the same request, and still
  // changes nothing.
  right_.env.now = t0 + ChartReplyWait::kBound;
  Deliver(Notice(q));
  EXPECT_EQ(Sent(), (std::vector<std::string>{test::Wire(Request(u"000660", u"m1", 2, 1200))}));
  EXPECT_TRUE(SameCandles(right_.Candles(), minutes));
  EXPECT_EQ(model_.Wait(1).Waiting(), 1u);
  Deliver(Notice(q));
  EXPECT_TRUE(Sent(50ms).empty());  // once only
  // No reply to that either: one bound later the wait is over, and the old
  // stock's candles go instead of taking the new one's quotes.
  right_.env.now = t0 + 2 * ChartReplyWait::kBound + 1ms;
  Deliver(Notice(q));
  EXPECT_FALSE(model_.Wait(1).IsWaiting());
  EXPECT_EQ(right_.model.Series()->Count(), 0);
  EXPECT_TRUE(Sent(50ms).empty());
  // A late reply, its line naming its stock, is taken for the first of the
  // two requests: the present stock's, so it is shown, and ends nothing
  // more.
  Quote line;
  line.code = u"000660";
  line.price = line.open = line.high = line.low = 12000;
  Deliver(Reply(2, ChartText(MinuteCandles(kToday, 93000, 50, 12000)), line.Line()));
  q.time = 93020;
  Deliver(Notice(q));
  EXPECT_EQ(right_.Newest().close, 10300);
  EXPECT_EQ(right_.Newest().high, 12010);

  // The ask's reply when it comes: folding resumes from it. Its line names
  // its stock: the one more ask of 000660, never answered, is taken as lost.
  right_.env.now = t0;
  Deliver(NewStock(u"005930"));
  Sent();
  right_.env.now = t0 + ChartReplyWait::kBound + 1s;
  Deliver(Notice(q));
  EXPECT_EQ(Sent(), (std::vector<std::string>{test::Wire(Request(u"005930", u"m1", 2, 1200))}));
  line.code = u"005930";
  line.price = line.open = line.high = line.low = 9000;
  Deliver(Reply(2, ChartText(MinuteCandles(kToday, 93000, 50, 9000)), line.Line()));
  EXPECT_FALSE(model_.Wait(1).IsWaiting());
  Deliver(Notice(q));
  EXPECT_EQ(right_.Newest().close, 10300);
  EXPECT_EQ(right_.Newest().low, 8990);
}

std::u16string_view CodeOf(char stock) {
  switch (stock) {
    case 'A': return u"005930";
    case 'B': return u"000660";
    default: return u"035720";
  }
}

TEST(ChartReplyWait, TheBoundAsksOnceThenFolds) {
  using Clock = ChartReplyWait::Clock;
  using Turn = ChartReplyWait::Turn;
  using Answer = ChartReplyWait::Answer;
  const Clock::time_point t0 = Clock::now();
  const auto bound = ChartReplyWait::kBound;
  ChartReplyWait w;
  EXPECT_EQ(w.OnQuote(t0), Turn::kFold);
  w.OnSent(1, CodeOf('A'), true, t0);
  EXPECT_EQ(w.OnQuote(t0 + bound - 1ms), Turn::kHold);
  EXPECT_EQ(w.OnQuote(t0 + bound), Turn::kAskAgain);
  // Could not ask: the wait is over.
  EXPECT_EQ(w.OnQuote(t0 + bound), Turn::kFold);
  // A new pausing request has its own bound and its own ask.
  w.OnSent(1, CodeOf('B'), true, t0 + bound);
  EXPECT_EQ(w.OnQuote(t0 + 2 * bound), Turn::kAskAgain);
  w.OnAskedAgain(1, CodeOf('B'), t0 + 2 * bound);
  EXPECT_EQ(w.Waiting(), 2u);  // A's, given up on, may still come first
  EXPECT_EQ(w.OnQuote(t0 + 3 * bound - 1ms), Turn::kHold);
  EXPECT_EQ(w.OnQuote(t0 + 3 * bound), Turn::kFold);
  EXPECT_FALSE(w.IsWaiting());
  // The late replies are each taken for their own request: A's for A's,
  // both of B's for the present one; one more counts as none.
  EXPECT_EQ(w.OnReply(u""), Answer::kEarlier);
  EXPECT_EQ(w.OnReply(u""), Answer::kPresent);
  EXPECT_EQ(w.OnReply(u"000660"), Answer::kPresent);
  EXPECT_EQ(w.OnReply(u""), Answer::kNone);
  w.OnSent(1, CodeOf('B'), true, t0 + 3 * bound);
  EXPECT_EQ(w.Waiting(), 1u);
  // A request again (not pausing) moves no bound.
  w.OnSent(1, CodeOf('B'), false, t0 + 4 * bound);
  EXPECT_EQ(w.OnQuote(t0 + 4 * bound), Turn::kAskAgain);
}

// Replies come in the order of the requests. One whose line names a stock
// answers that stock's oldest open request (those before it are lost), one
// that names none the oldest open request; only the present request's
// answer ends the wait.
struct WaitStep {
  // 's' pausing send, 'r' request again, 'c' pausing send on a new
  // connection, 'g' the one more ask past the bound, all of `stock`; 'a' a
  // reply whose line names `stock` ('-' none); 'l' a quote past the bound
  // (the wait gives up)
  char what;
  char stock;
  std::uint64_t waiting;  // after the step
  char answer = ' ';      // of a reply: 'p' the present request, 'e' an earlier one, 'n' none
};
TEST(ChartReplyWait, TakesEachReplyForTheRequestItAnswers) {
  const std::vector<std::vector<WaitStep>> runs = {
      // A new stock, answered.
      {{'s', 'A', 1}, {'a', 'A', 0, 'p'}},
      // A new stock, then its period click: two replies.
      {{'s', 'A', 1}, {'s', 'A', 2}, {'a', '-', 1, 'e'}, {'a', '-', 0, 'p'}},
      {{'s', 'A', 1}, {'s', 'A', 2}, {'a', 'A', 1, 'e'}, {'a', 'A', 0, 'p'}},
      // Requests again do not pause, but their replies come first.
      {{'r', 'A', 0}, {'r', 'A', 0}, {'s', 'A', 3}, {'a', '-', 2, 'e'}, {'a', '-', 1, 'e'}, {'a', '-', 0, 'p'}},
      // With no pausing request every request again is the present one.
      {{'r', 'A', 0}, {'r', 'A', 0}, {'a', '-', 0, 'p'}, {'a', 'A', 0, 'p'}, {'a', '-', 0, 'n'}},
      // More replies than requests count as none.
      {{'a', '-', 0, 'n'}, {'s', 'A', 1}, {'a', '-', 0, 'p'}, {'a', '-', 0, 'n'}, {'s', 'A', 1}},
      // A reply lost with its connection does not hold the next one.
      {{'s', 'A', 1}, {'c', 'B', 1}, {'a', '-', 0, 'p'}},
      {{'s', 'B', 1}, {'l', '-', 0}, {'c', 'C', 1}, {'a', 'B', 1, 'n'}, {'a', 'C', 0, 'p'}},
      // Given up on, then its reply: its own request's, which was the
      // present one.
      {{'s', 'B', 1}, {'l', '-', 0}, {'a', 'B', 0, 'p'}, {'s', 'C', 1}, {'a', 'B', 1, 'n'}, {'a', 'C', 0, 'p'}},
      // Given up on, another stock asked, then the late reply with no stock
      // in its line: the one given up on is the oldest open request.
      {{'s', 'B', 1}, {'l', '-', 0}, {'s', 'C', 2}, {'a', '-', 1, 'e'}, {'a', '-', 0, 'p'}},
      {{'s', 'B', 1}, {'l', '-', 0}, {'s', 'C', 2}, {'a', 'B', 1, 'e'}, {'a', 'C', 0, 'p'}},
      // Asked once more past the bound, another stock, then the reply to the
      // one more ask: it is taken for the first of the two, and the other
      // stock's own reply takes the second as lost and ends the wait.
      {{'s', 'B', 1}, {'l', '-', 0}, {'g', 'B', 1}, {'s', 'C', 3}, {'a', 'B', 2, 'e'}, {'a', 'C', 0, 'p'}},
      // Either sending's answer ends the wait of the one more ask.
      {{'s', 'B', 1}, {'l', '-', 0}, {'g', 'B', 1}, {'a', 'B', 0, 'p'}, {'a', 'B', 0, 'p'}},
      // An earlier stock's reply never ends the wait, nor does a second one.
      {{'s', 'B', 1}, {'s', 'C', 2}, {'a', 'B', 1, 'e'}, {'a', 'B', 1, 'n'}, {'a', 'C', 0, 'p'}},
      // The present stock's reply past earlier ones: those are lost.
      {{'s', 'A', 1}, {'s', 'B', 2}, {'s', 'C', 3}, {'a', 'C', 0, 'p'}, {'a', 'A', 0, 'n'}, {'a', '-', 0, 'n'}},
      // The lost one, late, before two requests' replies: the first of
      // those does not end the wait.
      {{'s', 'B', 1}, {'l', '-', 0}, {'s', 'C', 2}, {'s', 'C', 3}, {'a', 'B', 2, 'e'}, {'a', 'C', 1, 'e'},
       {'a', 'C', 0, 'p'}},
  };
  for (std::size_t i = 0; i < runs.size(); ++i) {
    ChartReplyWait w;
    std::uint64_t connection = 1;
    for (std::size_t k = 0; k < runs[i].size(); ++k) {
      const WaitStep& step = runs[i][k];
      const std::u16string_view code = CodeOf(step.stock);
      char answer = ' ';
      switch (step.what) {
        case 's': w.OnSent(connection, code, true); break;
        case 'r': w.OnSent(connection, code, false); break;
        case 'c': w.OnSent(++connection, code, true); break;
        case 'g': w.OnAskedAgain(connection, code, {}); break;
        case 'l': w.OnQuote(ChartReplyWait::Clock::time_point{} + 1000 * ChartReplyWait::kBound); break;
        case 'a': {
          static constexpr char kAnswers[] = {'p', 'e', 'n'};
          answer = kAnswers[static_cast<int>(w.OnReply(step.stock == '-' ? u"" : code))];
          break;
        }
        default: break;
      }
      EXPECT_EQ(w.Waiting(), step.waiting) << "run " << i << " step " << k;
      EXPECT_EQ(answer, step.answer) << "run " << i << " step " << k;
    }
  }
}

// A server that answers nothing while requests again go out on every quote
// leaves a bounded number of them open.
TEST(ChartReplyWait, OpenRequestsStayWithinTheirBound) {
  ChartReplyWait w;
  for (std::size_t i = 0; i < 3 * ChartReplyWait::kMaxOpen; ++i) w.OnSent(1, CodeOf('A'), false);
  w.OnSent(1, CodeOf('B'), true);
  EXPECT_EQ(w.Waiting(), ChartReplyWait::kMaxOpen);
  EXPECT_EQ(w.OnReply(u"000660"), ChartReplyWait::Answer::kPresent);
  EXPECT_EQ(w.OnReply(u""), ChartReplyWait::Answer::kNone);
}

TEST(ChartPaneLayout, ABarNeverDraggedStaysAtTheHalves) {
  for (int w : {695, 1001, 1000, 2, 696, 1, 1287, 0, 1001}) {
    const ChartPaneLayout l = ComputeChartPaneLayout(w, 300, -1.0, 3);
    EXPECT_EQ(l.barX, w / 2) << w;
    EXPECT_EQ(l.left, (Rect{0, 0, w / 2, 300}));
    EXPECT_EQ(l.bar, (Rect{w / 2, 0, w / 2 + 3, 300}));
    for (const Rect& r : {l.left, l.bar, l.right}) {
      EXPECT_GE(r.Width(), 0) << w;
      EXPECT_GE(r.Height(), 0) << w;
    }
    if (w >= 6) {
      EXPECT_EQ(l.right, (Rect{w / 2 + 3, 0, w, 300}));
    }
  }
  EXPECT_EQ(ComputeChartPaneLayout(1001, 300, 0.0, 3).barX, 500);
}

TEST(ChartPaneLayout, ADraggedRatioPlacesTheBarAfterAResize) {
  EXPECT_EQ(ComputeChartPaneLayout(1000, 300, 0.3, 3).barX, 300);
  EXPECT_EQ(ComputeChartPaneLayout(695, 300, 0.3, 3).barX, 208);  // trunc(208.5)
  // A dragged bar stays whole inside the pane: a ratio near the right edge
  // places it at W - 3 at every width (the drop at 997 of 1000).
  for (const auto& [w, x] : {std::pair{700, 697}, {500, 497}, {334, 331}, {200, 197}, {1000, 997}, {2000, 1994}}) {
    const ChartPaneLayout l = ComputeChartPaneLayout(w, 300, 0.997, 3);
    EXPECT_EQ(l.barX, x) << w;
    EXPECT_EQ(l.right, (Rect{x + 3, 0, w, 300})) << w;
  }
  const ChartPaneLayout tiny = ComputeChartPaneLayout(4, -5, 0.9, 3);
  EXPECT_EQ(tiny.barX, 1);
  EXPECT_EQ(tiny.right, (Rect{4, 0, 4, 0}));
  EXPECT_EQ(ComputeChartPaneLayout(2, 300, 0.9, 3).barX, 0);
}

TEST(ChartWindowDeferral, AMinuteBurstSettledOnceEqualsEachQuoteAtOnce) {
  ChartWindowModel eager;
  ChartWindowModel deferred;
  deferred.DeferRecalc(true);
  const ChartEnv env{kToday, true, 0};
  for (ChartWindowModel* m : {&eager, &deferred}) {
    m->SetPeriod(u"m1");
    m->SetChartData(ChartText(MinuteCandles(kToday, 93000, 300)), u"", u"005930", env);
  }
  Quote q;
  for (int i = 0; i < 100; ++i) {
    q.time = 93000 + (i / 10) * 100 + 5;
    q.price = 10000 + 13 * (i % 17) - 100;
    q.tickVolume = i + 1;
    for (ChartWindowModel* m : {&eager, &deferred}) {
      CPKT c;
      c.ParseLine(q.Line(), u'|', nullptr);
      m->UpdateQuote(c, true, u"005930", env);
      ChartChange change;
      m->UpdateTick(1, env, &change);
      EXPECT_EQ(change.scroll, m == &eager);
    }
  }
  EXPECT_TRUE(deferred.NeedsSettle());
  EXPECT_TRUE(deferred.Settle().scroll);
  EXPECT_FALSE(deferred.NeedsSettle());
  const SeriesSnapshot a = eager.Series()->Snapshot();
  const SeriesSnapshot b = deferred.Series()->Snapshot();
  EXPECT_EQ(a.count, 309);
  EXPECT_EQ(a.count, b.count);
  EXPECT_EQ(a.maxPrice, b.maxPrice);
  EXPECT_EQ(a.minPrice, b.minPrice);
  EXPECT_EQ(a.maxVolume, b.maxVolume);
  EXPECT_EQ(a.windowEnd, b.windowEnd);
  EXPECT_EQ(a.shown.front().ma5, b.shown.front().ma5);
  EXPECT_EQ(eager.Scroll().range, deferred.Scroll().range);
  EXPECT_EQ(eager.Scroll().position, deferred.Scroll().position);
  // Any other call settles first: a toggle sees the averages of the burst.
  deferred.UpdateQuote([&] {
    CPKT c;
    q.time = 94005;
    c.ParseLine(q.Line(), u'|', nullptr);
    return c;
  }(), true, u"005930", env);
  deferred.UpdateTick(1, env);
  ASSERT_TRUE(deferred.NeedsSettle());
  EXPECT_TRUE(deferred.ToggleAverage(10, true).scroll);
  EXPECT_FALSE(deferred.NeedsSettle());
}

}  // namespace
}  // namespace yul
