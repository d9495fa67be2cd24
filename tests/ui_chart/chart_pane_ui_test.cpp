// The main window's chart pane on the screen: the two charts side by side
// with the bar between them at the halves or where a drag left it, its
// background, the charts filled from replies and a burst of price notices
// folded in one turn.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <wx/frame.h>

#include "chart/chart_colors.h"
#include "chart/chart_view.h"
#include "chart_model/chart_lines.h"
#include "market/model/quote_notice.h"
#include "platform/ui/wx_color.h"
#include "platform/ui/wx_event_loop.h"
#include "session/data_manager.h"
#include "session/payload_codec.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "support/temp_dir.h"
#include "ui_chart/chart_ui_fixture.h"
#include "ui_support/pump.h"
#include "ui_support/screen.h"
#include "ui_support/toolkit_place.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

constexpr std::int32_t kToday = 20240105;

wxColour Colour(ColorRef c) { return ToWxColour(c); }

WindowMessage ReplyMessage(std::int32_t chartId, const std::u16string& lines) {
  auto p = std::make_unique<Packet>(gbn::kChartData);
  p->AddIntValue(tag::CHART_ID, chartId);
  p->AddValue(tag::DATA, EncodePayload(lines));
  return WindowMessage(UM_PACKET_EVENT, static_cast<std::uintptr_t>(gbn::kChartData), 0).With(std::move(p));
}

WindowMessage NoticeMessage(const Quote& q) {
  auto notice = std::make_unique<QuoteNotice>();
  notice->quote.code = u"005930";
  notice->lineRead = notice->quote.ParseLine(q.Line(), u'|', nullptr);
  return WindowMessage(UM_QUOTE_CHANGED, 3, 0).With(std::move(notice));
}

class ChartPaneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ToolkitLog::Install();
    dm = std::make_unique<CDataManager>(dir.path());
    dm->SetBusinessDate(kToday);
    {
      CMyLock lock(dm->DispatchMutex());
      dm->MarketStateLocked()[1] = 21;  // the market is open
    }
    frame = new wxFrame(nullptr, wxID_ANY, "chart pane", wxPoint(20, 20), wxDefaultSize);
    frame->SetClientSize(1001, 420);
    pane = new CChartView;
    ASSERT_TRUE(pane->Create(frame, wxID_ANY, loop, *dm, LibraryDecoderForTests()));
    pane->SetSize(0, 0, 1001, 420);
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));
    PumpFor(100ms);
  }
  void TearDown() override {
    pane->Detach();
    frame->Destroy();
    PumpUntil([&] { return wxTopLevelWindows.IndexOf(frame) == wxNOT_FOUND; });
  }
  void Resize(int w, int h) {
    pane->SetSize(0, 0, w, h);
    PumpFor(5ms);
  }
  void Post(WindowMessage m) { ASSERT_TRUE(loop.Post(pane->Handle(), std::move(m))); }
  // A candle body's colour somewhere in the chart's price pane.
  static bool HasBody(const wxImage& screen, CKJChartWnd& chart) {
    const wxRect r = chart.PricePane().GetScreenRect();
    for (int y = r.y; y < r.GetBottom(); y += 2) {
      for (int x = r.x; x < r.GetRight(); ++x) {
        const wxColour c = PixelAt(screen, {x, y});
        if (c == Colour(chart_color::kRising) || c == Colour(chart_color::kFalling)) return true;
      }
    }
    return false;
  }

  WxEventLoop loop;
  TempDir dir;
  std::unique_ptr<CDataManager> dm;
  wxFrame* frame = nullptr;
  CChartView* pane = nullptr;
  User user;
};

using ChartPaneLayoutUi = ChartPaneFixture;

TEST_F(ChartPaneLayoutUi, TheChartsAndTheirIdsAndABarNeverDraggedAtTheHalves) {
  EXPECT_EQ(pane->LeftChart().GetId(), 1010);
  EXPECT_EQ(pane->LeftChart().ChartId(), 1);
  EXPECT_EQ(pane->LeftChart().GetPeriod(), u"D");
  EXPECT_EQ(pane->RightChart().GetId(), 1011);
  EXPECT_EQ(pane->RightChart().ChartId(), 2);
  EXPECT_EQ(pane->RightChart().GetPeriod(), u"m1");
  EXPECT_EQ(pane->LeftChart().GetCode(), u"000000");
  // Odd and even widths, over and over: the halves every time, the ratio
  // never set by the layout.
  for (int round = 0; round < 3; ++round) {
    for (int w : {695, 1001, 1000, 697, 1287, 640}) {
      Resize(w, 400);
      SCOPED_TRACE(w);
      EXPECT_EQ(pane->Splitter().GetPosition(), wxPoint(w / 2, 0));
      EXPECT_EQ(pane->Splitter().GetSize(), wxSize(3, 400));
      EXPECT_EQ(pane->LeftChart().GetRect(), wxRect(0, 0, w / 2, 400));
      EXPECT_EQ(pane->RightChart().GetRect(), wxRect(w / 2 + 3, 0, w - w / 2 - 3, 400));
      EXPECT_EQ(pane->Splitter().GetRatio(), -1.0);
    }
  }
}

TEST_F(ChartPaneLayoutUi, ADragMovesTheChartsAndItsRatioPlacesTheBarAfterAResize) {
  Resize(1000, 400);
  CMySplitter& bar = pane->Splitter();
  const wxPoint grab = bar.ClientToScreen(wxPoint(1, 200));
  user.Press(bar, wxPoint(1, 200));
  user.DragTo(grab, grab - wxPoint(200, 0));
  user.Release();
  EXPECT_EQ(bar.GetPosition().x, 300);
  EXPECT_DOUBLE_EQ(bar.GetRatio(), 0.3);
  // The release moved the charts to the bar's pane rectangles.
  EXPECT_EQ(pane->LeftChart().GetRect(), wxRect(0, 0, 300, 400));
  EXPECT_EQ(pane->RightChart().GetRect(), wxRect(303, 0, 697, 400));
  Resize(695, 300);
  EXPECT_EQ(bar.GetPosition().x, 208);
  EXPECT_EQ(pane->RightChart().GetRect(), wxRect(211, 0, 484, 300));
  EXPECT_DOUBLE_EQ(bar.GetRatio(), 0.3);
}

// Past the right edge the bar stops one thickness inside it; dropped onto
// the edge, or a pixel short of it, it would stand outside the pane: it
// stands at the edge too, where the next drag takes hold of it, and the
// right chart is left no width, never less.
TEST_F(ChartPaneLayoutUi, ABarDroppedAtTheRightEdgeStaysInReach) {
  Resize(1000, 400);
  const int criticals = ToolkitLog::Criticals();
  CMySplitter& bar = pane->Splitter();
  for (int asked : {1500, 1000, 999}) {
    SCOPED_TRACE(asked);
    const int rightChartWas = pane->RightChart().GetPosition().x;
    const wxPoint grab = bar.ClientToScreen(wxPoint(1, 200));
    user.Press(bar, wxPoint(1, 200));
    user.DragTo(grab, grab + wxPoint(asked - bar.GetPosition().x, 0));
    user.Release();
    EXPECT_EQ(bar.GetPosition(), wxPoint(997, 0));
    EXPECT_DOUBLE_EQ(bar.GetRatio(), 0.997);
    EXPECT_EQ(pane->LeftChart().GetRect(), wxRect(0, 0, 997, 400));
    EXPECT_EQ(pane->RightChart().GetRect(), wxRect(1000, 0, 0, 400));
    // And the toolkit agrees: the right chart is nowhere on the screen, its
    // band takes no click (where its 주 stood before lies the left chart's
    // bare band), and the left chart has the whole room.
    EXPECT_FALSE(pane->RightChart().IsShownOnScreen());
    EXPECT_FALSE(ToolkitPlaceOf(pane->RightChart()).mapped) << ToolkitPlaceOf(pane->RightChart());
    EXPECT_EQ(ToolkitPlaceOf(pane->LeftChart()).rect, wxRect(0, 0, 997, 400));
    user.Click(*pane, wxPoint(rightChartWas + 29 + 12, 14));
    EXPECT_EQ(pane->RightChart().GetPeriod(), u"m1");
    EXPECT_EQ(pane->LeftChart().GetPeriod(), u"D");
    // Back from there: the bar is where the pointer can take it.
    user.Press(bar, wxPoint(1, 200));
    user.DragTo(bar.ClientToScreen(wxPoint(1, 200)), bar.ClientToScreen(wxPoint(1 - 697, 200)));
    user.Release();
    EXPECT_EQ(bar.GetPosition().x, 300);
    EXPECT_EQ(pane->RightChart().GetRect(), wxRect(303, 0, 697, 400));
    // The right chart shows again, where the bar left it room.
    ASSERT_TRUE(PumpUntil([&] { return ToolkitPlaceOf(pane->RightChart()).rect == wxRect(303, 0, 697, 400); }))
        << ToolkitPlaceOf(pane->RightChart());
    EXPECT_TRUE(pane->RightChart().IsShownOnScreen());
    EXPECT_TRUE(ToolkitPlaceOf(pane->RightChart()).mapped);
    EXPECT_EQ(ToolkitPlaceOf(pane->LeftChart()).rect, wxRect(0, 0, 300, 400));
  }
  EXPECT_EQ(ToolkitLog::Criticals(), criticals);
}

// The bar dropped at the right edge keeps its ratio, and every resize
// leaves it whole inside the pane, where the pointer takes it, with the
// right chart hidden; a wide pane gives the right chart room again.
TEST_F(ChartPaneLayoutUi, ABarAtTheRightEdgeStaysWhollyInThePaneOnEveryResize) {
  Resize(1000, 400);
  CMySplitter& bar = pane->Splitter();
  const wxPoint grab = bar.ClientToScreen(wxPoint(1, 200));
  user.Press(bar, wxPoint(1, 200));
  user.DragTo(grab, grab + wxPoint(1000 - bar.GetPosition().x, 0));
  user.Release();
  ASSERT_EQ(bar.GetPosition().x, 997);
  for (int w : {700, 500, 334, 200, 4, 3}) {
    SCOPED_TRACE(w);
    Resize(w, 300);
    EXPECT_EQ(bar.GetPosition(), wxPoint(w - 3, 0));
    EXPECT_DOUBLE_EQ(bar.GetRatio(), 0.997);
    EXPECT_EQ(pane->LeftChart().GetRect(), wxRect(0, 0, w - 3, 300));
    EXPECT_FALSE(pane->RightChart().IsShownOnScreen());
    ASSERT_TRUE(PumpUntil([&] { return ToolkitPlaceOf(bar).rect == wxRect(w - 3, 0, 3, 300); })) << ToolkitPlaceOf(bar);
    // A chart narrower than its band's buttons and toggles need is hidden
    // whole.
    EXPECT_EQ(pane->LeftChart().IsShownOnScreen(), w - 3 >= pane->LeftChart().LeastPaneSize().x);
  }
  Resize(2000, 300);
  EXPECT_EQ(bar.GetPosition().x, 1994);
  // The right chart has 3 pixels there: it keeps them, hidden.
  EXPECT_EQ(pane->RightChart().GetRect(), wxRect(1997, 0, 3, 300));
  EXPECT_FALSE(pane->RightChart().IsShownOnScreen());
  EXPECT_FALSE(ToolkitPlaceOf(pane->RightChart()).mapped);
}

TEST_F(ChartPaneLayoutUi, APaneAFewPixelsWideGivesNoNegativeSize) {
  const int criticals = ToolkitLog::Criticals();
  for (int w : {7, 3, 1, 0}) {
    Resize(w, 5);
    for (wxWindow* win : std::initializer_list<wxWindow*>{&pane->LeftChart(), &pane->RightChart(), &pane->Splitter()}) {
      EXPECT_GE(win->GetSize().x, 0) << w;
      EXPECT_GE(win->GetSize().y, 0) << w;
    }
  }
  Resize(800, 300);
  EXPECT_EQ(pane->Splitter().GetPosition().x, 400);
  EXPECT_EQ(ToolkitLog::Criticals(), criticals);
}

TEST_F(ChartPaneLayoutUi, NothingIsLaidOutWhileTheBarIsHiddenAndTheBackgroundShowsThrough) {
  Resize(900, 400);
  pane->Splitter().Hide();
  Resize(700, 400);
  EXPECT_EQ(pane->LeftChart().GetSize().x, 450);
  pane->Splitter().Show();
  // The background where no chart covers it.
  pane->LeftChart().Hide();
  pane->Refresh();
  const wxImage screen = GrabScreen();
  EXPECT_EQ(Describe(WindowPixel(screen, *pane, {100, 200})), Describe(Colour(chart_color::kPaneBack)));
  pane->LeftChart().Show();
}

using ChartPaneData = ChartPaneFixture;

TEST_F(ChartPaneData, RepliesFillBothChartsWithTheBarBetween) {
  Resize(1001, 420);
  Post(ReplyMessage(1, ChartText(SampleCandles(60))));
  Post(ReplyMessage(2, ChartText(MinuteCandles(kToday, 93000, 400, 20000))));
  ASSERT_TRUE(PumpUntil([&] { return pane->RightChart().Series()->Count() == 400; }, 5s));
  EXPECT_EQ(pane->LeftChart().Series()->Count(), 60);
  // A burst of price notices, each a minute apart from 09:31, each folded;
  // the minute chart settles before its paint, not once a notice. The
  // loop's drain budget may split the burst on a loaded machine, each part
  // painted once: a few rebuilds, never one a notice (40).
  const int rebuilds = pane->RightChart().PricePane().RebuildCount();
  for (int i = 0; i < 40; ++i) {
    Quote q;
    q.time = 93105 + (i / 20) * 100 + i % 20;
    q.price = 20000 + 50 * (i % 7) - 100;
    q.high = 20400;
    q.low = 19700;
    q.tickVolume = 3;
    Post(NoticeMessage(q));
  }
  PumpFor(300ms);
  EXPECT_EQ(pane->RightChart().Series()->Count(), 402);
  EXPECT_EQ(pane->RightChart().Series()->GetTick(0)->volume, 60);
  EXPECT_EQ(pane->RightChart().Series()->GetTick(1)->volume, 60);
  EXPECT_FALSE(pane->RightChart().Model().NeedsSettle());
  EXPECT_LE(pane->RightChart().PricePane().RebuildCount() - rebuilds, 10);
  // The scroll bar was set up from the settled series.
  EXPECT_EQ(pane->RightChart().ScrollBar().GetRange(),
            pane->RightChart().Model().Scroll().range);

  const wxImage screen = GrabScreen();
  EXPECT_TRUE(HasBody(screen, pane->LeftChart()));
  EXPECT_TRUE(HasBody(screen, pane->RightChart()));
  EXPECT_EQ(Describe(WindowPixel(screen, *pane, {501, 200})), Describe(Colour(chart_color::kPaneBar)));
  SaveScreenshot(*pane, "chart_pane.png");
}

}  // namespace
}  // namespace yul::test
