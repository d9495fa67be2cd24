// The replay control bar alone in a frame, over a data manager without a
// connection, with a recorder standing in for the player: the speed and
// PLAY buttons, the clock, seeks from the strip and the slider, the day
// combo, the crosshair, and nothing sent once the player is gone.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>

#include <wx/frame.h>

#include "platform/ui/wx_event_loop.h"
#include "platform/ui/wx_text.h"
#include "replay/core/play_bar_math.h"
#include "replay/core/play_engine.h"
#include "replay/play_ctrl.h"
#include "resources/resource_ids.h"
#include "session/data_manager.h"
#include "session/window_messages.h"
#include "support/message_recorder.h"
#include "support/temp_dir.h"
#include "ui/screenshot.h"
#include "ui_support/gtk_log_counter.h"
#include "ui_support/screen.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

// Each test gets a bar in its own frame, a data manager with three business days and no
// connection, and a recorder registered in the loop as the player; the bar shares PlayValues with
// the test directly, so speed, clock and playing state are read and set through its atomics rather
// than through messages.
class PlayCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dm = std::make_unique<CDataManager>(dir.path());
    {
      // The days are stored newest first, so WXK_DOWN in the day combo moves from 20240105 to
      // 20240104 in the tests below.
      CMyLock lock(dm->DispatchMutex());
      dm->BusinessDatesLocked() = {u"20240105", u"20240104", u"20240103"};
    }
    dm->SetBusinessDate(20240105);
    // The handle the loop gives the recorder is what the bar sends to; whatever it posts there
    // lands in recorder.got.
    player = loop.Register(&recorder);
    frame = new wxFrame(nullptr, wxID_ANY, "play bar", wxPoint(60, 80), wxDefaultSize);
    frame->SetClientSize(692, 136);
    bar = new CPlayCtrl;
    ASSERT_TRUE(bar->Create(frame, CPlayCtrl::kId, wxRect(0, 0, 692, 136), loop, *dm, values, player));
    frame->Show();
    frame->Raise();
    // Activity is waited for too, because the crosshair stays hidden while another window is
    // active.
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));
    PumpFor(150ms);
  }
  void TearDown() override {
    bar->Detach();
    frame->Destroy();
    PumpFor(30ms);
    // Unregistered only if still registered: one test has already unregistered it and set player
    // to kNoWindow.
    if (player != kNoWindow) loop.Unregister(player);
    // Any GTK log message during a test fails it, and the first one is shown.
    EXPECT_EQ(gtkLog.Count(), 0) << gtkLog.First();
  }
  // Collects, in order and under the recorder's lock, the target of every UM_PLAY_SEEK, which
  // travels in wParam with lParam zero.
  std::vector<std::int64_t> Seeks() const {
    std::vector<std::int64_t> out;
    auto lock = recorder.Lock();
    for (const auto& g : recorder.got)
      if (g.code == UM_PLAY_SEEK) {
        EXPECT_EQ(g.lParam, 0);
        out.push_back(static_cast<std::int64_t>(g.wParam));
      }
    return out;
  }
  wxPoint SliderCentre(int value) const {
    // The thumb's centre: GTK keeps the thumb's half width clear at both ends.
    const wxSize s = bar->Slider().GetSize();
    const int half = 10;
    // With the 539-pixel slider checked below, value 0 gives x 10 and value kRange gives 529;
    // integer division truncates in between.
    return {half + (s.x - 2 * half) * value / play_bar::kRange, s.y / 2};
  }

  GtkLogCounter gtkLog;
  TempDir dir;
  WxEventLoop loop;
  std::unique_ptr<CDataManager> dm;
  MessageRecorder recorder;
  WindowHandle player = kNoWindow;
  PlayValues values;
  wxFrame* frame = nullptr;
  CPlayCtrl* bar = nullptr;
  User user;
};

TEST_F(PlayCtrlTest, PlacesFollowTheBarsGeometry) {
  // Buttons 38 wide with 5 pixels between them: 17 + 38 + 5 = 60, and 60 + 38 + 5 = 103.
  EXPECT_EQ(bar->RfButton().GetRect(), wxRect(17, 38, 38, 26));
  EXPECT_EQ(bar->PlayButton().GetRect(), wxRect(60, 38, 38, 26));
  EXPECT_EQ(bar->FfButton().GetRect(), wxRect(103, 38, 38, 26));
  EXPECT_EQ(bar->PlayButton().GetMode(), 1);
  EXPECT_EQ(bar->DateCombo().GetPosition(), wxPoint(20, 105));
  EXPECT_EQ(bar->DateCombo().GetSize().x, 100);
  EXPECT_EQ(bar->DateCombo().GetDroppedHeight(), 100);  // 95 asked, 100 at least
  EXPECT_EQ(bar->Slider().GetPosition(), wxPoint(150, 5));
  EXPECT_EQ(bar->Slider().GetSize(), wxSize(692 - 3 - 150, 20));
  // 28800 seconds spans 08:00 to 16:00; the clock test below checks 09:30:05 as 5405, that is one
  // hour, thirty minutes and five seconds after 08:00.
  EXPECT_EQ(bar->Slider().GetMax(), 28800);
  EXPECT_EQ(bar->Slider().GetPageSize(), 300);
  EXPECT_EQ(bar->Places().strip, (Rect{160, 35, 679, 121}));
  EXPECT_FALSE(bar->VerticalLine().IsShown());
  EXPECT_EQ(bar->GetYmd(), u"20240105");
  EXPECT_EQ(bar->ClockText(), "00:00:00");
  EXPECT_EQ(bar->SpeedText(), "x1");
}

TEST_F(PlayCtrlTest, FasterAndSlowerStopAtTheirBounds) {
  // Slower at x1 stays at 1; seven doublings then reach 128, the upper bound, and one more Faster
  // leaves it there.
  user.Click(bar->RfButton(), {10, 10});
  EXPECT_EQ(values.m_nSpeed.load(), 1);
  for (int i = 0; i < 7; ++i) user.Click(bar->FfButton(), {10, 10});
  EXPECT_EQ(values.m_nSpeed.load(), 128);
  EXPECT_EQ(bar->SpeedText(), "x128");
  user.Click(bar->FfButton(), {10, 10});
  EXPECT_EQ(values.m_nSpeed.load(), 128);
  user.Click(bar->RfButton(), {10, 10});
  EXPECT_EQ(bar->SpeedText(), "x64");
  // Speed changes go only through the shared values, never as a message to the player.
  EXPECT_EQ(recorder.Count(), 0u);
}

TEST_F(PlayCtrlTest, PlayStopsTheClockText) {
  // The bar picks up the clock on its own schedule, hence the wait rather than an immediate check.
  values.m_nClock.store(static_cast<std::int32_t>(HhmmssToMs(93005)));
  ASSERT_TRUE(PumpUntil([&] { return bar->ClockText() == "09:30:05"; }, 2500ms));
  EXPECT_EQ(bar->GetSliderPos(), 5405);
  // Pressing PLAY while playing stops: m_bPlaying drops to 0 and the button shows its ON bitmap.
  user.Click(bar->PlayButton(), {10, 10});
  EXPECT_EQ(values.m_bPlaying.load(), 0);
  EXPECT_EQ(bar->PlayButton().GetCurrentBitmapId(), res::IDB_PLAY_BAR_PLAY_ON);
  values.m_nClock.store(static_cast<std::int32_t>(HhmmssToMs(100000)));
  // Stopped, the bar ignores the new clock: text and slider still show 09:30:05 after 1.3 seconds.
  PumpFor(1300ms);
  EXPECT_EQ(bar->ClockText(), "09:30:05");
  EXPECT_EQ(bar->GetSliderPos(), 5405);
  user.Click(bar->PlayButton(), {10, 10});
  EXPECT_EQ(values.m_bPlaying.load(), 1);
  EXPECT_EQ(bar->PlayButton().GetCurrentBitmapId(), res::IDB_PLAY_BAR_PLAY);
  ASSERT_TRUE(PumpUntil([&] { return bar->ClockText() == "10:00:00"; }, 2500ms));
  EXPECT_EQ(bar->GetSliderPos(), 7200);
}

TEST_F(PlayCtrlTest, AStripClickSeeksOnceAndTheCrosshairFollows) {
  const Rect strip = bar->Places().strip;
  EXPECT_FALSE(bar->CrosshairTicking());  // no pointer yet, no tick
  // Onto the strip: the crosshair comes to the pointer.
  user.MoveTo(*bar, {300, 60});
  ASSERT_TRUE(PumpUntil([&] { return bar->VerticalLine().IsShown() && bar->HorizontalLine().IsShown(); }, 1000ms));
  EXPECT_EQ(bar->VerticalLine().GetPosition(), wxPoint(300, strip.top));
  EXPECT_EQ(bar->HorizontalLine().GetPosition(), wxPoint(strip.left, 60));
  // The press lands on the lines under the pointer; it seeks all the same.
  user.Click(*bar, {300, 60});
  // The expected value comes from the same StripSeekTime the bar uses, so this checks that exactly
  // one seek goes out even though the press hits the crosshair lines; the left-edge click then
  // pins the mapping to 08:00:00.
  EXPECT_EQ(Seeks(), (std::vector<std::int64_t>{*play_bar::StripSeekTime(strip, 300, 60)}));
  recorder.Clear();
  // The left edge seeks to 08:00:00.
  user.Click(*bar, {strip.left, 100});
  EXPECT_EQ(Seeks(), (std::vector<std::int64_t>{80000}));
  recorder.Clear();
  // The right edge and the frame's margin are outside: no seek, and the
  // crosshair goes.
  user.Click(*bar, {strip.right, 100});
  user.Click(*bar, {150, 100});
  EXPECT_TRUE(Seeks().empty());
  ASSERT_TRUE(PumpUntil([&] { return !bar->VerticalLine().IsShown() && !bar->HorizontalLine().IsShown(); }, 1000ms));
  // Nothing left to follow: the tick rests until the pointer moves again.
  EXPECT_TRUE(PumpUntil([&] { return !bar->CrosshairTicking(); }, 1000ms));
  user.MoveTo(*bar, {300, 60});
  EXPECT_TRUE(PumpUntil([&] { return bar->VerticalLine().IsShown(); }, 1000ms));
}

TEST_F(PlayCtrlTest, TheCrosshairWaitsWhileAnotherWindowIsActive) {
  // A second frame takes activity away from the bar's frame.
  wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(900, 500), wxSize(200, 100));
  other->Show();
  other->Raise();
  other->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return other->IsActive() && !frame->IsActive(); }));
  user.MoveTo(*bar, {300, 60});
  PumpFor(100ms);
  EXPECT_FALSE(bar->VerticalLine().IsShown());
  other->Destroy();
  frame->Raise();
  ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }));
  // Back in front: the last place the pointer was seen at.
  ASSERT_TRUE(PumpUntil([&] { return bar->VerticalLine().IsShown(); }, 1000ms));
  // The crosshair comes back at the last pointer position, x 300, with no new move.
  EXPECT_EQ(bar->VerticalLine().GetPosition().x, 300);
}

TEST_F(PlayCtrlTest, AThumbDragAndATrackClickEachSeekOnce) {
  CPlaySliderCtrl& slider = bar->Slider();
  const wxPoint from = slider.ClientToScreen(SliderCentre(0));
  const wxPoint to = slider.ClientToScreen(SliderCentre(play_bar::kRange / 2));
  // The real mouse is driven so GTK handles the press and drag; the 200 ms hold lets the tip's
  // delay pass.
  wxUIActionSimulator sim;
  sim.MouseMove(from);
  user.Settle();
  sim.MouseDown();
  user.Settle(200);
  // Held: the position shows in the tip after its delay.
  EXPECT_TRUE(slider.IsTipShown());
  user.DragTo(from, to);
  EXPECT_EQ(slider.TipText(), FromWx(wxString::Format("%d", slider.GetValue())));
  user.Release();
  PumpFor(100ms);
  EXPECT_FALSE(slider.IsTipShown());
  const int dragged = slider.GetValue();
  // Loose bounds around the middle, since the dragged thumb need not land exactly on kRange / 2.
  EXPECT_GT(dragged, 10000);
  EXPECT_LT(dragged, 19000);
  // A single seek, with the value at release, not one per step of the drag.
  EXPECT_EQ(Seeks(), (std::vector<std::int64_t>{play_bar::SliderSeekTime(dragged)}));
  recorder.Clear();

  // A click on the track, well right of the thumb.
  user.Click(slider, SliderCentre(play_bar::kRange * 9 / 10));
  PumpFor(100ms);
  const int clicked = slider.GetValue();
  EXPECT_GT(clicked, dragged);
  EXPECT_EQ(Seeks(), (std::vector<std::int64_t>{play_bar::SliderSeekTime(clicked)}));
}

TEST_F(PlayCtrlTest, ADayChangeAsksThePlayerToReload) {
  bar->DateCombo().SetFocus();
  user.Settle();
  user.Key(WXK_DOWN);
  EXPECT_EQ(bar->GetYmd(), u"20240104");
  // The day change sends one UM_SELECT_STOCK with zero parameters and no seek.
  EXPECT_EQ(recorder.Summary(), (std::vector<std::string>{"0:" + std::to_string(UM_SELECT_STOCK) + ":0:0"}));
}

TEST_F(PlayCtrlTest, NothingIsSentOnceThePlayerIsGone) {
  // With the player gone, strip clicks, slider clicks and day changes still act on the bar itself,
  // as the combo shows, but post nothing.
  loop.Unregister(player);
  player = kNoWindow;
  user.Click(*bar, {300, 60});
  user.Click(bar->Slider(), SliderCentre(play_bar::kRange / 2));
  bar->DateCombo().SetFocus();
  user.Settle();
  user.Key(WXK_DOWN);
  EXPECT_EQ(bar->GetYmd(), u"20240104");
  PumpFor(100ms);
  EXPECT_EQ(recorder.Count(), 0u);
}

TEST_F(PlayCtrlTest, TheStripShowsTheDaysSummary) {
  // A day of minutes from 08:30 to 15:59: asks heavy in the morning, bids
  // heavy in the afternoon.
  std::deque<YUL> summary;
  // Minute 570 gives t = 9 * 10000 + 30 * 100 = 93000; wave runs from 100 to 299, e.g. 190 at
  // 09:30 and 165 at 14:05 (845 * 37 mod 200 = 65).
  for (int minutes = 8 * 60 + 30; minutes <= 15 * 60 + 59; ++minutes) {
    const int t = minutes / 60 * 10000 + minutes % 60 * 100;
    const int wave = 100 + (minutes * 37) % 200;
    // Before noon bid 100 and ask wave; from noon bid wave and ask 100.
    summary.push_back(t < 120000 ? YUL{u"", t, 100, wave} : YUL{u"", t, wave, 100});
  }
  values.m_nSpeed.store(16);
  values.m_nClock.store(static_cast<std::int32_t>(HhmmssToMs(103012)));
  bar->SetSummary(&summary);
  // Waiting for the clock text makes sure the bar has taken the new values before it is repainted
  // and captured.
  ASSERT_TRUE(PumpUntil([&] { return bar->ClockText() == "10:30:12"; }, 2500ms));
  bar->Refresh();
  PumpFor(200ms);
  const wxRect area = ScreenRectOf(*bar);
  SaveScreenshot("replay_control_bar", area);
  const wxImage image = GrabScreenArea(area);
  const Rect strip = bar->Places().strip;
  const play_bar::Axes axes = play_bar::AxesFor(strip);
  const auto at = [&](int x, int y) { return Describe(PixelAt(image, x, y)); };
  // Coordinates are relative to the captured area, which is the bar's own screen rectangle.
  EXPECT_EQ(at(5, 5), Describe(wxColour(82, 82, 82)));
  EXPECT_EQ(at(50, 80), Describe(wxColour(61, 61, 61)));  // the speed box, beside its text
  EXPECT_EQ(at(strip.left + 3, strip.top + 3), Describe(wxColour(255, 255, 255)));
  EXPECT_EQ(at(strip.left + 3, axes.topY), Describe(wxColour(216, 216, 216)));
  const int morning = play_bar::TimeToX(93000, strip.left, strip.right);
  const int afternoon = play_bar::TimeToX(140500, strip.left, strip.right);
  // At 09:30 the ask side outweighs the bid (190 against 100): red just above the middle line.
  EXPECT_EQ(at(morning, axes.midY - 2), Describe(wxColour(231, 17, 14)));
  EXPECT_EQ(at(afternoon, axes.midY + 2), Describe(wxColour(30, 40, 235)));
  // At 14:05 the bid outweighs the ask (165 against 100): blue below the middle, nothing drawn
  // just above it.
  EXPECT_EQ(at(afternoon, axes.midY - 2), Describe(wxColour(255, 255, 255)));
}

}  // namespace
}  // namespace yul::test
