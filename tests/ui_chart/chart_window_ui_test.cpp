// The chart window on the screen: what it paints, the crosshair and its tips
// under a real pointer, drag zoom, the splitter bar, the scroll bar, and a
// tiny window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/dcclient.h>

#include "chart/chart_colors.h"
#include "chart/model/axis_ticks.h"
#include "chart/model/chart_tips.h"
#include "chart/model/date_marks.h"
#include "chart/model/pane_shapes.h"
#include "platform/ui/fonts.h"
#include "platform/ui/toolkit_least_size.h"
#include "platform/ui/wx_text.h"
#include "session/number_format.h"
#include "ui_chart/chart_ui_fixture.h"
#include "ui_support/toolkit_place.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

wxColour Colour(ColorRef c) { return wxColour(RedOf(c), GreenOf(c), BlueOf(c)); }

// Whether `want` is within one pixel of `at` (a line's rasteriser may put it
// a pixel aside).
bool Near(const wxImage& screen, const wxWindow& w, const wxPoint& at, const wxColour& want) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (WindowPixel(screen, w, at + wxPoint(dx, dy)) == want) return true;
  return false;
}

class ChartPicture : public ChartFixture {
 protected:
  // Probes what the Part gives for a chart of `w` x `h`.
  void ProbeAt(int w, int h) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    frame->SetClientSize(w, h);
    chart->SetSize(0, 0, w, h);
    PumpFor(150ms);
    ASSERT_EQ(chart->GetClientSize(), wxSize(w, h));
    const wxImage screen = GrabScreen();
    const ChartWindowLayout& l = chart->GetChartLayout();
    CKJChartCandle& price = chart->PricePane();
    const PaneView& v = price.View();
    const wxPoint origin(0, l.pricePane.top);

    // The top band and its line.
    EXPECT_EQ(Describe(Pixel(screen, {w / 2 - 60, 15})), Describe(Colour(chart_color::kTopBand)));
    EXPECT_EQ(Describe(Pixel(screen, {w / 2 - 60, 29})), Describe(Colour(chart_color::kTopBandLine)));
    // The axis strip, right of its labels.
    EXPECT_EQ(Describe(Pixel(screen, origin + wxPoint(w - 3, v.Layout().plot.top + 40))),
              Describe(Colour(chart_color::kAxis)));

    // Both body colours, away from the average lines.
    const std::vector<CandleShape> shapes = CandleShapes(v);
    ASSERT_EQ(shapes.size(), 60u);
    int seen = 0;
    for (std::size_t k = 0; k < shapes.size() && seen < 6; ++k) {
      const CandleShape& c = shapes[k];
      const TICK& t = v.Snapshot().shown[59 - k];
      const int x = (c.body.left + c.body.right) / 2;
      int best = c.body.top + 1;
      int bestGap = -1;
      for (int y = c.body.top + 1; y < c.body.bottom - 1; ++y) {
        int gap = 1000;
        for (double ma : {t.ma5, t.ma20})
          if (ma > 0) gap = std::min(gap, std::abs(y - v.ValueToY(static_cast<std::int64_t>(ma))));
        if (gap > bestGap) {
          bestGap = gap;
          best = y;
        }
      }
      if (bestGap < 3) continue;
      const ColorRef want = c.color == BarColor::kRising ? chart_color::kRising : chart_color::kFalling;
      EXPECT_EQ(Describe(Pixel(screen, origin + wxPoint(x, best))), Describe(Colour(want))) << k;
      ++seen;
    }
    EXPECT_GE(seen, 4);

    // A grid line above every candle.
    std::int32_t highest = 0;
    for (const TICK& t : v.Snapshot().shown) highest = std::max(highest, t.high);
    bool grid = false;
    for (const AxisTick& t : PriceAxisTicks(v)) {
      if (!t.grid || t.y >= v.ValueToY(highest) - 3 || t.y <= v.Layout().plot.top) continue;
      EXPECT_EQ(Describe(Pixel(screen, origin + wxPoint(v.Layout().plot.Width() / 2 + 60, t.y))),
                Describe(Colour(chart_color::kGrid)));
      grid = true;
      break;
    }
    EXPECT_TRUE(grid);

    // The 20-candle average (drawn after the candles and the 5-candle one)
    // at the middle of one of its segments.
    const auto lines = AverageLines(v, 20);
    ASSERT_FALSE(lines.empty());
    const auto& line = lines.front();
    ASSERT_GT(line.size(), 10u);
    const Point a = line[line.size() / 2];
    const Point b = line[line.size() / 2 + 1];
    EXPECT_TRUE(Near(screen, *chart, origin + wxPoint((a.x + b.x) / 2, (a.y + b.y) / 2), Colour(chart_color::kMA20)));
  }
};

TEST_F(ChartPicture, SixtyCandlesAtTwoSizes) {
  Load(SampleCandles());
  ProbeAt(751, 391);
  SaveScreenshot(*chart, "chart_window_751x391.png");
  ProbeAt(520, 330);
  SaveScreenshot(*chart, "chart_window_520x330.png");
  // Only sizes and data changes made the pictures again.
  EXPECT_LE(chart->PricePane().RebuildCount(), 4);
}

using ChartButtons = ChartFixture;

TEST_F(ChartButtons, AverageTogglesFollowTheSeriesAndSwitchItsLines) {
  Load(SampleCandles(200));
  const bool checked[5] = {true, false, true, false, false};
  const char* tips[5] = {"5일선", "10일선", "20일선", "60일선", "120일선"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(chart->AverageButton(i).GetCheck(), checked[i]) << i;
    EXPECT_EQ(chart->AverageButton(i).GetToolTipText(), wxString::FromUTF8(tips[i]));
  }
  EXPECT_EQ(chart->AverageButton(3).GetPosition(), wxPoint(kWidth - 30, 5));
  const int rebuilds = chart->PricePane().RebuildCount();
  user.Click(chart->AverageButton(3), wxPoint(6, 6));
  EXPECT_TRUE(chart->AverageButton(3).GetCheck());
  EXPECT_TRUE(chart->Series()->GetShowMA(60));
  ASSERT_TRUE(PumpUntil([&] { return chart->PricePane().RebuildCount() > rebuilds; }, 1s));
  EXPECT_FALSE(AverageLines(chart->PricePane().View(), 60).empty());
  user.Click(chart->AverageButton(0), wxPoint(6, 6));
  EXPECT_FALSE(chart->Series()->GetShowMA(5));
  // Exactly one period button stands checked.
  EXPECT_TRUE(chart->PeriodButton(2).GetCheck());
  for (int i : {0, 1, 3}) EXPECT_FALSE(chart->PeriodButton(i).GetCheck());
}

using ChartMouse = ChartFixture;

TEST_F(ChartMouse, AMovePutsTheCrosshairAtTheCursorAndARestTheTooltip) {
  const std::vector<Candle> candles = SampleCandles();
  Load(candles);
  const int rebuilds = chart->PricePane().RebuildCount();
  const wxPoint p = AtPrice(10, candles[10].close);
  user.MoveTo(*chart, p);
  ASSERT_TRUE(PumpUntil([&] { return chart->VerticalLine().IsShown(); }, 2s));
  EXPECT_TRUE(chart->Tracking());
  EXPECT_EQ(chart->VerticalLine().GetPosition().x, p.x);
  EXPECT_EQ(chart->HorizontalLine().GetPosition().y, p.y);
  const std::int32_t v = chart->PricePane().ValueAtCursor(p - wxPoint(0, 30));
  EXPECT_GT(v, candles[10].low);
  EXPECT_TRUE(chart->ValueTip().IsShown());
  EXPECT_EQ(chart->ValueTip().GetText(), FormatComma(v, true));
  EXPECT_EQ(chart->DateTip().GetText(), u"2023/12/22");

  // At rest: the candle's tooltip, six lines.
  ASSERT_TRUE(PumpUntil([&] { return chart->CandleTip().IsShown(); }, 2s));
  EXPECT_EQ(chart->CandleTip().GetText(), CandleTipText(*chart->PricePane().View().Candle(10), u"D"));
  EXPECT_EQ(chart->CandleTip().GetPosition(), wxPoint(p.x + 5, p.y + 5));
  EXPECT_EQ(chart->CandleTip().GetSize().x, 150);
  EXPECT_GE(chart->CandleTip().GetSize().y, 90);
  const wxImage screen = GrabScreen();
  EXPECT_EQ(Describe(Pixel(screen, p + wxPoint(0, -25))), Describe(Colour(chart_color::kCrosshair)));
  EXPECT_EQ(Describe(Pixel(screen, p + wxPoint(-40, 0))), Describe(Colour(chart_color::kCrosshair)));
  SaveScreenshot(*chart, "chart_crosshair_tooltip.png");

  // A move hides the tooltip; over the volume the value tip shows a volume.
  const wxPoint q(XOf(30), chart->GetChartLayout().volumePane.top + 30);
  user.MoveTo(*chart, q);
  ASSERT_TRUE(PumpUntil([&] { return chart->HorizontalLine().GetPosition().y == q.y; }, 2s));
  EXPECT_FALSE(chart->CandleTip().IsShown());
  const std::int32_t w = chart->VolumePane().ValueAtCursor(q - chart->VolumePane().GetPosition());
  EXPECT_GT(w, 0);
  EXPECT_EQ(chart->ValueTip().GetText(), FormatComma(w, true));
  EXPECT_EQ(chart->DateTip().GetText(), u"2023/12/22");
  // The crosshair never made the pictures again.
  EXPECT_EQ(chart->PricePane().RebuildCount(), rebuilds);

  // Off the chart: the tick after the leave hides the crosshair and the
  // tips, and the tracking timer rests until the pointer comes back.
  user.MoveTo(*frame, {frame->GetSize().x + 40, 10});
  ASSERT_TRUE(PumpUntil([&] { return !chart->Tracking(); }, 2s));
  EXPECT_FALSE(chart->VerticalLine().IsShown());
  EXPECT_FALSE(chart->HorizontalLine().IsShown());
  EXPECT_FALSE(chart->ValueTip().IsShown());
  EXPECT_FALSE(chart->CandleTip().IsShown());
  user.MoveTo(*chart, p);
  EXPECT_TRUE(PumpUntil([&] { return chart->VerticalLine().IsShown(); }, 2s));
}

TEST_F(ChartMouse, ADragFromCandle40To20ShowsThoseCandles) {
  Load(SampleCandles(200));
  const int y = chart->GetChartLayout().pricePane.top + 120;
  user.Press(*chart, wxPoint(XOf(40), y));
  user.DragTo(chart->ClientToScreen(wxPoint(XOf(40), y)), chart->ClientToScreen(wxPoint(XOf(20), y)));
  EXPECT_TRUE(chart->Zone().IsShown());
  user.Release();
  ASSERT_TRUE(PumpUntil([&] { return chart->Series()->WindowEnd() == 40; }, 2s));
  EXPECT_EQ(chart->Series()->WindowStart(), 20);
  EXPECT_FALSE(chart->Zone().IsShown());
  EXPECT_EQ(chart->Slider().GetValue(), 20);
  // The scroll bar stands for the new window: one step left shows [21, 41).
  const ScrollState& s = chart->Model().Scroll();
  EXPECT_EQ(chart->ScrollBar().GetThumbPosition(), s.limit - 20);
  EXPECT_EQ(chart->ScrollBar().GetRange(), s.range);
}

TEST_F(ChartMouse, AFrameNotInFrontShowsNoCrosshair) {
  const std::vector<Candle> candles = SampleCandles();
  Load(candles);
  user.MoveTo(*chart, wxPoint(300, 15));  // off the panes: no crosshair
  ASSERT_TRUE(PumpUntil([&] { return !chart->VerticalLine().IsShown() && !chart->CandleTip().IsShown(); }, 2s));
  wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(900, 600), wxSize(300, 200));
  other->Show();
  other->Raise();
  ASSERT_TRUE(PumpUntil([&] { return other->IsActive() && !frame->IsActive(); }, 3s));
  user.MoveTo(*chart, AtPrice(10, candles[10].close));
  user.MoveTo(*chart, AtPrice(12, candles[12].close));
  PumpFor(150ms);
  EXPECT_FALSE(chart->VerticalLine().IsShown());
  EXPECT_FALSE(chart->ValueTip().IsShown());
  EXPECT_FALSE(chart->CandleTip().IsShown());
  other->Destroy();
  frame->Raise();
  ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }, 3s));
  user.MoveTo(*chart, AtPrice(11, candles[11].close));
  EXPECT_TRUE(PumpUntil([&] { return chart->VerticalLine().IsShown(); }, 2s));
}

using ChartSplitter = ChartFixture;

TEST_F(ChartSplitter, ADragKeepsTheBandsUncovered) {
  Load(SampleCandles());
  CMySplitter& bar = chart->Splitter();
  ASSERT_EQ(bar.GetPosition(), wxPoint(0, 312));
  EXPECT_EQ(bar.GetRatio(), -1.0);  // placed by the layout, never dragged
  const wxPoint grab = bar.ClientToScreen(wxPoint(200, 0));
  user.Press(bar, wxPoint(200, 0));
  user.DragTo(grab, grab - wxPoint(0, 100));
  user.Release();
  const ChartWindowLayout& l = chart->GetChartLayout();
  EXPECT_EQ(l.splitY, 212);
  EXPECT_EQ(bar.GetPosition(), wxPoint(0, 212));
  EXPECT_EQ(chart->PricePane().GetRect(), wxRect(0, 30, 751, 182));
  EXPECT_EQ(chart->VolumePane().GetRect(), wxRect(0, 213, 751, 158));
  EXPECT_EQ(chart->ScrollBar().GetRect(), wxRect(0, 371, 681, 20));
  EXPECT_EQ(l.volumeTrack.bottom, 371);
  EXPECT_EQ(chart->VerticalLine().GetSize().y, 341);

  // Far into the top band: the bar stops under it.
  user.Press(bar, wxPoint(200, 0));
  user.DragTo(bar.ClientToScreen(wxPoint(200, 0)), bar.ClientToScreen(wxPoint(200, -400)));
  user.Release();
  EXPECT_EQ(chart->GetChartLayout().splitY, 30);
  EXPECT_EQ(chart->PricePane().GetRect(), wxRect(0, 30, 751, 0));
  // The price pane has no room: the toolkit shows none of it, and the
  // volume pane has what it had.
  EXPECT_FALSE(chart->PricePane().IsShownOnScreen());
  EXPECT_FALSE(ToolkitPlaceOf(chart->PricePane()).mapped) << ToolkitPlaceOf(chart->PricePane());
  ASSERT_TRUE(PumpUntil([&] { return ToolkitPlaceOf(chart->VolumePane()).rect == wxRect(0, 31, 751, 340); }))
      << ToolkitPlaceOf(chart->VolumePane());
  const wxImage screen = GrabScreen();
  EXPECT_EQ(Describe(Pixel(screen, {300, 15})), Describe(Colour(chart_color::kTopBand)));

  // After a resize the bar keeps the ratio of the drag.
  const double ratio = bar.GetRatio();
  frame->SetClientSize(751, 500);
  chart->SetSize(0, 0, 751, 500);
  PumpFor(80ms);
  EXPECT_EQ(bar.GetRatio(), ratio);
  EXPECT_FALSE(chart->PricePane().IsShownOnScreen());

  // Dragged down again: the price pane shows at its new place.
  user.Press(bar, wxPoint(200, 0));
  user.DragTo(bar.ClientToScreen(wxPoint(200, 0)), bar.ClientToScreen(wxPoint(200, 170)));
  user.Release();
  EXPECT_EQ(chart->PricePane().GetRect(), wxRect(0, 30, 751, 170));
  ASSERT_TRUE(PumpUntil([&] { return ToolkitPlaceOf(chart->PricePane()).rect == wxRect(0, 30, 751, 170); }))
      << ToolkitPlaceOf(chart->PricePane());
  EXPECT_TRUE(chart->PricePane().IsShownOnScreen());
  EXPECT_TRUE(ToolkitPlaceOf(chart->PricePane()).mapped);
}

TEST_F(ChartPicture, AnOpenFarOutsideItsCandleStaysInsideThePlot) {
  chart->SetChartData(u"20240105|0|2000000000|100|90|95|1000\n20240104|0|95|100|90|95|10", u"");
  PumpFor(150ms);
  const wxImage screen = GrabScreen();
  const PaneView& v = chart->PricePane().View();
  const std::vector<CandleShape> shapes = CandleShapes(v);
  ASSERT_EQ(shapes.size(), 2u);
  const CandleShape& newest = shapes[1];
  EXPECT_EQ(newest.color, BarColor::kFalling);
  EXPECT_EQ(newest.body.top, v.ValueToY(100));  // the open drawn at the high
  const wxPoint origin(0, chart->GetChartLayout().pricePane.top);
  const int x = (newest.body.left + newest.body.right) / 2;
  EXPECT_EQ(Describe(Pixel(screen, origin + wxPoint(x, (newest.body.top + newest.body.bottom) / 2))),
            Describe(Colour(chart_color::kFalling)));
  // Above the plot the frame stays white.
  EXPECT_EQ(Describe(Pixel(screen, origin + wxPoint(x, v.Layout().plot.top - 3))), Describe(*wxWHITE));
  SaveScreenshot(*chart, "chart_open_outside_candle.png");
}

using ChartScroll = ChartFixture;

TEST_F(ChartScroll, LeftAndEndScrollChangeNothingAndTheTroughScrolls) {
  Load(SampleCandles(200));
  wxScrollBar& bar = chart->ScrollBar();
  ASSERT_EQ(bar.GetThumbPosition(), 140);
  for (const wxEventType type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_CHANGED, wxEVT_SCROLL_BOTTOM}) {
    wxScrollEvent e(type, bar.GetId(), 0, wxHORIZONTAL);
    e.SetEventObject(&bar);
    bar.HandleWindowEvent(e);
    PumpFor(30ms);
    EXPECT_EQ(chart->Series()->WindowStart(), 0);
    EXPECT_EQ(chart->Series()->WindowEnd(), 60);
    EXPECT_EQ(bar.GetThumbPosition(), 140);
  }
  // What the toolkit reports for one step left: the bar has moved already.
  bar.SetThumbPosition(139);
  wxScrollEvent left(wxEVT_SCROLL_LINEUP, bar.GetId(), 139, wxHORIZONTAL);
  left.SetEventObject(&bar);
  bar.HandleWindowEvent(left);
  ASSERT_TRUE(PumpUntil([&] { return chart->Series()->WindowStart() == 1; }, 1s));
  EXPECT_EQ(chart->Series()->WindowEnd(), 61);
  EXPECT_EQ(bar.GetThumbPosition(), 139);

  // A click at the trough's left end takes the bar there: the oldest candles.
  user.Click(bar, wxPoint(3, bar.GetClientSize().y / 2));
  ASSERT_TRUE(PumpUntil([&] { return chart->Series()->WindowStart() > 1; }, 2s));
  PumpFor(100ms);
  EXPECT_EQ(chart->Model().Offset(), chart->Model().Scroll().limit - bar.GetThumbPosition());
  EXPECT_EQ(chart->Series()->WindowEnd() - chart->Series()->WindowStart(), 60);
}

TEST(ChartTiny, A40x60ChartRaisesNoToolkitCritical) {
  ToolkitLog::Install();
  const int before = ToolkitLog::Criticals().load();
  const int warningsBefore = ToolkitLog::Warnings().load();
  WxEventLoop loop;
  TempDir dir;
  CDataManager dm(dir.path());
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tiny", wxPoint(40, 40), wxDefaultSize);
  frame->SetClientSize(200, 150);
  auto* chart = new CKJChartWnd;
  ASSERT_TRUE(chart->Create(frame, 1, wxRect(0, 0, 40, 60), loop, dm));
  chart->SetPeriod(u"D");
  frame->Show();
  PumpUntil([&] { return frame->IsShownOnScreen(); });
  chart->SetChartData(ChartText(SampleCandles()), u"");
  PumpFor(150ms);
  User user;
  user.MoveTo(*chart, wxPoint(10, 40));
  user.MoveTo(*chart, wxPoint(20, 45));
  for (const wxSize s : {wxSize(0, 0), wxSize(69, 49), wxSize(5, 12), wxSize(40, 60)}) {
    chart->SetSize(s);
    PumpFor(60ms);
  }
  EXPECT_EQ(ToolkitLog::Criticals().load(), before);
  EXPECT_EQ(ToolkitLog::Warnings().load(), warningsBefore);
  for (const Rect& r : {chart->GetChartLayout().pricePane, chart->GetChartLayout().vline,
                             chart->GetChartLayout().scroll})
    EXPECT_GE(r.Width(), 0);
  frame->Destroy();
  PumpUntil([&] { return wxTopLevelWindows.IndexOf(frame) == wxNOT_FOUND; });
}

// Every width and height a chart window may be given, from none up, and
// its bar at both ends: the toolkit never complains, and no child of the
// toolkit's own stands where it has less room than it needs.
TEST(ChartSizes, NoToolkitComplaintAtAnySizeOrBarPlace) {
  ToolkitLog::Install();
  const int criticals = ToolkitLog::Criticals().load();
  const int warnings = ToolkitLog::Warnings().load();
  WxEventLoop loop;
  TempDir dir;
  CDataManager dm(dir.path());
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "sizes", wxPoint(40, 40), wxDefaultSize);
  frame->SetClientSize(800, 420);
  auto* chart = new CKJChartWnd;
  ASSERT_TRUE(chart->Create(frame, 1, wxRect(0, 0, 751, 391), loop, dm));
  chart->SetPeriod(u"D");
  frame->Show();
  ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
  chart->SetChartData(ChartText(SampleCandles()), u"");
  PumpFor(100ms);
  const auto check = [&](const wxSize& size) {
    chart->SetSize(0, 0, size.x, size.y);
    PumpFor(20ms);
    EXPECT_EQ(ToolkitLog::Criticals().load(), criticals) << size.x << "x" << size.y;
    EXPECT_EQ(ToolkitLog::Warnings().load(), warnings) << size.x << "x" << size.y;
    for (wxWindow* w : std::initializer_list<wxWindow*>{&chart->ScrollBar(), &chart->Slider()}) {
      if (w->IsShown()) {
        EXPECT_GE(w->GetSize().x, ToolkitLeastSize(*w).x) << size.x << "x" << size.y;
      }
    }
  };
  User user;
  for (int end : {0, -1, 1}) {  // the bar as laid out, dragged to the top, to the bottom
    SCOPED_TRACE(end);
    chart->SetSize(0, 0, 751, 391);
    PumpFor(30ms);
    if (end != 0) {
      CMySplitter& bar = chart->Splitter();
      user.Press(bar, wxPoint(200, 0));
      user.DragTo(bar.ClientToScreen(wxPoint(200, 0)), bar.ClientToScreen(wxPoint(200, end * 600)));
      user.Release();
    }
    for (int w = 0; w <= 240; w += end == 0 ? 1 : 3) check(wxSize(w, 391));
    for (int h = 0; h <= 120; h += end == 0 ? 1 : 3) check(wxSize(751, h));
    for (int s = 0; s <= 120; s += 4) check(wxSize(s, s));
  }
  frame->Destroy();
  PumpUntil([&] { return wxTopLevelWindows.IndexOf(frame) == wxNOT_FOUND; });
}

using ChartLabels = ChartFixture;

// Ten days of 30-minute candles: a day is about as wide as its MM/DD label.
// On the screen no two labels run together: every stretch of ink in the
// label strip is at most one label wide, and it lies in one label's place.
TEST_F(ChartLabels, HalfHourCandlesLabelsNeverRunTogether) {
  std::vector<Candle> candles;
  for (int day = 20240111; day >= 20240102; --day) {
    for (int t = 153000; t >= 90000; t -= (t % 10000 == 0 ? 7000 : 3000)) {
      Candle c;
      c.date = day;
      c.time = t;
      c.open = 10000;
      c.close = 10000 + (t / 10000) * 10;
      c.high = c.close + 50;
      c.low = c.open - 50;
      c.volume = 1000;
      candles.push_back(c);
    }
  }
  chart->SetPeriod(u"m30");
  Load(candles);
  CKJChartCandle& pane = chart->PricePane();
  const PaneView& view = pane.View();
  ASSERT_GT(view.Snapshot().windowEnd - view.Snapshot().windowStart, 60) << "days narrower than their labels";
  wxClientDC measuring(&pane);
  measuring.SetFont(FontLabel());
  const auto measure = [&](const std::u16string& text) { return measuring.GetTextExtent(ToWx(text)).x; };
  const DateMarks marks = ComputeDateMarks(view, u"m30", measure);
  ASSERT_FALSE(marks.labels.empty());
  const int widest = measure(u"00/00");

  const wxImage screen = GrabScreen();
  SaveScreenshot(*chart, "chart_window_half_hour_labels.png");
  // Under the plot: the axis's lowest price may reach into the strip.
  Rect strip = view.Layout().label;
  strip.right = view.Layout().frame.right;
  // The columns of the strip (below the frame's line) with dark ink; a gap
  // of one column is inside a label, between glyphs.
  std::vector<bool> ink(static_cast<std::size_t>(strip.Width()), false);
  for (int x = strip.left; x < strip.right; ++x)
    for (int y = strip.top + 2; y < strip.bottom - 1; ++y) {
      const wxColour c = WindowPixel(screen, pane, wxPoint(x, y));
      if (c.IsOk() && c.Red() < 120 && c.Green() < 120 && c.Blue() < 120) ink[static_cast<std::size_t>(x - strip.left)] = true;
    }
  int runs = 0;
  for (int x = 0; x < strip.Width();) {
    if (!ink[static_cast<std::size_t>(x)]) {
      ++x;
      continue;
    }
    int end = x;
    for (int gap = 0, k = x; k < strip.Width() && gap <= 1; ++k) {
      gap = ink[static_cast<std::size_t>(k)] ? 0 : gap + 1;
      if (gap == 0) end = k;
    }
    ++runs;
    const int left = strip.left + x;
    const int right = strip.left + end + 1;
    EXPECT_LE(right - left, widest + 1) << "ink from " << left << " to " << right;
    const bool inOne = std::any_of(marks.labels.begin(), marks.labels.end(), [&](const DateLabel& l) {
      return left >= l.rect.left - 1 && right <= l.rect.right + 1;
    });
    EXPECT_TRUE(inOne) << "ink from " << left << " to " << right;
    x = end + 1;
  }
  EXPECT_GE(runs, static_cast<int>(marks.labels.size()));
}

}  // namespace
}  // namespace yul::test
