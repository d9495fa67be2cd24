#include "replay/core/play_engine.h"

#include <algorithm>

namespace yul {

std::int64_t HhmmssToMs(std::int64_t hhmmss) {
  if (hhmmss <= 0) return 0;
  // The digits of "%06d": zero-padded to six, longer numbers keep all theirs.
  char digits[24];
  int n = 0;
  for (std::int64_t v = hhmmss; v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
  while (n < 6) digits[n++] = '0';
  auto at = [&](int i) { return digits[n - 1 - i] - '0'; };  // i from the left
  const std::int64_t h = at(0) * 10 + at(1);
  const std::int64_t m = at(2) * 10 + at(3);
  const std::int64_t s = at(4) * 10 + at(5);
  return h * 3600000 + m * 60000 + s * 1000;
}

void CPlayEngine::SetSpeed(int speed) { speed_.store(std::clamp(speed, 1, 128), std::memory_order_relaxed); }

void CPlayEngine::SetClockLocked(std::int64_t ms) {
  clock_.store(std::clamp<std::int64_t>(ms, 0, kDayEndMs), std::memory_order_relaxed);
}

void CPlayEngine::OnPlayTick() {
  CCritSecLock lock(m_cs);
  if (!playing_.load(std::memory_order_relaxed) || !loaded_) return;
  const std::int64_t next = Clock() + static_cast<std::int64_t>(Speed()) * 10;
  if (bookIndex_ < stores_.RecordCount() && HhmmssToMs(stores_.RecordTime(bookIndex_)) < next) {
    book_.LoadRecord(bookIndex_);
    ++bookIndex_;
  }
  if (tickIndex_ < stores_.TickCount() && HhmmssToMs(stores_.TickTime(tickIndex_)) < next) {
    book_.FeedTick(tickIndex_);
    book_.SetQuote(tickIndex_);
    book_.RedrawQuote();
    ++tickIndex_;
  }
  // The clock stops at the end of the day instead of running on unbounded.
  SetClockLocked(next);
}

void CPlayEngine::ClearStoresLocked() {
  stores_.Clear();
  bookIndex_ = 0;
  tickIndex_ = 0;
  // A follow-up of the cleared stores must not be asked for.
  host_.KillTimer(kFollowUpTimer);
}

void CPlayEngine::BeginLoad() {
  CCritSecLock lock(m_cs);
  ClearStoresLocked();
  loaded_ = false;
  dropConnectionChunks_ = true;
  dropFollowUps_ = false;
}

void CPlayEngine::SummaryHandled() { dropConnectionChunks_ = false; }

CPlayEngine::ChunkAction CPlayEngine::PrepareChunk(int ix, bool downloaded) {
  if (downloaded) return ChunkAction::kAppend;
  // Replies asked for before the stock or day changed, or before a clearing
  // seek, belong to stores that are gone.
  if (dropConnectionChunks_) return ChunkAction::kDrop;
  if (ix != 0) return dropFollowUps_ ? ChunkAction::kDrop : ChunkAction::kAppend;
  dropFollowUps_ = false;
  CCritSecLock lock(m_cs);
  ClearStoresLocked();
  return ChunkAction::kReplace;
}

void CPlayEngine::ChunkStored(int ix, int nonEmptyLines, bool loadWindowVisible) {
  CCritSecLock lock(m_cs);
  const std::size_t count = stores_.RecordCount();
  if (count > 0) {
    const std::int64_t last = stores_.RecordTime(count - 1);
    if (nonEmptyLines > 10 && last < 153000) host_.SetTimer(kFollowUpTimer, 1000);
    if (ix == 0) {
      if (loadWindowVisible) {
        host_.PostOwnSeek(last > 85000 ? 85000 : 81000);
      } else {
        SetClockLocked(HhmmssToMs(stores_.RecordTime(0)));
      }
    }
  }
  loaded_ = true;
}

bool CPlayEngine::OnSeek(std::int64_t target, bool own) {
  if (!seekGate_ && !own) return false;
  CCritSecLock lock(m_cs);
  host_.SetTimer(kSeekGateTimer, 1000);
  seekGate_ = false;
  loaded_ = false;
  const std::int64_t t = HhmmssToMs(target);
  book_.Clear();
  const std::size_t records = stores_.RecordCount();
  if (records > 0 && stores_.RecordTime(0) < target && target < stores_.RecordTime(records - 1)) {
    // The stores need not be sorted: walk them.
    std::size_t r = 0;
    while (r < records && HhmmssToMs(stores_.RecordTime(r)) < t) ++r;
    bookIndex_ = r;
    if (r < records) book_.LoadRecord(r);
    const std::size_t ticks = stores_.TickCount();
    std::size_t k = 0;
    while (k < ticks && HhmmssToMs(stores_.TickTime(k)) < t) ++k;
    // Up to ten ticks lead in; with none at or after t, every tick is fed.
    const std::size_t from = k == ticks ? 0 : (k > 10 ? k - 10 : 0);
    for (std::size_t i = from; i < k; ++i) {
      book_.FeedTick(i);
      // With no tick at or after t, the last one fed stays the quote.
      if (k == ticks) book_.SetQuote(i);
    }
    if (k < ticks) book_.SetQuote(k);
    book_.RedrawQuote();
    tickIndex_ = k;
    loaded_ = true;
  } else {
    ClearStoresLocked();
    dropFollowUps_ = true;
    const std::int64_t minute = target > 0 ? target / 100 * 100 : 0;
    host_.SendChunkRequest(minute, 0);
  }
  SetClockLocked(t);
  return true;
}

void CPlayEngine::OnTimer(int id) {
  if (id == kSeekGateTimer) {
    host_.KillTimer(id);
    seekGate_ = true;
  } else if (id == kFollowUpTimer) {
    host_.KillTimer(id);
    std::int64_t last = 0;
    {
      CCritSecLock lock(m_cs);
      const std::size_t count = stores_.RecordCount();
      if (count == 0) return;
      last = stores_.RecordTime(count - 1);
    }
    host_.SendChunkRequest(last, 1);
  }
}

}  // namespace yul
