#include "chart/model/chart_reply_wait.h"

namespace yul {

void ChartReplyWait::OnSent(std::uint64_t connection, bool pausing, Clock::time_point now) {
  if (connection != connection_) {
    connection_ = connection;
    sent_ = answered_ = pauseUntil_ = lost_ = 0;
  }
  ++sent_;
  if (pausing) {
    pauseUntil_ = sent_;
    deadline_ = now + kBound;
    askedAgain_ = false;
  }
}

void ChartReplyWait::OnReply() {
  if (answered_ < sent_) ++answered_;
  lost_ = 0;
}

void ChartReplyWait::OnEarlierReply() {
  if (lost_ > 0) {
    --lost_;
    return;
  }
  if (answered_ < sent_ && answered_ + 1 != pauseUntil_) ++answered_;
}

ChartReplyWait::Turn ChartReplyWait::OnQuote(Clock::time_point now) {
  if (!IsWaiting()) return Turn::kFold;
  if (now < deadline_) return Turn::kHold;
  // Past the bound: what is still missing is taken as lost.
  lost_ += sent_ - answered_;
  answered_ = sent_;
  if (askedAgain_) return Turn::kFold;
  askedAgain_ = true;
  return Turn::kAskAgain;
}

void ChartReplyWait::OnAskedAgain(std::uint64_t connection, Clock::time_point now) {
  const bool again = askedAgain_;
  OnSent(connection, true, now);
  askedAgain_ = again;
}

}  // namespace yul
