#include "chart/model/chart_reply_wait.h"

#include <algorithm>
#include <utility>

namespace yul {

void ChartReplyWait::OnSent(std::uint64_t connection, std::u16string_view code, bool pausing, Clock::time_point now) {
  if (connection != connection_) {
    connection_ = connection;
    sent_ = present_ = 0;
    open_.clear();
    waiting_ = false;
  }
  if (open_.size() >= kMaxOpen) open_.pop_front();
  open_.push_back({++sent_, std::u16string(code)});
  if (pausing) {
    present_ = sent_;
    waiting_ = true;
    deadline_ = now + kBound;
    askedAgain_ = false;
  }
}

ChartReplyWait::Answer ChartReplyWait::OnReply(std::u16string_view named) {
  auto it = open_.begin();
  if (!named.empty()) {
    it = std::find_if(open_.begin(), open_.end(), [named](const Open& o) { return o.code == named; });
  }
  if (it == open_.end()) return Answer::kNone;
  const Answer answer = it->number >= present_ ? Answer::kPresent : Answer::kEarlier;
  // Answered in order: what was sent before it comes no more.
  open_.erase(open_.begin(), it + 1);
  if (answer == Answer::kPresent) waiting_ = false;
  return answer;
}

std::uint64_t ChartReplyWait::Waiting() const {
  if (!waiting_) return 0;
  const auto upTo = std::count_if(open_.begin(), open_.end(), [this](const Open& o) { return o.number <= present_; });
  return std::max<std::uint64_t>(1, static_cast<std::uint64_t>(upTo));
}

ChartReplyWait::Turn ChartReplyWait::OnQuote(Clock::time_point now) {
  if (!waiting_) return Turn::kFold;
  if (now < deadline_) return Turn::kHold;
  // Past the bound the wait is over; what is open stays open.
  waiting_ = false;
  if (askedAgain_) return Turn::kFold;
  askedAgain_ = true;
  return Turn::kAskAgain;
}

void ChartReplyWait::OnAskedAgain(std::uint64_t connection, std::u16string_view code, Clock::time_point now) {
  // The present request once more: the answer to its first sending ends
  // this wait too, so the present stays where it was (a new connection
  // answers nothing of the old one, and this ask is the present there).
  const bool sameConnection = connection == connection_;
  const std::uint64_t present = present_;
  OnSent(connection, code, true, now);
  if (sameConnection) present_ = present;
  askedAgain_ = true;
}

}  // namespace yul
