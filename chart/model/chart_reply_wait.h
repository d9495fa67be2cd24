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

#include <cstdint>

namespace yul {

class ChartReplyWait {
 public:
  // A request went out over connection `connection` (any number that tells
  // connections apart).
  void OnSent(std::uint64_t connection, bool pausing);
  // A reply was handed to the chart; one more than was sent counts as none.
  void OnReply();
  // The replies still to come up to the last pausing request.
  std::uint64_t Waiting() const { return pauseUntil_ > answered_ ? pauseUntil_ - answered_ : 0; }
  bool IsWaiting() const { return Waiting() > 0; }

 private:
  std::uint64_t connection_ = 0;
  std::uint64_t sent_ = 0;
  std::uint64_t answered_ = 0;
  std::uint64_t pauseUntil_ = 0;  // the number of the last pausing request
};

}  // namespace yul
