#pragma once
// The replies a chart still waits for before live quotes may be folded into
// its candles again. After a new stock or a period click the chart keeps its
// old candles until the reply comes; a quote of the new stock or period
// folded into them would merge two stocks or two periods in one candle.
//
// Replies are not matched to requests: the server answers each request once
// and in order, so the chart counts what it sent and what came back. A
// pausing request (a new stock's, a period's) makes the chart wait for its
// own reply and every reply before it; a request again after stale candles
// (UpdateTick 0) does not pause, so those re-requests keep going out on every
// quote until fresh data has come. A new connection answers nothing of an
// older one: the count starts again with the first request on it.
//
// A reply may be lost. The wait has a bound (kBound after the last pausing
// request): the first live quote past it finds the missing replies lost and
// the chart asks once more, waiting one bound again; past that second bound
// the chart folds without a reply, from then on until the next pausing
// request. The time is the caller's (a steady clock; tests set their own).
//
// A reply taken as lost may still come, late, after later requests: counted
// as theirs it would end their wait with another request's candles. The
// wait keeps how many were taken as lost; a reply the chart knows to answer
// an earlier request (its quote line names another stock) is one of those,
// and counts for nothing more.

#include <chrono>
#include <cstdint>

namespace yul {

class ChartReplyWait {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kBound{10};

  // A request went out over connection `connection` (any number that tells
  // connections apart) at `now`.
  void OnSent(std::uint64_t connection, bool pausing, Clock::time_point now = {});
  // A reply of the present requests was handed to the chart; one more than
  // was sent counts as none. The replies taken as lost were sent before it:
  // none of them comes any more.
  void OnReply();
  // A reply known to answer an earlier request than the present one: one of
  // those taken as lost if any is, else a reply still awaited before the
  // last pausing request's. It never ends the wait itself: the last pausing
  // request's own reply is still to come.
  void OnEarlierReply();
  // The replies still to come up to the last pausing request.
  std::uint64_t Waiting() const { return pauseUntil_ > answered_ ? pauseUntil_ - answered_ : 0; }
  bool IsWaiting() const { return Waiting() > 0; }

  enum class Turn {
    kFold,      // no reply is awaited: the quote is folded
    kHold,      // a reply is awaited: the quote changes no candle
    kAskAgain,  // the bound has passed: the missing replies count as lost,
                // and the chart asks once more (OnAskedAgain), or, when it
                // cannot, folds this quote
  };
  // What a live quote at `now` may do.
  Turn OnQuote(Clock::time_point now);
  // The chart asked once more after kAskAgain, over `connection`.
  void OnAskedAgain(std::uint64_t connection, Clock::time_point now);

 private:
  std::uint64_t connection_ = 0;
  std::uint64_t sent_ = 0;
  std::uint64_t answered_ = 0;
  std::uint64_t pauseUntil_ = 0;  // the number of the last pausing request
  std::uint64_t lost_ = 0;        // taken as lost, not come since
  Clock::time_point deadline_{};
  bool askedAgain_ = false;  // the present wait is the one more ask's
};

}  // namespace yul
