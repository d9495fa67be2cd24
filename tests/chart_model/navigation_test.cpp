// Zoom slider, scroll bar and drag zoom over 1,200 daily candles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/model/chart_window_model.h"
#include "chart_model/chart_lines.h"

namespace yul {
namespace {

// The environment passed to every SetChartData call made by Load.
constexpr ChartEnv kEnv{20240105, true, 0};

// One user action replayed by Navigator::Run; kind picks the model call, and only the fields that
// call reads matter.
struct Op {
  enum Kind { kScroll, kTimer, kSlider, kDrag, kReply } kind;
  ScrollCode code = ScrollCode::kEndScroll;
  int a = 0;  // track position, slider position, pressed candle, reply size
  int b = 0;  // released candle
  int dx = 0;  // pixels right of the released candle's middle
};

// The track position goes to OnScrollAction as given; the cases use it only with the thumb codes,
// where 0 is the leftmost end.
Op Scroll(ScrollCode code, int track = 0) { return {Op::kScroll, code, track}; }
Op Slider(int position) { return {Op::kSlider, ScrollCode::kEndScroll, position}; }
// from and to are candle indexes counted back from the newest; XOf turns them into pixels at drag
// time.
Op Drag(int from, int to, int dx = 0) { return {Op::kDrag, ScrollCode::kEndScroll, from, to, dx}; }
Op Reply(int candles) { return {Op::kReply, ScrollCode::kEndScroll, candles}; }

// Holds one ChartWindowModel and turns each Op into the calls the window would make, so the cases
// can check the window that results.
class Navigator {
 public:
  Navigator() {
    model.SetPeriod(u"D");
    Load(1200);
  }
  // Replaces the data with `candles` generated daily candles; the constructor and every kReply go
  // through here.
  void Load(int candles) {
    model.SetChartData(test::ChartText(test::DailyCandles(candles)), u"", u"005930", kEnv);
  }
  // The x of candle `index` in the price pane as it is drawn now.
  int XOf(const PaneView& v, int index) const {
    const auto& s = v.Snapshot();
    // Slots run from the oldest shown candle at the left: with windowEnd 60, index 59 is centred
    // at left + 0.5 slots and index 0, the newest, at left + 59.5 slots.
    return static_cast<int>(v.Layout().plot.left + (s.windowEnd - 1 - index + 0.5) * v.Layout().slotWidth);
  }
  void Run(const Op& op) {
    switch (op.kind) {
      case Op::kScroll:
        model.OnScrollAction(op.code, op.a);
        // The one-shot timer reads the bar back.
        model.OnScrollTimer(model.Scroll().position);
        break;
      case Op::kTimer: model.OnScrollTimer(op.a); break;
      case Op::kSlider: model.OnSlider(op.a); break;
      case Op::kDrag: {
        // A fresh pane refreshed from the current series, so XOf sees the window as the earlier
        // ops left it.
        PaneView price(PaneKind::kPrice, 20);
        price.Refresh(model.Series(), 751, 282);
        model.ZoomToSelection(XOf(price, op.a), XOf(price, op.b) + op.dx, price);
        break;
      }
      case Op::kReply: Load(op.a); break;
    }
  }
  // The shown window as [start, end), counted back from the newest candle.
  std::pair<int, int> Window() const { return {model.Series()->WindowStart(), model.Series()->WindowEnd()}; }

  ChartWindowModel model;
};

// The ops run in order on a fresh Navigator; start and end are the window expected after the last
// one.
struct NavCase {
  const char* name;
  std::vector<Op> ops;
  int start;
  int end;
};

class Navigation : public ::testing::TestWithParam<NavCase> {};

TEST_P(Navigation, ShownWindow) {
  Navigator n;
  ASSERT_EQ(n.Window(), (std::pair{0, 60}));
  for (const Op& op : GetParam().ops) n.Run(op);
  EXPECT_EQ(n.Window(), (std::pair{GetParam().start, GetParam().end}));
  // The scroll bar always stands for the offset, and the thumb fits the range.
  const ScrollState& s = n.model.Scroll();
  EXPECT_EQ(s.limit, n.model.Series()->Count() - (GetParam().end - GetParam().start));
  // With 1,200 candles and 60 shown the limit is 1,140, so at offset 0 the thumb sits at 1,140,
  // the right end.
  EXPECT_EQ(s.position, s.limit - n.model.Offset());
  EXPECT_EQ(s.range - s.thumb, s.limit);
}

using SC = ScrollCode;
// Each case starts at [0, 60). A thumb at 0 moves the offset to the limit of 1,140 and shows
// [1140, 1200); -50 gives the same window. After that, a reply of 100 candles keeps 60 shown as
// [40, 100), and one of 30 shows them all.
INSTANTIATE_TEST_SUITE_P(
    Cases, Navigation,
    ::testing::Values(
        NavCase{"line_left_from_the_right", {Scroll(SC::kLineLeft)}, 1, 61},
        NavCase{"end_scroll_changes_nothing", {Scroll(SC::kEndScroll)}, 0, 60},
        NavCase{"left_changes_nothing", {Scroll(SC::kLeft)}, 0, 60},
        NavCase{"line_right_at_the_right_stays", {Scroll(SC::kLineRight)}, 0, 60},
        NavCase{"page_left", {Scroll(SC::kPageLeft)}, 114, 174},
        NavCase{"thumb_to_the_leftmost_keeps_the_count", {Scroll(SC::kThumbTrack, 0)}, 1140, 1200},
        NavCase{"thumb_past_the_left", {Scroll(SC::kThumbPosition, -50)}, 1140, 1200},
        NavCase{"leftmost_then_line_right", {Scroll(SC::kThumbTrack, 0), Scroll(SC::kLineRight)}, 1139, 1199},
        NavCase{"slider_30", {Slider(30)}, 0, 30},
        NavCase{"slider_30_with_offset_10",
                {Scroll(SC::kThumbTrack, 1130), Slider(30)}, 10, 30},
        NavCase{"slider_below_the_offset", {Scroll(SC::kThumbTrack, 1130), Slider(5)}, 0, 1},
        NavCase{"drag_left_from_5_to_15", {Drag(5, 15)}, 5, 70},
        NavCase{"drag_right_from_40_to_20", {Drag(40, 20)}, 20, 40},
        NavCase{"press_and_release_on_one_candle", {Slider(10), Drag(5, 5, 10)}, 0, 1200},
        NavCase{"zoom_then_line_left", {Drag(40, 20), Scroll(SC::kLineLeft)}, 21, 41},
        NavCase{"zoom_then_leftmost", {Drag(40, 20), Scroll(SC::kThumbTrack, 0)}, 1180, 1200},
        NavCase{"slider_then_line_left", {Slider(100), Scroll(SC::kLineLeft)}, 1, 101},
        NavCase{"a_shorter_reply_after_a_far_left_scroll", {Scroll(SC::kThumbTrack, 0), Reply(100)}, 40, 100},
        NavCase{"a_reply_shorter_than_the_window", {Scroll(SC::kThumbTrack, 0), Reply(30)}, 0, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// Press and release two pixels apart: neither pane nor the scroll bar is reported changed, and the
// window stays [0, 60).
TEST(Navigation, PressAndReleaseCloserThanThreePixelsChangeNothing) {
  Navigator n;
  PaneView price(PaneKind::kPrice, 20);
  price.Refresh(n.model.Series(), 751, 282);
  const int x = n.XOf(price, 30);
  const ChartChange c = n.model.ZoomToSelection(x, x + 2, price);
  EXPECT_FALSE(c.price || c.volume || c.scroll);
  EXPECT_EQ(n.Window(), (std::pair{0, 60}));
}

TEST(Navigation, ScrollLimitsWithoutAPage) {
  Navigator n;
  n.Load(65);  // five candles not shown: a page of 0
  const ScrollState& s = n.model.Scroll();
  // Five candles beyond the window make the limit 5; the thumb is 0 wide, so range equals the
  // limit and the bar starts at its right end.
  EXPECT_EQ(s.limit, 5);
  EXPECT_EQ(s.thumb, 0);
  EXPECT_EQ(s.range, 5);
  EXPECT_EQ(s.position, 5);
  n.Run(Scroll(ScrollCode::kPageLeft));  // a page of 0 moves nothing
  EXPECT_EQ(n.Window(), (std::pair{0, 60}));
  n.Run(Scroll(ScrollCode::kThumbTrack, 0));
  // Track 0 moves the offset to the limit of 5, so the oldest 60 candles show.
  EXPECT_EQ(n.Window(), (std::pair{5, 65}));
  // The timer with an unchanged position changes nothing.
  const ChartChange c = n.model.OnScrollTimer(0);
  EXPECT_FALSE(c.price);
}

}  // namespace
}  // namespace yul
