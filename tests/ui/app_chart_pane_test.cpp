// The main window's chart pane in the whole program, against the local test
// peer on a scenario clock: both charts of the chosen stock fill from their
// replies and follow the stock's live quotes minute by minute; stale minute
// candles are asked for again until today's come; a 5-minute chart asks
// with CNT 400 for the next stock; in the evening the minute chart ends at
// the peer's session minute, or at the close when its market is closed and
// no trade comes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <regex>
#include <string>

#include "chart/chart_colors.h"
#include "chart/chart_view.h"
#include "market/hoga_view.h"
#include "platform/core/text.h"
#include "platform/ui/wx_color.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/protocol.h"
#include "shell/yul_app.h"
#include "tests/ui/app_test_support.h"
#include "tests/ui/screenshot.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

std::string Request(const std::u16string& code, const char* period, int id, int cnt) {
  std::string t = "<PKT><GBN>3011</GBN><STKCD>" + Utf16ToUtf8(code) + "</STKCD><TM>" + period + "</TM><CHART_ID>" +
                  std::to_string(id) + "</CHART_ID>";
  if (cnt != 0) t += "<CNT>" + std::to_string(cnt) + "</CNT>";
  return t + "</PKT>";
}

int Seconds(std::int32_t hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; }

// The summed trade volume of the peer's logged price pushes of `code` whose
// time lies in (from, to], in seconds of the day.
long long TradedVolume(const std::string& log, const std::u16string& code, int from, int to) {
  static const std::regex trade(R"re(\["(\d{6})", "(\d{6})", (\d+), (\d+)\])re");
  const std::string c = Utf16ToUtf8(code);
  long long sum = 0;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), trade); it != std::sregex_iterator(); ++it) {
    const int t = Seconds(std::stoi((*it)[2].str()));
    if ((*it)[1].str() == c && t > from && t <= to) sum += std::stoll((*it)[4].str());
  }
  return sum;
}

// "HH:MM:SS" of a tick-list row as HHMMSS; -1 for another text.
std::int32_t RowTime(const std::u16string& text) {
  static const std::regex form(R"(^(\d\d):(\d\d):(\d\d)$)");
  std::smatch m;
  const std::string t = Utf16ToUtf8(text);
  if (!std::regex_match(t, m, form)) return -1;
  return std::stoi(m[1].str()) * 10000 + std::stoi(m[2].str()) * 100 + std::stoi(m[3].str());
}

// The program's server time as YYYYMMDDhhmm.
std::int64_t ServerMinute(const CDataManager& dm) {
  const std::time_t t = static_cast<std::time_t>(dm.GetServerTime());
  std::tm tm{};
  localtime_r(&t, &tm);
  return (tm.tm_year + 1900) * 100000000LL + (tm.tm_mon + 1) * 1000000LL + tm.tm_mday * 10000LL + tm.tm_hour * 100 +
         tm.tm_min;
}

class ChartPaneEndToEnd : public AppEndToEnd {
 protected:
  // Logs in and waits for the session's stock master and business date,
  // and for the market to trade unless `trading` is false.
  void Run(CYULApp& app, test::UiScript& script, bool trading = true) {
    ScriptLogin(script, "trader7", "demo");
    ASSERT_TRUE(Start(app, script));
    frame_ = app.MainFrame();
    ASSERT_NE(frame_, nullptr);
    pane_ = frame_->GetChartView();
    ASSERT_NE(pane_, nullptr);
    dm_ = app.m_pDataManager.get();
    ASSERT_TRUE(test::PumpUntil(
        [&] {
          CMyLock lock(dm_->DispatchMutex());
          return dm_->GetBusinessDate() == 20240105 && dm_->StockMasterLocked().size() >= 10 &&
                 (!trading || dm_->IsMarketPhaseOn());
        },
        20s));
  }
  std::u16string StockAt(int n) {
    CMyLock lock(dm_->DispatchMutex());
    auto it = dm_->StockMasterLocked().begin();
    std::advance(it, n);
    return it->first;
  }
  // The stock choice as the top bar makes it (the snapshot request through
  // the session's socket); the order book takes it and tells the pane.
  void Choose(const std::u16string& code) {
    Packet request(gbn::kStockSnapshot);
    request.AddValue(tag::SHCODE, code);
    ASSERT_NE(dm_->GetSocket(), nullptr);
    ASSERT_GT(dm_->GetSocket()->SendPacket(request), 0);
  }
  bool Filled(const std::u16string& code) {
    return test::PumpUntil(
        [&] {
          return pane_->LeftChart().GetCode() == code && pane_->LeftChart().Series()->Count() == 1200 &&
                 pane_->RightChart().Series()->Count() >= 400 && !pane_->Model().Wait(0).IsWaiting() &&
                 !pane_->Model().Wait(1).IsWaiting();
        },
        20s);
  }

  CMainFrame* frame_ = nullptr;
  CChartView* pane_ = nullptr;
  CDataManager* dm_ = nullptr;
};

TEST_F(ChartPaneEndToEnd, BothChartsFillFollowTheQuotesAndAFiveMinuteChartAsksWith400) {
  StartPeer({"--seed", "5", "--stocks", "40", "--date", "20240105", "--clock", "093040", "--clock-rate", "6",
             "--push-rate", "40", "--push-kinds", "cprc"});
  CYULApp app(folder_.path());
  test::UiScript script;
  Run(app, script);
  if (HasFatalFailure()) return Stop(app);

  const std::u16string code = StockAt(3);
  Choose(code);
  ASSERT_TRUE(Filled(code)) << pane_->LeftChart().Series()->Count() << " " << pane_->RightChart().Series()->Count();
  const std::string log = DataLog();
  const auto daily = log.find(Request(code, "D", 1, 1200));
  const auto minutes = log.find(Request(code, "m1", 2, 1200));
  EXPECT_NE(daily, std::string::npos) << log.substr(0, 3000);
  EXPECT_NE(minutes, std::string::npos);
  EXPECT_LT(daily, minutes);
  EXPECT_EQ(pane_->RightChart().Series()->GetTick(0)->date, 20240105);

  // Both charts show candles, the bar between them.
  test::PumpFor(300ms);
  const wxRect area = test::ScreenRectOf(*pane_);
  const wxImage shot = test::GrabScreenArea(area);
  auto hasBody = [&](CKJChartWnd& chart) {
    const wxRect r = chart.PricePane().GetScreenRect();
    for (int y = r.y; y < r.GetBottom(); y += 2) {
      for (int x = r.x; x < r.GetRight(); ++x) {
        const wxColour c = test::PixelAt(shot, x - area.x, y - area.y);
        if (c == ToWxColour(chart_color::kRising) || c == ToWxColour(chart_color::kFalling)) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(hasBody(pane_->LeftChart()));
  EXPECT_TRUE(hasBody(pane_->RightChart()));
  const int barX = pane_->Splitter().GetPosition().x;
  EXPECT_EQ(barX, pane_->GetClientSize().x / 2);
  EXPECT_EQ(test::PixelAt(shot, barX + 1, area.height / 2), ToWxColour(chart_color::kPaneBar));

  // The quotes cross minutes: each new minute candle holds exactly the
  // trades the peer sent in its minute.
  const std::int32_t count = pane_->RightChart().Series()->Count();
  ASSERT_TRUE(test::PumpUntil([&] { return pane_->RightChart().Series()->Count() >= count + 2; }, 60s))
      << "no minute went by";
  const TICK done = *pane_->RightChart().Series()->GetTick(1);
  const std::string trades = DataLog();
  const int from = Seconds(done.time);
  EXPECT_GT(TradedVolume(trades, code, from, from + 60), 0);
  EXPECT_EQ(done.volume, TradedVolume(trades, code, from, from + 60)) << "candle " << done.time;
  EXPECT_EQ(done.date, 20240105);
  test::SaveScreenshot("main_frame_charts", test::ScreenRectOf(*frame_));

  // "5분" in the right chart's minute box: its own request, then the next
  // stock's pair asks for 400 candles.
  CKJComboBox& box = pane_->RightChart().MinuteBox();
  sim_.MouseMove(box.ClientToScreen(wxPoint(10, 10)));
  sim_.MouseClick();
  ASSERT_TRUE(test::PumpUntil([&] { return box.GetDroppedState(); }, 3s));
  const wxRect list = box.GetDroppedControlRect();
  sim_.MouseMove(wxPoint(list.x + 10, list.y + 1 + 2 * box.GetItemHeight() + box.GetItemHeight() / 2));
  sim_.MouseClick();
  ASSERT_TRUE(test::PumpUntil([&] { return pane_->RightChart().GetPeriod() == u"m5"; }, 3s));
  ASSERT_TRUE(test::PumpUntil([&] { return Count(DataLog(), Request(code, "m5", 2, 0)) == 1; }, 5s));
  const std::u16string next = StockAt(7);
  Choose(next);
  ASSERT_TRUE(Filled(next));
  EXPECT_NE(DataLog().find(Request(next, "m5", 2, 400)), std::string::npos);
  EXPECT_NE(DataLog().find(Request(next, "D", 1, 1200)), std::string::npos);
  EXPECT_EQ(pane_->RightChart().GetCode(), next);
  Stop(app);
}

TEST_F(ChartPaneEndToEnd, StaleMinuteCandlesAreAskedForAgainUntilTodaysCome) {
  StartPeer({"--seed", "6", "--stocks", "30", "--date", "20240105", "--clock", "100010", "--push-rate", "40",
             "--push-kinds", "cprc", "--stale-minutes", "1"});
  CYULApp app(folder_.path());
  test::UiScript script;
  Run(app, script);
  if (HasFatalFailure()) return Stop(app);

  const std::u16string code = StockAt(2);
  Choose(code);
  // The first reply ends yesterday; the live quotes of the open market ask
  // again, and the second reply brings today's candles.
  ASSERT_TRUE(test::PumpUntil(
      [&] {
        return pane_->RightChart().Series()->Count() > 0 && pane_->RightChart().Series()->GetTick(0)->date == 20240105;
      },
      30s))
      << DataLog().substr(0, 3000);
  const std::string log = DataLog();
  EXPECT_GE(Count(log, Request(code, "m1", 2, 1200)), 2);
  EXPECT_EQ(Count(log, Request(code, "D", 1, 1200)), 1);
  // Fresh data: later quotes ask for nothing more (what was sent before
  // the fresh reply came has reached the peer after a moment).
  test::PumpFor(500ms);
  const int asked = Count(DataLog(), Request(code, "m1", 2, 1200));
  const TICK before = *pane_->RightChart().Series()->GetTick(0);
  // The stock's next trades (a few seconds apart) are folded in.
  EXPECT_TRUE(test::PumpUntil(
      [&] {
        const TICK after = *pane_->RightChart().Series()->GetTick(0);
        return after.time != before.time || after.volume > before.volume;
      },
      20s))
      << "no quote was folded";
  test::PumpFor(500ms);
  EXPECT_EQ(Count(DataLog(), Request(code, "m1", 2, 1200)), asked);
  Stop(app);
}

TEST_F(ChartPaneEndToEnd, AtNineInTheEveningTheMinuteChartEndsAtTheSessionsMinute) {
  // The peer's wall says 21:00 on a trading day: it plays a session of its
  // own from 10:00.
  StartPeer({"--seed", "8", "--stocks", "40", "--date", "20240105", "--clock", "210000", "--push-rate", "40",
             "--push-kinds", "cprc"});
  CYULApp app(folder_.path());
  test::UiScript script;
  Run(app, script);
  if (HasFatalFailure()) return Stop(app);
  CHogaView& hoga = *frame_->GetHogaView();

  const std::u16string code = StockAt(4);
  Choose(code);
  ASSERT_TRUE(Filled(code));
  // Live quotes of the stock fill the tick list; the newest candle, the
  // newest trade and the server time name the same minute of the morning.
  CTickSeries& series = *pane_->RightChart().Series();
  auto newestRow = [&] { return hoga.Ticks().GetItemCount() > 0 ? RowTime(hoga.Ticks().GetItemText(0, 0)) : -1; };
  ASSERT_TRUE(test::PumpUntil(
      [&] {
        const std::int32_t row = newestRow();
        return hoga.Ticks().GetItemCount() >= 10 && row >= 0 && series.GetTick(0)->time == row / 100 * 100 &&
               ServerMinute(*dm_) == 202401050000LL + row / 100;
      },
      30s))
      << "newest candle " << series.GetTick(0)->date << " " << series.GetTick(0)->time << ", newest trade "
      << newestRow() << ", server minute " << ServerMinute(*dm_);
  const TICK newest = *series.GetTick(0);
  EXPECT_EQ(newest.date, 20240105);
  EXPECT_GE(newest.time, 100000);
  EXPECT_LT(newest.time, 103000);
  // The rows are the day's trades, newest first: the snapshot's from the
  // morning before the session's 10:00, then the live ones.
  for (int r = 0; r < hoga.Ticks().GetItemCount(); ++r) {
    EXPECT_GT(RowTime(hoga.Ticks().GetItemText(r, 0)), 90000) << "row " << r;
    EXPECT_LE(RowTime(hoga.Ticks().GetItemText(r, 0)), newest.time + 59) << "row " << r;
    if (r > 0) {
      EXPECT_LE(RowTime(hoga.Ticks().GetItemText(r, 0)), RowTime(hoga.Ticks().GetItemText(r - 1, 0))) << "row " << r;
    }
  }
  // Every minute of the morning traded: no flat filler candles.
  int flat = 0;
  for (std::int32_t i = 0; i < series.Count() && series.GetTick(i)->date == 20240105; ++i) {
    if (series.GetTick(i)->volume == 0) ++flat;
  }
  EXPECT_EQ(flat, 0);
  Stop(app);
}

TEST_F(ChartPaneEndToEnd, AtNineInTheEveningAClosedMarketKeepsTheMinuteChartAtTheClose) {
  StartPeer({"--seed", "8", "--stocks", "40", "--date", "20240105", "--clock", "210000", "--after-hours", "closed",
             "--push-rate", "40", "--push-kinds", "cprc"});
  CYULApp app(folder_.path());
  test::UiScript script;
  Run(app, script, false);
  if (HasFatalFailure()) return Stop(app);
  CHogaView& hoga = *frame_->GetHogaView();
  EXPECT_FALSE(dm_->IsMarketPhaseOn());

  const std::u16string code = StockAt(4);
  Choose(code);
  ASSERT_TRUE(Filled(code));
  // The tick list holds the day's last trades, up to the close; the minute
  // chart keeps the day's last candle, the daily chart the day's candle.
  ASSERT_TRUE(test::PumpUntil([&] { return hoga.Ticks().GetItemCount() >= 10; }, 30s));
  const int rows = hoga.Ticks().GetItemCount();
  const std::int32_t newestRow = RowTime(hoga.Ticks().GetItemText(0, 0));
  EXPECT_GT(newestRow, 152900);
  EXPECT_LE(newestRow, 153000);
  const TICK newest = *pane_->RightChart().Series()->GetTick(0);
  EXPECT_EQ(newest.date, 20240105);
  EXPECT_EQ(newest.time, 152900);
  EXPECT_GT(newest.volume, 0);
  const TICK day = *pane_->LeftChart().Series()->GetTick(0);
  EXPECT_EQ(day.date, 20240105);
  EXPECT_EQ(day.close, newest.close);
  EXPECT_EQ(ServerMinute(*dm_) / 10000, 20240105);
  EXPECT_GE(ServerMinute(*dm_) % 10000, 2100);
  // Closed: no trade comes in the evening, however long one waits.
  test::PumpFor(2s);
  EXPECT_EQ(hoga.Ticks().GetItemCount(), rows);
  EXPECT_EQ(DataLog().find("\"trades\": [[\""), std::string::npos) << DataLog().substr(0, 2000);
  EXPECT_EQ(pane_->RightChart().Series()->GetTick(0)->volume, newest.volume);
  Stop(app);
}

}  // namespace
}  // namespace yul
