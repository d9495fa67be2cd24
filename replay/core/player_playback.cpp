/*
 * PlayerPlayback adapts the player's core, its event loop, the session socket and the surface to
 * the engine's three callback interfaces: the stores, the book and the host. Start hands the
 * engine to the timer, whose thread drives the tick. Stop, also run by the destructor, halts that
 * thread. Store and book callbacks index the core's records and ticks directly, so each index they
 * get must be below the matching count. Seek messages pass through a gate on the engine's load
 * number, so a seek posted by an earlier load is dropped.
 */
#include "replay/core/player_playback.h"

#include <cstdio>
#include <memory>

#include "platform/core/text.h"
#include "platform/core/text_number.h"
#include "replay/core/player_core.h"
#include "replay/core/player_surface.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/protocol.h"
#include "session/window_messages.h"

namespace yul {

PlayerPlayback::PlayerPlayback(PlayerCore& core, IEventLoop& loop, CDataManager& dataManager,
                               IPlayerSurface& surface)
    : m_core(core),
      m_loop(loop),
      m_dataManager(dataManager),
      m_surface(surface),
      m_engine(core, *this, *this, *this) {}

// Stopping here ends the tick thread before any member it reaches through the engine is destroyed.
PlayerPlayback::~PlayerPlayback() { Stop(); }

void PlayerPlayback::Start(std::chrono::nanoseconds period, ITickClock* clock) {
  m_timer.Start(m_engine, period, clock);
}

void PlayerPlayback::Stop() { m_timer.Stop(); }

bool PlayerPlayback::OnSeekMessage(const WindowMessage& message) {
  // Going through intptr_t keeps a negative target negative: a -1 posted as uintptr_t comes back
  // as -1, not as a huge positive number.
  const auto target = static_cast<std::int64_t>(static_cast<std::intptr_t>(message.wParam));
  if (const OwnSeek* own = message.Peek<OwnSeek>()) {
    // Posted for a load since left: its stores are gone.
    if (own->load != m_engine.LoadNumber()) return false;
    // The true marks the player's own seek for the engine; a seek from elsewhere passes false.
    return m_engine.OnSeek(target, true);
  }
  return m_engine.OnSeek(target, false);
}

Packet PlayerPlayback::MakeChunkRequest(std::u16string_view code, std::u16string_view market,
                                        std::u16string_view ymd, std::int64_t htime, int ix) {
  char time[24];
  // Zero-pads to six digits: 93000 becomes "093000". Twenty-four chars hold any long long with its
  // sign.
  std::snprintf(time, sizeof time, "%06lld", static_cast<long long>(htime));
  Packet p(gbn::kReplayData);
  p.AddValue(tag::SHCODE, code);
  p.AddValue(tag::MARKET, market);
  p.AddValue(tag::YMD, ymd);
  p.AddValue(tag::HTIME, AsciiToUtf16(time));
  p.AddValue(tag::TYPE, kReplayTypeBook);
  p.AddValue(tag::IX, IntToText(ix));
  p.AddValue(tag::ZIP, kReplayUnzipped);
  return p;
}

// ---- The stores (the engine calls these under m_cs) ----

std::size_t PlayerPlayback::RecordCount() const { return m_core.m_records.size(); }
// The engine holds m_cs here; index must be below RecordCount().
std::int64_t PlayerPlayback::RecordTime(std::size_t index) const { return m_core.m_records[index].time; }
std::size_t PlayerPlayback::TickCount() const { return m_core.m_ticks.size(); }
std::int64_t PlayerPlayback::TickTime(std::size_t index) const { return m_core.m_ticks[index].time; }

// The byte count restarts with the emptied stores, so later accounting starts from zero.
void PlayerPlayback::ClearStores() {
  m_core.m_records.clear();
  m_core.m_ticks.clear();
  m_core.m_storedBytes = 0;
}

// ---- The book and the quote header ----

void PlayerPlayback::LoadRecord(std::size_t index) { m_core.m_book.LoadPlayBook(m_core.m_records[index]); }
// Goes to the book state, which queues a tick row and wakes its window.
void PlayerPlayback::FeedTick(std::size_t index) { m_core.m_book.SetQuote(m_core.m_ticks[index]); }
// The player's own quote, read by the quote header.
void PlayerPlayback::SetQuote(std::size_t index) { m_core.m_quote.Copy(m_core.m_ticks[index]); }
void PlayerPlayback::RedrawQuote() { m_core.RequestHeaderRepaint(); }

void PlayerPlayback::ClearBook() {
  m_core.m_book.ClearBook();
  m_core.m_book.ClearTicks();
}

// ---- The player's loop and the session ----

bool PlayerPlayback::SendChunkRequest(std::int64_t htime, int ix) {
  // Without a socket nothing is sent and the engine sees false.
  CKJSocket* socket = m_dataManager.GetSocket();
  if (socket == nullptr) return false;
  // A negative SendPacket result counts as failure; the day comes from the surface's current YMD.
  return socket->SendPacket(MakeChunkRequest(m_core.m_strCode, m_core.m_strMarket, m_surface.GetYmd(), htime, ix)) >=
         0;
}

void PlayerPlayback::SetTimer(int id, int ms) {
  m_core.ForgetWaitingTick(static_cast<std::uint32_t>(id));  // re-arming restarts the period
  const WindowHandle self = m_core.Handle();
  // Without a window no timer is armed, though the waiting tick is still forgotten.
  if (self != kNoWindow) m_loop.SetTimer(self, static_cast<std::uint32_t>(id), std::chrono::milliseconds(ms));
}

void PlayerPlayback::KillTimer(int id) {
  m_core.ForgetWaitingTick(static_cast<std::uint32_t>(id));
  const WindowHandle self = m_core.Handle();
  if (self != kNoWindow) m_loop.KillTimer(self, static_cast<std::uint32_t>(id));
}

// With no window the seek is dropped. The message carries the current load number, so
// OnSeekMessage can discard it after a newer load.
void PlayerPlayback::PostOwnSeek(std::int64_t hhmmss) {
  const WindowHandle self = m_core.Handle();
  if (self == kNoWindow) return;
  m_loop.Post(self, WindowMessage(UM_PLAY_SEEK, static_cast<std::uintptr_t>(hhmmss))
                        .With(std::make_unique<OwnSeek>(OwnSeek{m_engine.LoadNumber()})));
}

}  // namespace yul
