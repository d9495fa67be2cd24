#pragma once
// What the chart fuzzer does with one input; the regression test replays
// the kept corpus through the same function. The input up to its first
// "</PKT>" is read as received bytes of a 3011 reply: its DATA (as decoded)
// and its CPKT line go into the chart window's rules. The bytes after it
// are steps, each a byte that names it and the bytes it reads: a live
// quote, a slider move, a scroll action, a drag zoom, an average toggle, a
// period, the reply again, a request and the reply wait's clock, another
// window size, the session's date, market phase and time, the mouse over
// the panes. After each step both panes are laid out over the series as the
// window draws them, and their candles, bars, averages, axis ticks, date
// marks and tips are computed: every shape stays inside its pane, every
// window and bar position inside its range.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "chart/model/axis_ticks.h"
#include "chart/model/chart_request.h"
#include "chart/model/chart_tips.h"
#include "chart/model/chart_tracker.h"
#include "chart/model/chart_window_layout.h"
#include "chart/model/chart_window_model.h"
#include "chart/model/date_marks.h"
#include "chart/model/pane_shapes.h"
#include "session/cpkt.h"
#include "session/packet.h"
#include "session/protocol.h"

namespace yul {

// The step bytes; past their end every read is 0.
class ChartFuzzSteps {
 public:
  ChartFuzzSteps(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::int32_t Int() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{Byte()} << (8 * i);
    return static_cast<std::int32_t>(v);
  }
  // Near `base` mostly, any 32-bit value now and then.
  std::int32_t Near(std::int32_t base) {
    const std::uint8_t how = Byte();
    if (how % 4 == 0) return Int();
    const std::int64_t v = std::int64_t{base} + static_cast<std::int8_t>(Byte()) * std::int64_t{1 + how % 64};
    return SaturateToInt32(v);
  }
  // Within [lo - 2, hi + 2]: what a control may give, and a little past it.
  std::int32_t Within(std::int32_t lo, std::int32_t hi) {
    const std::int64_t span = std::int64_t{hi} - lo + 5;
    if (span <= 0) return lo;
    return SaturateToInt32(std::int64_t{lo} - 2 + static_cast<std::int64_t>(static_cast<std::uint32_t>(Int())) % span);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

inline void ChartFuzzCheck(bool ok) {
  if (!ok) std::abort();
}

// Both panes as the chart window lays them out and paints them.
struct ChartFuzzPanes {
  ChartWindowLayout layout;
  PaneView price{PaneKind::kPrice, 20};
  PaneView volume{PaneKind::kVolume};
};

inline void ChartFuzzInspectPane(const PaneView& v, std::u16string_view period) {
  const Rect pane{0, 0, v.Width(), v.Height()};
  const Rect& plot = v.Layout().plot;
  const auto inside = [&](const Rect& r) { return r.IsEmpty() || pane.Holds(r); };
  if (v.Kind() == PaneKind::kPrice) {
    for (const CandleShape& c : CandleShapes(v)) ChartFuzzCheck(inside(c.body) && inside(c.wick));
    for (int n : {5, 10, 20, 60, 120}) (void)AverageLines(v, n);
    for (const AxisTick& t : PriceAxisTicks(v)) {
      ChartFuzzCheck(plot.Height64() < 0 || (t.y >= plot.top && t.y <= plot.bottom));
      (void)AxisLabelRect(v.Layout(), t.y);
    }
  } else {
    for (const VolumeBar& b : VolumeBars(v)) ChartFuzzCheck(inside(b.bar));
    for (const AxisTick& t : VolumeAxisTicks(v)) (void)AxisLabelRect(v.Layout(), t.y);
  }
  const DateMarks marks =
      ComputeDateMarks(v, period, [](const std::u16string& s) { return static_cast<int>(s.size()) * 6; });
  for (const DateLabel& l : marks.labels) ChartFuzzCheck(l.rect.Width64() >= 0);
  // The candles and values under a row of points, and their tips.
  for (int k = -1; k <= 8; ++k) {
    const int x = plot.left + static_cast<int>(plot.Width64() * k / 7);
    std::int32_t index = -1;
    if (const TICK* t = v.GetCandleAtX(x, &index)) {
      ChartFuzzCheck(index >= v.Snapshot().windowStart && index <= v.Snapshot().windowEnd);
      (void)DateTipText(*t, period);
      (void)CandleTipText(*t, period);
    }
    (void)v.ValueAtCursor({x, plot.top + static_cast<int>(plot.Height64() * k / 7)});
  }
}

inline void ChartFuzzInspect(const ChartWindowModel& m, ChartFuzzPanes& panes, int width, int height, double ratio) {
  const SeriesSnapshot s = m.Series()->Snapshot();
  ChartFuzzCheck(0 <= s.windowStart && s.windowStart <= s.windowEnd && s.windowEnd <= s.count);
  const ScrollState& bar = m.Scroll();
  ChartFuzzCheck(0 <= bar.position && bar.position <= bar.limit && bar.limit <= bar.range);
  const SliderState& slider = m.Slider();
  ChartFuzzCheck(slider.min <= slider.position && slider.position <= slider.max);
  panes.layout = ComputeChartWindowLayout(width, height, ratio);
  const Rect& p = panes.layout.pricePane;
  const Rect& q = panes.layout.volumePane;
  panes.price.Refresh(m.Series(), p.Width(), p.Height());
  panes.volume.Refresh(m.Series(), q.Width(), q.Height());
  ChartFuzzInspectPane(panes.price, m.Period());
  ChartFuzzInspectPane(panes.volume, m.Period());
}

inline TrackFrame ChartFuzzFrame(const ChartFuzzPanes& panes, int width, std::u16string_view period) {
  TrackFrame f;
  f.price = &panes.price;
  f.priceOrigin = {panes.layout.pricePane.left, panes.layout.pricePane.top};
  f.volume = &panes.volume;
  f.volumeOrigin = {panes.layout.volumePane.left, panes.layout.volumePane.top};
  f.candleTrack = panes.layout.candleTrack;
  f.volumeTrack = panes.layout.volumeTrack;
  f.clientWidth = width;
  f.period = period;
  return f;
}

inline void FuzzChartOnce(const std::uint8_t* data, std::size_t size) {
  static constexpr std::string_view kEnd = "</PKT>";
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t end = all.find(kEnd);
  const std::size_t replySize = end == std::string_view::npos ? size : end + kEnd.size();
  const Packet reply(reinterpret_cast<const char*>(data), replySize);
  ChartFuzzSteps steps(data + replySize, size - replySize);

  const std::u16string chartData = reply.GetValue(tag::DATA);
  const std::u16string quoteLine = reply.GetValue(tag::CPKT);
  static constexpr std::array<std::u16string_view, 10> kPeriods = {u"D", u"J", u"M", u"m1", u"m3",
                                                                   u"m5", u"m10", u"m30", u"m60", u"X"};
  static constexpr std::array<int, 6> kAverages = {5, 10, 20, 60, 120, 7};

  ChartWindowModel m;
  m.SetPeriod(kPeriods[steps.Byte() % kPeriods.size()]);
  m.DeferRecalc(true);
  ChartEnv env{20240105, true, 1704412800};  // 2024-01-05 09:00 in Seoul
  int width = 751;
  int height = 391;
  double ratio = -1.0;
  ChartFuzzPanes panes;
  ChartTracker tracker;

  m.SetChartData(chartData, quoteLine, u"005930", env);
  ChartFuzzInspect(m, panes, width, height, ratio);
  for (int n = 0; n < 48 && steps.More(); ++n) {
    const std::int32_t close = m.Series()->Count() > 0 ? m.Series()->GetTick(0)->close : 10000;
    switch (steps.Byte() % 12) {
      case 0: {  // a live quote, as the pane hands it over
        CPKT q;
        const bool read = q.ParseLine(quoteLine, u'|', nullptr);
        if (steps.Byte() % 2 == 0) {
          q.time = steps.Int();
        } else {
          const int hour = 8 + steps.Byte() % 9;
          const int minute = steps.Byte() % 60;
          q.time = hour * 10000 + minute * 100 + steps.Byte() % 60;
        }
        q.price = steps.Near(close);
        q.open = steps.Byte() % 3 == 0 ? 0 : steps.Near(close);
        q.high = steps.Near(close);
        q.low = steps.Near(close);
        q.sign = steps.Byte() % 7;
        q.change = steps.Near(0);
        q.tickVolume = steps.Near(100);
        q.dayVolume = steps.Near(100000);
        (void)m.UpdateQuote(q, read || steps.Byte() % 2 == 0, u"005930", env);
        ChartChange change;
        (void)m.UpdateTick(1, env, &change);
        if (steps.Byte() % 3 == 0) (void)m.Settle();
        break;
      }
      case 1:
        (void)m.OnSlider(steps.Within(m.Slider().min, m.Slider().max));
        break;
      case 2: {
        const ScrollCode code = static_cast<ScrollCode>(steps.Byte() % 9);
        const std::int32_t pos = m.OnScrollAction(code, steps.Within(0, m.Scroll().range));
        (void)m.OnScrollTimer(steps.Byte() % 4 == 0 ? steps.Within(0, m.Scroll().limit) : pos);
        break;
      }
      case 3: {
        const int press = steps.Within(-60, width + 60);
        (void)m.ZoomToSelection(press, steps.Within(-60, width + 60), panes.price);
        break;
      }
      case 4: {
        const int length = kAverages[steps.Byte() % kAverages.size()];
        (void)m.ToggleAverage(length, steps.Byte() % 2 == 0);
        break;
      }
      case 5: {
        const std::u16string_view period = kPeriods[steps.Byte() % kPeriods.size()];
        if (steps.Byte() % 2 == 0) {
          m.SetPeriod(period);
        } else {
          m.ChoosePeriod(period);
        }
        break;
      }
      case 6: {  // the reply again, whole or without its newest lines
        std::u16string_view rest = chartData;
        for (int k = steps.Byte() % 8; k > 0 && !rest.empty(); --k) {
          const std::size_t nl = rest.find(u'\n');
          rest = nl == std::u16string_view::npos ? std::u16string_view() : rest.substr(nl + 1);
        }
        (void)m.SetChartData(rest, steps.Byte() % 2 == 0 ? std::u16string_view(quoteLine) : std::u16string_view(),
                             u"005930", env);
        break;
      }
      case 7: {  // a request for the chart; the wait's clock moves on
        const std::uint64_t connection = steps.Byte() % 3;
        m.OnRequestSent(MakeChartRequest(u"005930", m.Period(), 1), connection, steps.Byte() % 2 == 0, env.now);
        env.now += std::chrono::seconds(steps.Byte() % 16);
        break;
      }
      case 8:
        width = steps.Byte() * 4;
        height = steps.Byte() * 4;
        ratio = steps.Byte() % 4 == 0 ? -1.0 : steps.Byte() / 255.0;
        break;
      case 9: {
        const std::int64_t newest = m.Series()->Count() > 0 ? m.Series()->GetTick(0)->date : 20240105;
        env.businessDate = steps.Byte() % 4 == 0 ? steps.Int()
                                                 : SaturateToInt32(newest + static_cast<std::int8_t>(steps.Byte()) % 3);
        env.marketOpen = steps.Byte() % 2 == 0;
        env.serverTime = steps.Byte() % 4 == 0 ? steps.Int() : 1704412800 + steps.Byte() * 120;
        break;
      }
      case 10:
        m.DeferRecalc(steps.Byte() % 2 == 0);
        break;
      default: {  // the pointer over the panes: press, rest, move, release
        const TrackFrame frame = ChartFuzzFrame(panes, width, m.Period());
        const Point p{steps.Within(-20, width + 20), steps.Within(-20, height + 20)};
        std::optional<ZoomRequest> zoom;
        switch (steps.Byte() % 4) {
          case 0: tracker.Press(p, frame); break;
          case 1: zoom = tracker.Release(p); break;
          default: zoom = tracker.Tick({steps.Byte() % 8 != 0, steps.Byte() % 8 != 0, p}, frame); break;
        }
        if (zoom) (void)m.ZoomToSelection(zoom->pressX, zoom->releaseX, panes.price);
        break;
      }
    }
    // What the window reads settles first.
    (void)m.Settle();
    ChartFuzzInspect(m, panes, width, height, ratio);
  }
}

}  // namespace yul
