// The chart window's wait for its replies, on the screen and over a real
// socket: a period click's request goes out, live quotes change no candle
// until its reply, and a lost reply ends the wait after the bound (the
// window's clock set by the test) with one more ask, then folding again.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "chart/chart_colors.h"
#include "chart/model/chart_reply_wait.h"
#include "chart/model/chart_request.h"
#include "platform/ui/wx_color.h"
#include "session/cpkt.h"
#include "session/kj_socket.h"
#include "session/wire_test_support.h"
#include "ui_chart/chart_ui_fixture.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

class ChartWaitUi : public ChartFixture {
 protected:
  void SetUp() override {
    ChartFixture::SetUp();
    dm->SetBusinessDate(20240105);
    now = std::chrono::steady_clock::now();
    chart->m_fnNow = [this] { return now; };
    socket = std::make_unique<CKJSocket>(loop, *dm, u"tester");
    ASSERT_EQ(socket->ConnectServer(u"127.0.0.1", server.port()), 0);
    fd = server.Accept();
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(PumpUntil([&] { return socket->IsConnected(); }, 10s));
    ASSERT_FALSE(ReadUntilNul(fd).empty());  // the opening packet
    dm->SetSocket(socket.get());
  }
  void TearDown() override {
    dm->SetSocket(nullptr);
    socket.reset();
    if (fd >= 0) ::close(fd);
    ChartFixture::TearDown();
  }
  // The next packet the server received within `wait`, without its NUL.
  std::string Received(std::chrono::milliseconds wait = 5s) {
    PumpFor(30ms);
    std::string got;
    char c;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, static_cast<int>(wait.count())) == 1 && ::recv(fd, &c, 1, 0) == 1 && c != '\0') got.push_back(c);
    return got;
  }
  // A live quote as the chart pane hands it over.
  void QuoteAt(std::int32_t time, std::int32_t price) {
    Quote q;
    q.time = time;
    q.price = price;
    q.high = price + 100;
    q.low = price - 100;
    CPKT c;
    const bool read = c.ParseLine(q.Line(), u'|', nullptr);
    chart->UpdateQuote(c, read);
    chart->UpdateTick(1);
    PumpFor(30ms);
  }
  std::vector<TICK> Candles() const {
    std::vector<TICK> out;
    for (std::int32_t i = 0; i < chart->Series()->Count(); ++i) out.push_back(*chart->Series()->GetTick(i));
    return out;
  }
  // The candle-coloured pixels the price pane shows on the screen.
  int CandlePixels() {
    const wxImage screen = GrabScreen();
    const wxPoint origin = chart->ClientToScreen(wxPoint(0, 0));
    const Rect pane = chart->GetChartLayout().candleTrack;
    const wxColour rising = ToWxColour(chart_color::kRising);
    const wxColour falling = ToWxColour(chart_color::kFalling);
    int n = 0;
    for (int y = pane.top; y < pane.bottom; ++y) {
      for (int x = pane.left; x < pane.right; ++x) {
        const wxColour c = PixelAt(screen, origin + wxPoint(x, y));
        if (c == rising || c == falling) ++n;
      }
    }
    return n;
  }
  static bool Same(const std::vector<TICK>& a, const std::vector<TICK>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i].date != b[i].date || a[i].time != b[i].time || a[i].open != b[i].open || a[i].high != b[i].high ||
          a[i].low != b[i].low || a[i].close != b[i].close || a[i].volume != b[i].volume)
        return false;
    }
    return true;
  }

  Listener server;
  std::unique_ptr<CKJSocket> socket;
  int fd = -1;
  std::chrono::steady_clock::time_point now;
};

TEST_F(ChartWaitUi, AQuoteBetweenAPeriodClickAndItsReplyChangesNoCandle) {
  Load(SampleCandles(30));
  const std::vector<TICK> days = Candles();
  user.Click(chart->PeriodButton(3), wxPoint(12, 11));  // 분, "1분"
  ASSERT_TRUE(PumpUntil([&] { return chart->GetPeriod() == u"m1"; }, 2s));
  EXPECT_EQ(Received(), "<PKT><GBN>3011</GBN><STKCD>005930</STKCD><TM>m1</TM><CHART_ID>1</CHART_ID><CNT>1200</CNT></PKT>");
  EXPECT_TRUE(chart->ReplyWait().IsWaiting());
  QuoteAt(93010, 30000);
  EXPECT_TRUE(Same(Candles(), days));
  EXPECT_EQ(chart->Series()->Count(), 30);

  // The reply loads as usual.
  Load(MinuteCandles(20240105, 93000, 50, 30000));
  EXPECT_FALSE(chart->ReplyWait().IsWaiting());
  EXPECT_EQ(chart->Series()->Count(), 50);
  EXPECT_EQ(chart->Series()->GetTick(0)->time, 93000);
  SaveScreenshot(*chart, "chart_after_period_reply.png");
}

TEST_F(ChartWaitUi, ALostReplyEndsTheWaitAfterTheBoundAsksOnceMoreAndFoldsAgain) {
  Load(SampleCandles(30));
  const std::vector<TICK> days = Candles();
  const std::string daily = "<PKT><GBN>3011</GBN><STKCD>005930</STKCD><TM>D</TM><CHART_ID>1</CHART_ID><CNT>1200</CNT></PKT>";
  user.Click(chart->PeriodButton(2), wxPoint(12, 11));  // 일 again; its reply is lost
  ASSERT_EQ(Received(), daily);
  now += ChartReplyWait::kBound - 1s;
  QuoteAt(93010, 30000);
  EXPECT_TRUE(Same(Candles(), days));
  // Past the bound: one more ask, and still no candle changed.
  now += 1s;
  QuoteAt(93020, 30000);
  EXPECT_EQ(Received(), daily);
  EXPECT_TRUE(Same(Candles(), days));
  QuoteAt(93030, 30000);
  EXPECT_TRUE(Received(200ms).empty());  // once only
  // Lost too: one bound later today's candle takes the quotes again.
  now += ChartReplyWait::kBound;
  QuoteAt(93040, 30500);
  EXPECT_FALSE(chart->ReplyWait().IsWaiting());
  EXPECT_EQ(chart->Series()->Count(), 30);
  EXPECT_EQ(chart->Series()->GetTick(0)->close, 30500);
  EXPECT_EQ(chart->Series()->GetTick(0)->high, 30600);
}

// A new stock's reply lost, and the one more ask's too: the old stock's
// candles leave the screen instead of taking the new stock's quotes; a late
// reply of the old stock shows nothing, the new stock's own reply shows it.
TEST_F(ChartWaitUi, ALostReplyOfANewStockLeavesNoCandlesOfTheOldOne) {
  Load(SampleCandles(30));
  ASSERT_GT(CandlePixels(), 0);
  // As the chart pane asks for a new stock.
  chart->m_strCode = u"000660";
  const Packet request = MakeChartRequest(u"000660", u"D", 1);
  ASSERT_GE(socket->SendPacket(request), 0);
  chart->OnRequestSent(request, socket->ConnectionNumber(), true);
  ASSERT_FALSE(Received().empty());
  now += ChartReplyWait::kBound;
  QuoteAt(93010, 51000);
  EXPECT_FALSE(Received().empty());  // once more
  now += ChartReplyWait::kBound;
  QuoteAt(93020, 51000);
  EXPECT_FALSE(chart->ReplyWait().IsWaiting());
  EXPECT_EQ(chart->Series()->Count(), 0);
  EXPECT_EQ(CandlePixels(), 0);
  SaveScreenshot(*chart, "chart_after_a_new_stocks_lost_reply.png");

  Quote line;
  line.price = line.open = line.high = line.low = 21500;
  line.code = u"005930";
  chart->SetChartData(ChartText(SampleCandles(30)), line.Line());
  PumpFor(80ms);
  EXPECT_EQ(chart->Series()->Count(), 0);
  EXPECT_EQ(CandlePixels(), 0);
  line.code = u"000660";
  chart->SetChartData(ChartText(SampleCandles(30)), line.Line());
  PumpFor(80ms);
  EXPECT_EQ(chart->Series()->Count(), 30);
  EXPECT_GT(CandlePixels(), 0);
}

}  // namespace
}  // namespace yul::test
