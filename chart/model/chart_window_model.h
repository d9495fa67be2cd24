#pragma once
// The rules of the chart window without its windows: the candle series it
// owns, the period, the shown window handed to the series ([offset, end)),
// the newest candle's updates from chart replies and live quotes, and the
// zoom slider, scroll bar and drag-zoom navigation. Every call returns what
// the window has to redraw or set up again.
//
// The scroll bar has positions 0 to its limit L = count - shown; position s
// stands for the offset L - s, so the rightmost position shows the newest
// candles and the leftmost the oldest, with the shown count kept.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "chart/model/chart_reply_wait.h"
#include "chart/model/pane_view.h"
#include "session/cpkt.h"
#include "session/packet.h"
#include "session/tick_series.h"

namespace yul {

class CKJSocket;

// What the session says when a rule runs. `marketOpen` is read by minute
// charts only; the window asks the data manager for it before any series
// lock is taken.
struct ChartEnv {
  std::int32_t businessDate = 0;  // YYYYMMDD
  bool marketOpen = false;
  std::int64_t serverTime = 0;  // seconds since 1970; 0 while unknown
  ChartReplyWait::Clock::time_point now{};  // for the reply wait's bound
  CKJSocket* socket = nullptr;              // the session's, for the chart's own requests; null without one
};

// The scroll bar as a window takes it: `range` positions of which `thumb`
// are covered by the thumb, so positions run from 0 to limit = range - thumb.
struct ScrollState {
  std::int32_t range = 0;
  std::int32_t thumb = 0;
  std::int32_t limit = 0;
  std::int32_t position = 0;
};

struct SliderState {
  std::int32_t min = 1;
  std::int32_t max = 1;
  std::int32_t position = 1;
};

struct ChartChange {
  bool price = false;   // the price pane redraws
  bool volume = false;  // the volume pane redraws
  bool scroll = false;  // the scroll bar is set up from Scroll()
  bool slider = false;  // the slider is set from Slider() (range and position)
  ChartChange& operator|=(const ChartChange& o) {
    price |= o.price;
    volume |= o.volume;
    scroll |= o.scroll;
    slider |= o.slider;
    return *this;
  }
};

enum class ScrollCode { kLineLeft, kLineRight, kPageLeft, kPageRight, kThumbPosition, kThumbTrack, kLeft, kRight,
                        kEndScroll };

class ChartWindowModel {
 public:
  static constexpr std::int32_t kDayWindow = 60;
  static constexpr std::int32_t kMinuteWindow = 400;
  // A daily quote redraws the price pane only while fewer candles show.
  static constexpr std::int32_t kQuickRedrawBelow = 150;

  ChartWindowModel();

  CTickSeries* Series() const { return series_.get(); }

  // The owner's once-after-creation call: the period and the shown window's
  // end by it (400 for minutes, else 60).
  void SetPeriod(std::u16string_view period);
  // A period picked by the user: the shown window stays until the reply.
  void ChoosePeriod(std::u16string_view period) { period_.assign(period); }

  // The chart's requests and replies (see ChartReplyWait): a request of this
  // chart went out over `connection`; a pausing one holds every live quote
  // until its reply, and is the one asked once more when the wait passes its
  // bound. SendRequest sends it through env.socket first (false, and nothing
  // counted, when it did not go out). Every chart reply counts as a reply,
  // a refused one too.
  void OnRequestSent(const Packet& request, std::uint64_t connection, bool pausing, ChartReplyWait::Clock::time_point now);
  bool SendRequest(const Packet& request, bool pausing, const ChartEnv& env);
  const ChartReplyWait& ReplyWait() const { return wait_; }
  const std::u16string& Period() const { return period_; }
  bool IsMinutes() const { return !period_.empty() && period_.front() == u'm'; }
  // The minute box's item 0 to 5 as a period, "m1" for anything else.
  static std::u16string MinutePeriod(int selection);
  // Which period button stands checked: 0 month, 1 week, 2 day, 3 minutes.
  static int PeriodButton(std::u16string_view period);

  // A chart reply for the chart of stock `code`: its decoded candles and its
  // quote line. A reply of more lines than any request asks for is refused
  // whole (RefuseChartData).
  //
  // Each reply is taken for the request it answers (ChartReplyWait: by the
  // order of the requests and the stock its quote line names). Only the
  // present request's answer is shown and ends the wait; the answer to an
  // earlier request, and any reply whose line names another stock than
  // `code`, changes nothing. A reply no open request asked for is shown as
  // the chart's own while no wait is on.
  ChartChange SetChartData(std::u16string_view data, std::u16string_view quoteLine, std::u16string_view code,
                           const ChartEnv& env);
  // A chart reply refused past its bound: an answer that brought no data.
  // Candles known to be of `code` and the present period stay; any others
  // go (the chart shows none), so that no quote is folded into another
  // stock's or another period's candles. Which request it answers is
  // judged as above.
  ChartChange RefuseChartData(std::u16string_view quoteLine, std::u16string_view code, const ChartEnv& env);
  // A live quote of stock `code`; `lineRead` tells that its line was read in
  // full. Only such a quote with a price is ever folded into a candle, none
  // while the chart waits for a reply (one past the wait's bound asks again
  // through env.socket), and only into candles known to be of `code` and
  // the present period: when the wait is over with others shown (their
  // reply lost, or the code or period changed without a request), those
  // go and the chart shows none. The change is what that clearing redraws.
  ChartChange UpdateQuote(const CPKT& quote, bool lineRead, std::u16string_view code, const ChartEnv& env);
  // Folds the current quote into the newest candle (flag 1 for a live quote,
  // held while the chart waits for a reply; 0 right after new data, its own
  // quote line). 0 only when a minute chart's newest candle is
  // not of the business date while the market is open: the owner asks for
  // the chart again.
  std::int32_t UpdateTick(std::int32_t flag, const ChartEnv& env, ChartChange* change = nullptr);

  // A minute quote that moves the candles makes the averages, the shown
  // range and the scroll bar stale. By default they are made again at once;
  // with the deferral on (the window's choice) they wait for Settle, so a
  // burst of quotes in one turn of the UI costs one recomputation. Every
  // other call here settles first, as does the window before it reads the
  // series or the scroll state.
  void DeferRecalc(bool on) { defer_ = on; }
  bool NeedsSettle() const { return settlePending_; }
  // The stale work, if any: its change is the scroll bar's set-up (the
  // panes were asked to redraw by the quotes already).
  ChartChange Settle();

  ChartChange ToggleAverage(int length, bool shown);
  ChartChange OnSlider(std::int32_t position);
  // A scroll-bar action: the bar's new position, kept within 0..limit.
  std::int32_t OnScrollAction(ScrollCode code, std::int32_t trackPosition);
  // The one-shot timer after a scroll action, with the bar's position.
  ChartChange OnScrollTimer(std::int32_t barPosition);
  // A drag from pressX to releaseX (price pane x) over what `price` shows.
  ChartChange ZoomToSelection(int pressX, int releaseX, const PaneView& price);

  std::int32_t End() const { return end_; }
  std::int32_t Offset() const { return offset_; }
  std::int32_t ScrollPos() const { return scrollPos_; }
  std::int32_t LastPrice() const { return lastPrice_; }
  const CPKT& Quote() const { return quote_; }
  bool QuoteHasPrice() const { return quoteHasPrice_; }
  const ScrollState& Scroll() const { return scroll_; }
  const SliderState& Slider() const { return slider_; }

 private:
  // The stock a reply's quote line names; empty when it names none.
  static std::u16string StockNamed(std::u16string_view quoteLine);
  // Takes a reply for the request it answers (counted off the wait): true
  // when it is to be shown as the chart's own.
  bool TakeReply(std::u16string_view quoteLine, std::u16string_view code);
  ChartChange Refuse(std::u16string_view code, const ChartEnv& env);
  // The candles and quote line shown, whoever asked for them.
  ChartChange Show(std::u16string_view data, std::u16string_view quoteLine, std::u16string_view code,
                   const ChartEnv& env);
  bool ShowsOwnCandles(std::u16string_view code) const;
  std::int32_t Shown() const;
  void SetUpScroll();
  void UpdateDay(ChartChange& change);
  void UpdateLonger(std::int32_t flag);
  std::int32_t UpdateMinutes(const ChartEnv& env, ChartChange& change);

  std::unique_ptr<CTickSeries> series_;
  std::u16string period_ = u"D";
  std::int32_t end_ = kDayWindow;
  std::int32_t offset_ = 0;
  std::int32_t scrollPos_ = 0;
  std::int32_t lastPrice_ = 0;
  CPKT quote_;
  bool quoteHasPrice_ = false;
  ScrollState scroll_;
  SliderState slider_;
  bool defer_ = false;
  bool settlePending_ = false;
  ChartReplyWait wait_;
  std::optional<Packet> pausingRequest_;  // the last pausing request, asked once more after a lost reply
  // Whose candles are shown: the stock and period of the chart when a reply
  // it took for its own was shown. None before the first reply, or once the
  // chart shows none.
  struct Picture {
    std::u16string code;
    std::u16string period;
  };
  std::optional<Picture> picture_;
};

}  // namespace yul
