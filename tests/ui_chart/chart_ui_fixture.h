#pragma once
// A chart window in a frame of its own on the screen, with the event loop
// and a data manager without a connection; sample candles.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include <wx/frame.h>

#include "chart/kj_chart_wnd.h"
#include "chart_model/chart_lines.h"
#include "platform/ui/wx_event_loop.h"
#include "session/data_manager.h"
#include "support/temp_dir.h"
#include "ui_support/screen.h"
#include "ui_support/toolkit_log.h"

namespace yul::test {

// 60 daily candles back from 2024-01-05 (weekdays), rising ones at the even
// indexes and falling ones at the odd, closes climbing towards the newest.
inline std::vector<Candle> SampleCandles(int count = 60) {
  using namespace std::chrono;
  std::vector<Candle> out;
  sys_days d = sys_days{year{2024} / January / 5};
  for (int i = 0; i < count; ++i) {
    while (weekday{d}.c_encoding() == 0 || weekday{d}.c_encoding() == 6) d -= days{1};
    const year_month_day ymd{d};
    Candle c;
    c.date = static_cast<int>(ymd.year()) * 10000 + static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
             static_cast<int>(static_cast<unsigned>(ymd.day()));
    c.close = 20000 + 40 * (count - i) + (i % 3) * 60;
    c.open = i % 2 == 0 ? c.close - 200 : c.close + 200;
    c.high = std::max(c.open, c.close) + 80;
    c.low = std::min(c.open, c.close) - 80;
    c.volume = 100000 + 7000 * (i % 9);
    out.push_back(c);
    d -= days{1};
  }
  return out;
}

class ChartFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 751;
  static constexpr int kHeight = 391;

  void SetUp() override {
    ToolkitLog::Install();
    dm = std::make_unique<CDataManager>(dir.path());
    frame = new wxFrame(nullptr, wxID_ANY, "chart", wxPoint(30, 30), wxDefaultSize);
    frame->SetClientSize(kWidth, kHeight);
    chart = new CKJChartWnd;
    ASSERT_TRUE(chart->Create(frame, 1010, wxRect(0, 0, kWidth, kHeight), loop, *dm));
    chart->m_strCode = u"005930";
    chart->m_nChartId = 1;
    chart->SetPeriod(u"D");
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));
    PumpFor(std::chrono::milliseconds(100));
  }
  void TearDown() override {
    frame->Destroy();
    PumpUntil([&] { return wxTopLevelWindows.IndexOf(frame) == wxNOT_FOUND; });
  }

  void Load(const std::vector<Candle>& candles) {
    chart->SetChartData(ChartText(candles), u"");
    PumpFor(std::chrono::milliseconds(80));
  }
  // The x of candle `index` as the price pane shows it, chart coordinates.
  int XOf(int index) {
    const PaneView& v = chart->PricePane().View();
    return static_cast<int>(v.Layout().plot.left +
                            (v.Snapshot().windowEnd - 1 - index + 0.5) * v.Layout().slotWidth);
  }
  // A point over candle `index` at a price, chart coordinates.
  wxPoint AtPrice(int index, std::int32_t price) {
    return {XOf(index), chart->GetChartLayout().pricePane.top + chart->PricePane().View().ValueToY(price)};
  }
  wxColour Pixel(const wxImage& screen, const wxPoint& inChart) { return WindowPixel(screen, *chart, inChart); }

  WxEventLoop loop;
  TempDir dir;
  std::unique_ptr<CDataManager> dm;
  wxFrame* frame = nullptr;
  CKJChartWnd* chart = nullptr;
  User user;
};

}  // namespace yul::test
