#include "replay/core/play_engine.h"

#include <algorithm>
#include <limits>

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

int CPlayEngine::Speed() const {
  return std::clamp<int>(state_.m_play.m_nSpeed.load(std::memory_order_relaxed), PlayValues::kMinSpeed,
                         PlayValues::kMaxSpeed);
}

void CPlayEngine::SetSpeed(int speed) {
  state_.m_play.m_nSpeed.store(std::clamp<int>(speed, PlayValues::kMinSpeed, PlayValues::kMaxSpeed),
                               std::memory_order_relaxed);
}

std::int32_t CPlayEngine::ToIndex(std::size_t i) {
  return static_cast<std::int32_t>(std::min<std::size_t>(i, std::numeric_limits<std::int32_t>::max()));
}

void CPlayEngine::SetClockLocked(std::int64_t ms) {
  // Computed in 64 bits; the clock stops at the end of the day, so the
  // 32-bit value never overflows.
  state_.m_play.m_nClock.store(static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, 0, kDayEndMs)),
                               std::memory_order_relaxed);
}

void CPlayEngine::OnPlayTick() {
  CCritSecLock lock(state_.m_cs);
  if (!Playing() || !Loaded()) return;
  const std::int64_t next = Clock() + static_cast<std::int64_t>(Speed()) * 10;
  const std::size_t book = BookIndex();
  if (book < stores_.RecordCount() && HhmmssToMs(stores_.RecordTime(book)) < next) {
    book_.LoadRecord(book);
    state_.m_nBookIndex = ToIndex(book + 1);
  }
  const std::size_t tick = TickIndex();
  if (tick < stores_.TickCount() && HhmmssToMs(stores_.TickTime(tick)) < next) {
    book_.FeedTick(tick);
    book_.SetQuote(tick);
    book_.RedrawQuote();
    state_.m_nTickIndex = ToIndex(tick + 1);
  }
  SetClockLocked(next);
}

void CPlayEngine::ClearStoresLocked() {
  stores_.ClearStores();
  state_.m_nBookIndex = 0;
  state_.m_nTickIndex = 0;
  // A follow-up of the cleared stores must not be asked for.
  host_.KillTimer(kFollowUpTimer);
}

void CPlayEngine::ClearStores() {
  CCritSecLock lock(state_.m_cs);
  ClearStoresLocked();
}

void CPlayEngine::BeginLoad() {
  CCritSecLock lock(state_.m_cs);
  ClearStoresLocked();
  state_.m_bLoaded.store(0);
  ++loadNumber_;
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
  CCritSecLock lock(state_.m_cs);
  ClearStoresLocked();
  return ChunkAction::kReplace;
}

void CPlayEngine::ChunkStored(int ix, int nonEmptyLines, bool loadWindowVisible, bool advanced) {
  CCritSecLock lock(state_.m_cs);
  const std::size_t count = stores_.RecordCount();
  if (count > 0) {
    const std::int64_t last = stores_.RecordTime(count - 1);
    if (advanced && nonEmptyLines > 10 && last < 153000) host_.SetTimer(kFollowUpTimer, 1000);
    if (ix == 0) {
      if (loadWindowVisible) {
        host_.PostOwnSeek(last > 85000 ? 85000 : 81000);
      } else {
        SetClockLocked(HhmmssToMs(stores_.RecordTime(0)));
      }
    }
  }
  state_.m_bLoaded.store(1);
}

bool CPlayEngine::OnSeek(std::int64_t target, bool own) {
  if (!SeekGateOpen() && !own) return false;
  CCritSecLock lock(state_.m_cs);
  host_.SetTimer(kSeekGateTimer, 1000);
  state_.m_bSeekGate.store(0);
  state_.m_bLoaded.store(0);
  const std::int64_t t = HhmmssToMs(target);
  book_.ClearBook();
  const std::size_t records = stores_.RecordCount();
  if (records > 0 && stores_.RecordTime(0) < target && target < stores_.RecordTime(records - 1)) {
    // The stores need not be sorted: walk them.
    std::size_t r = 0;
    while (r < records && HhmmssToMs(stores_.RecordTime(r)) < t) ++r;
    state_.m_nBookIndex = ToIndex(r);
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
    state_.m_nTickIndex = ToIndex(k);
    state_.m_bLoaded.store(1);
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
    state_.m_bSeekGate.store(1);
  } else if (id == kFollowUpTimer) {
    host_.KillTimer(id);
    std::int64_t last = 0;
    {
      CCritSecLock lock(state_.m_cs);
      const std::size_t count = stores_.RecordCount();
      if (count == 0) return;
      last = stores_.RecordTime(count - 1);
    }
    host_.SendChunkRequest(last, 1);
  }
}

}  // namespace yul
