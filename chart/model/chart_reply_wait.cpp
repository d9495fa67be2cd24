#include "chart/model/chart_reply_wait.h"

namespace yul {

void ChartReplyWait::OnSent(std::uint64_t connection, bool pausing) {
  if (connection != connection_) {
    connection_ = connection;
    sent_ = answered_ = pauseUntil_ = 0;
  }
  ++sent_;
  if (pausing) pauseUntil_ = sent_;
}

void ChartReplyWait::OnReply() {
  if (answered_ < sent_) ++answered_;
}

}  // namespace yul
