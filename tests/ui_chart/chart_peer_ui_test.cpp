// A period click against the local test peer: the chart request goes out
// over a real connection, the reply comes back through the order-book
// view's queue, and the chart fills from it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chart/model/chart_request.h"
#include "chart/model/pane_shapes.h"
#include "platform/core/text.h"
#include "session/kj_socket.h"
#include "session/packet_dispatcher.h"
#include "session/payload_codec.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "session/wire_test_support.h"
#include "ui_chart/chart_ui_fixture.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

// Joins the chart fixture to the local test peer over a real connection. The data manager gets
// recording windows, a dispatcher, its worker and a live socket whose order-book view queues the
// replies. Each test starts its peer and then calls Connect, and TearDown undoes that wiring
// before the base fixture destroys the frame.
class ChartAgainstThePeer : public ChartFixture {
 protected:
  // Every window, the dispatcher and the poster are set before StartWorker and the connect, so the
  // login replies find somewhere to land. The wait ends only when kjView has the login packet and
  // the business date equals the --date the peer was started with.
  void Connect(const PeerProcess& peer) {
    dm->SetPoster(&loop);
    dm->SetMainWindow(loop.Register(&mainWindow));
    dm->SetTopBar(loop.Register(&topBar));
    dm->SetKJView(loop.Register(&kjView));
    dm->SetHogaView(loop.Register(&hogaWindow));
    dm->SetDispatcher(std::make_unique<CPacketDispatcher>(*dm, LibraryDecoderForTests()));
    dm->StartWorker();
    socket = std::make_unique<CKJSocket>(loop, *dm, u"tester");
    socket->SetHogaView(&view);
    dm->SetSocket(socket.get());
    ASSERT_EQ(socket->ConnectServer(u"127.0.0.1", peer.dataPort()), 0);
    ASSERT_TRUE(PumpUntil([&] { return kjView.Has(UM_PACKET_EVENT, gbn::kLogin, 1) && dm->GetBusinessDate() == 20240105; },
                          20s));
    // The stock master is read under the dispatch mutex because the worker thread fills it.
    CMyLock lock(dm->DispatchMutex());
    ASSERT_FALSE(dm->StockMasterLocked().empty());
    // The first key of the stock master is taken, so the chart asks for a stock the peer knows.
    code = dm->StockMasterLocked().begin()->first;
  }
  void TearDown() override {
    // The data manager drops its pointer before the socket is destroyed, so it never holds a
    // dangling one, and only then does the worker stop.
    dm->SetSocket(nullptr);
    socket.reset();
    dm->StopWorker();
    ChartFixture::TearDown();
  }
  // Waits for the chart reply and hands it over as the chart pane does.
  std::unique_ptr<Packet> Reply() {
    std::unique_ptr<Packet> reply;
    PumpUntil(
        [&] {
          // Each pump drains the whole queue and keeps the last chart-data packet; other packets
          // are dropped.
          for (auto& p : view.Take()) {
            if (p->Gbn() == gbn::kChartData) reply = std::move(p);
          }
          return reply != nullptr;
        },
        20s);
    // After 20s with no reply this returns null and the chart is left as it was.
    if (reply) {
      // DATA is decoded as the chart pane does it, and CPKT rides along as the quote line.
      chart->SetChartData(LibraryDecoderForTests().Decode(reply->GetValue(tag::DATA)), reply->GetValue(tag::CPKT));
      PumpFor(150ms);
    }
    return reply;
  }

  MessageRecorder mainWindow, topBar, kjView, hogaWindow;
  RecordingHogaView view;
  std::unique_ptr<CKJSocket> socket;
  std::u16string code;
};

TEST_F(ChartAgainstThePeer, APeriodClickFillsTheChart) {
  PeerProcess peer({"--seed", "7", "--stocks", "50", "--date", "20240105"});
  ASSERT_TRUE(peer.ok());
  Connect(peer);
  chart->m_strCode = code;

  user.Click(chart->PeriodButton(2), wxPoint(12, 11));  // 일
  const std::unique_ptr<Packet> daily = Reply();
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->GetIntValue(tag::CHART_ID), 1);
  EXPECT_EQ(chart->Series()->Count(), 1200);
  EXPECT_EQ(chart->Series()->WindowEnd(), 60);
  EXPECT_EQ(chart->Series()->GetTick(0)->date, 20240105);
  EXPECT_EQ(chart->Model().Slider().max, 1200);
  // 1140 = 1200 candles minus the 60 shown, so the thumb stands at the newest end.
  EXPECT_EQ(chart->ScrollBar().GetThumbPosition(), 1140);
  EXPECT_TRUE(chart->PeriodButton(2).GetCheck());
  SaveScreenshot(*chart, "chart_daily.png");

  // 분 with "1분" chosen: the 1-minute chart, also 1,200 candles.
  user.Click(chart->PeriodButton(3), wxPoint(12, 11));
  const std::unique_ptr<Packet> minutes = Reply();
  ASSERT_NE(minutes, nullptr);
  EXPECT_GE(chart->Series()->Count(), 1200);
  EXPECT_EQ(chart->Series()->WindowEnd(), 60);  // the window end stays until SetPeriod
  EXPECT_EQ(chart->GetPeriod(), u"m1");
  EXPECT_TRUE(chart->PeriodButton(3).GetCheck());
  EXPECT_FALSE(chart->PeriodButton(2).GetCheck());
  SaveScreenshot(*chart, "chart_minute.png");

  // The peer saw both requests with their tags in order.
  const std::string log = peer.Get("/_data/log");
  const std::string c = Utf16ToUtf8(code);
  // The match is on the exact tag order. Both requests carry CHART_ID 1, the id ChartFixture gave
  // this chart, and CNT 1200.
  EXPECT_NE(log.find("<PKT><GBN>3011</GBN><STKCD>" + c + "</STKCD><TM>D</TM><CHART_ID>1</CHART_ID><CNT>1200</CNT></PKT>"),
            std::string::npos)
      << log.substr(0, 2000);
  EXPECT_NE(log.find("<PKT><GBN>3011</GBN><STKCD>" + c + "</STKCD><TM>m1</TM><CHART_ID>1</CHART_ID><CNT>1200</CNT></PKT>"),
            std::string::npos);
}

// Each shape runs with a fresh peer, fixture and connection, since the shape is a peer start-up
// flag.
class UnusualReplies : public ChartAgainstThePeer, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnusualReplies, GiveAChartOrAnEmptyOne) {
  const std::string shape = GetParam();
  PeerProcess peer({"--seed", "3", "--stocks", "20", "--date", "20240105", "--chart-shape", shape});
  ASSERT_TRUE(peer.ok());
  Connect(peer);
  chart->m_strCode = code;
  user.Click(chart->PeriodButton(2), wxPoint(12, 11));
  ASSERT_NE(Reply(), nullptr);
  if (shape == "huge") {
    EXPECT_EQ(chart->Series()->Count(), 1200);
    const PaneView& v = chart->PricePane().View();
    // Prices near 3,000,000 won and volumes near 2^31 stay inside the panes.
    for (const CandleShape& c : CandleShapes(v)) {
      EXPECT_GE(c.body.top, v.Layout().plot.top);
      // The bottom may sit one pixel below the plot.
      EXPECT_LE(c.body.bottom, v.Layout().plot.bottom + 1);
    }
    const PaneView& vol = chart->VolumePane().View();
    for (const VolumeBar& b : VolumeBars(vol)) EXPECT_GE(b.bar.top, vol.Layout().plot.top);
    SaveScreenshot(*chart, "chart_huge_values.png");
  } else if (shape == "short") {
    EXPECT_EQ(chart->Series()->Count(), 3);  // the lines whose date reads above 1000
  } else {
    EXPECT_EQ(chart->Series()->Count(), 0);
    // With no candles the model's slider still spans 1..1, never 0..0.
    EXPECT_EQ(chart->Model().Slider().min, 1);
    EXPECT_EQ(chart->Model().Slider().max, 1);
    // GTK's slider needs two positions: the toolkit's own maximum is 2.
    EXPECT_EQ(chart->Slider().GetMin(), 1);
    EXPECT_EQ(chart->Slider().GetValue(), 1);
  }
}

// The generator makes each shape the test's name suffix, for example
// Shapes/UnusualReplies.GiveAChartOrAnEmptyOne/huge.
INSTANTIATE_TEST_SUITE_P(Shapes, UnusualReplies, ::testing::Values("huge", "short", "empty"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace yul::test
