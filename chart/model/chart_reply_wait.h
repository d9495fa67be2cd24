#pragma once
// The requests a chart has sent and not yet seen answered, and its wait for
// the present one's reply before live quotes may be folded into its candles
// again. After a new stock or a period click the chart keeps its old candles
// until the reply comes; a quote of the new stock or period folded into them
// would merge two stocks or two periods in one candle.
//
// A reply echoes nothing of its request (it carries its chart id, its data
// and a quote line), but the server answers the requests in the order they
// were sent, and a quote line read in full names its stock. So a reply whose
// line names a stock answers that stock's oldest open request, and the
// requests sent before that one are lost; a reply whose line names none
// answers the oldest open request. Only the answer to the present request
// ends the wait: the last pausing one (a new stock's or a period's), or one
// sent after it, which asks for the same stock and period (the one more ask
// after the bound, the requests again after stale candles). An earlier
// request's answer ends nothing. A request again after stale candles
// (UpdateTick 0) does not pause, so those keep going out on every quote until
// fresh data has come. A new connection answers nothing of an older one: what
// was open on it is dropped.
//
// A reply may be lost. The wait has a bound (kBound after the last pausing
// request): the first live quote past it ends the wait and the chart asks
// once more, waiting one bound again; past that second bound the chart folds
// without a reply, from then on until the next pausing request. Its requests
// stay open all the same: a reply given up on may still come, late, and is
// then taken for its own request, not for a later one. The time is the
// caller's (a steady clock; tests set their own).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace yul {

class ChartReplyWait {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kBound{10};
  // The open requests kept at most; past it the oldest counts as lost (a
  // server that answers nothing while requests again go out on every quote).
  static constexpr std::size_t kMaxOpen = 256;

  // A request for stock `code` (the STKCD it carried) went out over
  // connection `connection` (any number that tells connections apart) at
  // `now`.
  void OnSent(std::uint64_t connection, std::u16string_view code, bool pausing, Clock::time_point now = {});

  enum class Answer {
    kPresent,  // the present request: the wait is over
    kEarlier,  // an earlier request: nothing changes
    kNone,     // no open request (more replies than requests)
  };
  // A reply handed to the chart; `named` is the stock its quote line names,
  // empty when it names none.
  Answer OnReply(std::u16string_view named);

  // The replies that may still come before the present request's, its own
  // included; 0 when no wait is on.
  std::uint64_t Waiting() const;
  bool IsWaiting() const { return waiting_; }

  enum class Turn {
    kFold,      // no reply is awaited: the quote is folded
    kHold,      // a reply is awaited: the quote changes no candle
    kAskAgain,  // the bound has passed: the wait is over, and the chart
                // asks once more (OnAskedAgain), or, when it cannot, folds
                // this quote
  };
  // What a live quote at `now` may do.
  Turn OnQuote(Clock::time_point now);
  // The chart asked for the present request once more after kAskAgain, over
  // `connection`.
  void OnAskedAgain(std::uint64_t connection, std::u16string_view code, Clock::time_point now);

 private:
  struct Open {
    std::uint64_t number;  // 1 for the first request on the connection
    std::u16string code;
  };
  std::uint64_t connection_ = 0;
  std::uint64_t sent_ = 0;
  std::uint64_t present_ = 0;  // the number of the last pausing request; 0 before any
  std::deque<Open> open_;      // oldest first
  bool waiting_ = false;
  Clock::time_point deadline_{};
  bool askedAgain_ = false;  // the present wait is the one more ask's
};

}  // namespace yul
