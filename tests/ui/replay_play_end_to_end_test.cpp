// Replay playback in the whole program against the local test peer: the
// day's first chunk seeks the player to 08:50:00, the book and the quote
// header show a record and a trade, the clock runs, the rest of the day
// follows chunk after chunk a second apart up to 15:30:00, a seek outside
// the loaded span asks the peer, a day change asks for the summary, closing
// stops the tick, and so does the main frame's end of the session.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "market/hoga_view.h"
#include "platform/core/text.h"
#include "platform/core/tick_thread.h"
#include "replay/core/play_engine.h"
#include "replay/play_frame.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/locks.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "shell/yul_app.h"
#include "tests/ui/app_test_support.h"
#include "tests/ui/screenshot.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

struct ChunkEntry {
  long htime = 0, ix = 0, records = 0, last = -1;
  double at = 0;
};

// The peer's chunk log, entry by entry (a flat JSON list of flat objects).
std::vector<ChunkEntry> ChunkLog(const std::string& json) {
  std::vector<ChunkEntry> out;
  std::size_t at = 0;
  while ((at = json.find('{', at)) != std::string::npos) {
    const std::size_t end = json.find('}', at);
    const std::string e = json.substr(at, end - at);
    const auto number = [&](const std::string& key) -> double {
      const auto k = e.find("\"" + key + "\": ");
      if (k == std::string::npos) return -1;
      return std::atof(e.c_str() + k + key.size() + 4);
    };
    ChunkEntry c;
    c.htime = static_cast<long>(number("htime"));
    c.ix = static_cast<long>(number("ix"));
    c.records = static_cast<long>(number("records"));
    c.last = e.find("\"last\": null") != std::string::npos ? -1 : static_cast<long>(number("last"));
    c.at = number("at");
    out.push_back(c);
    at = end;
  }
  return out;
}

std::u16string KospiStock(CDataManager& dm) {
  CMyLock lock(dm.DispatchMutex());
  std::u16string best;
  for (const auto& [code, entry] : dm.StockMasterLocked()) {
    if (entry->GetIntValue(tag::MARKET) == 1 && entry->GetIntValue(tag::ETFGUBUN) == 0 &&
        (best.empty() || code < best))
      best = code;
  }
  return best;
}

// Pixels of `a` and `b` (the same size) that differ clearly.
int Changed(const wxImage& a, const wxImage& b) {
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return -1;
  int n = 0;
  for (int y = 0; y < a.GetHeight(); ++y) {
    for (int x = 0; x < a.GetWidth(); ++x) {
      if (std::abs(a.GetRed(x, y) - b.GetRed(x, y)) + std::abs(a.GetGreen(x, y) - b.GetGreen(x, y)) +
              std::abs(a.GetBlue(x, y) - b.GetBlue(x, y)) > 90)
        ++n;
    }
  }
  return n;
}

std::int32_t Clock(CPlayerWnd& player) { return player.Core().m_play.m_nClock.load(); }

TEST_F(AppEndToEnd, TheReplayPlaysTheDayFromThePeer) {
  // After the close: today's replay holds the whole day.
  StartPeer({"--stocks", "60", "--seed", "5", "--clock", "160000", "--after-hours", "closed"});
  ASSERT_EQ(peer_->Get("/_replay/mode?set=hold"), "hold");
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader9", "demo");
  ASSERT_TRUE(Start(app, script));
  CMainFrame* main = app.MainFrame();
  ASSERT_NE(main, nullptr);
  CDataManager& dm = *app.m_pDataManager;
  CHogaView* hoga = main->GetHogaView();
  ASSERT_NE(hoga, nullptr);
  ASSERT_TRUE(test::PumpUntil(
      [&] {
        CMyLock lock(dm.DispatchMutex());
        return dm.GetSocket() != nullptr && dm.GetSocket()->IsConnected() && !dm.StockMasterLocked().empty();
      },
      20s));
  const std::u16string code = KospiStock(dm);
  Packet select(gbn::kStockSnapshot);
  select.AddValue(tag::SHCODE, code);
  ASSERT_GT(dm.GetSocket()->SendPacket(select), 0);
  ASSERT_TRUE(test::PumpUntil([&] { return hoga->GetCurrentCode() == code && hoga->CopyQuote().quote.price != 0; }, 15s));

  ASSERT_TRUE(hoga->OpenPlayer());
  auto* frame = dynamic_cast<CPlayFrame*>(hoga->PlayFrame());
  ASSERT_NE(frame, nullptr);
  CPlayerWnd& player = frame->Player();
  EXPECT_TRUE(player.Core().Playback().Running());  // from the end of the creation

  // While the peer holds the first chunk: the empty book and header.
  ASSERT_TRUE(test::PumpUntil([&] { return player.LoadWnd().IsShown(); }, 15s));
  test::PumpFor(300ms);
  const wxRect bookArea = test::ScreenRectOf(player.Book());
  const wxRect headerArea(player.ClientToScreen(wxPoint(190, 0)), wxSize(300, 29));
  const wxImage emptyHeader = test::GrabScreenArea(headerArea);
  player.LoadWnd().Hide();  // the panel would cover the book
  test::PumpFor(300ms);
  const wxImage emptyBook = test::GrabScreenArea(bookArea);
  player.LoadWnd().Show();
  test::PumpFor(100ms);

  // The first chunk: the player seeks itself to 08:50:00, inside it.
  ASSERT_EQ(peer_->Get("/_replay/release"), "released");
  ASSERT_EQ(peer_->Get("/_replay/mode?set=normal"), "normal");
  ASSERT_TRUE(test::PumpUntil([&] { return player.Core().m_bLoaded.load() == 1 && !player.LoadWnd().IsShown(); }, 20s));
  ASSERT_TRUE(test::PumpUntil([&] { return Clock(player) >= 31800000; }, 5s));
  EXPECT_LT(Clock(player), 31800000 + 5000);
  EXPECT_EQ(player.Core().m_book.CopyLevels().time.Kept(), u"085000");
  {
    CCritSecLock lock(player.Core().m_cs);
    EXPECT_NE(player.Core().m_quote.price, 0);  // the first trade at or after 08:50
  }
  // The book shows the record and the header the trade.
  test::PumpFor(500ms);
  EXPECT_GT(Changed(emptyBook, test::GrabScreenArea(bookArea)), 2000);
  EXPECT_GT(Changed(emptyHeader, test::GrabScreenArea(headerArea)), 60);

  // The clock runs at 1x: each tick of the 10 ms timer moves it 10 ms, and
  // the timer keeps its periods (the ticks it ran and those it dropped
  // after a stall, when a loaded machine kept its thread from the
  // processor) for the second.
  const TickThread& timer = player.Core().Playback().Timer().Thread();
  const std::uint64_t ticksBefore = timer.TickCount(), droppedBefore = timer.SkippedCount();
  const std::int32_t before = Clock(player);
  const auto from = std::chrono::steady_clock::now();
  test::PumpFor(1s);
  const std::int32_t advanced = Clock(player) - before;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - from);
  const auto ticks = static_cast<std::int64_t>(timer.TickCount() - ticksBefore);
  const auto periods = ticks + static_cast<std::int64_t>(timer.SkippedCount() - droppedBefore);
  EXPECT_NEAR(advanced, ticks * 10, 20) << ticks << " ticks";
  EXPECT_GE(periods * 10, elapsed.count() - 300) << "in " << elapsed.count() << " ms";
  EXPECT_LE(periods * 10, elapsed.count() + 1000) << "in " << elapsed.count() << " ms";

  // The rest of the day: follow-ups a second apart, each from the last
  // record's time, up to 15:30:00. Meanwhile it plays at 128x.
  // Each follow-up waits for the one before (a second after it is in), so
  // the wait is for the next one, however slow a loaded machine makes each:
  // a chain that stops does not get there. The peer's log is read every
  // quarter second, not at every turn, so that the reading does not keep
  // the program's thread and the peer from the chunks.
  player.Core().m_play.m_nSpeed.store(128);
  std::vector<ChunkEntry> log;
  for (std::size_t seen = 0; log.empty() || log.back().last != 153000; seen = log.size()) {
    auto lastLook = std::chrono::steady_clock::now() - 1s;
    ASSERT_TRUE(test::PumpUntil(
        [&] {
          const auto now = std::chrono::steady_clock::now();
          if (now - lastLook < 250ms) return false;
          lastLook = now;
          log = ChunkLog(peer_->Get("/_data/chunks/log"));
          return log.size() > seen;
        },
        30s))
        << "no follow-up after " << seen << " chunks, the last to " << (log.empty() ? -1 : log.back().last);
  }
  ASSERT_GE(log.size(), 5u);
  long previousLast = 93000;  // the downloaded chunk's
  for (std::size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log[i].ix, 1);
    EXPECT_EQ(log[i].htime, previousLast);
    previousLast = log[i].last;
    if (i > 0) {
      EXPECT_GE(log[i].at - log[i - 1].at, 0.9);
    }
  }
  // The peer logs a chunk as it sends it: the last one may still be on its
  // way to the store on a loaded machine.
  test::PumpUntil(
      [&] {
        CCritSecLock lock(player.Core().m_cs);
        return !player.Core().m_records.empty() && player.Core().m_records.back().time == 153000;
      },
      10s);
  std::size_t stored = 0;
  {
    CCritSecLock lock(player.Core().m_cs);
    stored = player.Core().m_records.size();
    EXPECT_EQ(player.Core().m_records.back().time, 153000);
  }
  long sum = 0;
  for (const ChunkEntry& c : log) sum += c.records;
  const long firstChunk = 1081;  // 08:00:00 to 09:30:00, one record in 5 s
  EXPECT_EQ(static_cast<long>(stored), firstChunk + sum);
  EXPECT_GT(Clock(player), 31800000 + 10000);
  test::SaveScreenshot("replay_playing", test::ScreenRectOf(*frame));

  // A seek outside the loaded span (after the day's last record) asks the
  // peer from its minute with IX 0.
  ASSERT_TRUE(test::PumpUntil([&] { return player.Core().m_bSeekGate.load() == 1; }, 3s));
  ASSERT_TRUE(dm.GetSocket() != nullptr);
  app.Loop().Post(player.Handle(), WindowMessage(UM_PLAY_SEEK, 153545));
  ASSERT_TRUE(test::PumpUntil(
      [&] {
        log = ChunkLog(peer_->Get("/_data/chunks/log"));
        return !log.empty() && log.back().ix == 0;
      },
      10s));
  EXPECT_EQ(log.back().htime, 153500);
  EXPECT_GE(Clock(player), HhmmssToMs(153545));

  // A day change asks for that day's summary.
  ASSERT_GT(player.Ctrl().DateCombo().GetCount(), 1);
  player.Ctrl().DateCombo().SetCurSel(1);
  const std::string day = Utf16ToUtf8(player.Ctrl().GetYmd());
  app.Loop().Post(player.Handle(), WindowMessage(UM_SELECT_STOCK, 0, 0));
  ASSERT_TRUE(test::PumpUntil(
      [&] {
        const std::string data = DataLog();
        return data.find("<YMD>" + day + "</YMD><HTIME>0</HTIME><TYPE>TOT</TYPE>") != std::string::npos;
      },
      10s));

  // Closing stops the tick before anything of the player goes.
  frame->Close();
  EXPECT_FALSE(player.Core().Playback().Running());
  ASSERT_TRUE(test::PumpUntil([&] { return hoga->PlayFrame() == nullptr; }));

  // The main frame's end of the session closes a playing replay the same way.
  ASSERT_TRUE(hoga->OpenPlayer());
  auto* second = dynamic_cast<CPlayFrame*>(hoga->PlayFrame());
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(test::PumpUntil(
      [&] {
        CPlayerWnd& p = second->Player();
        CCritSecLock lock(p.Core().m_cs);
        return !p.Core().m_records.empty() && p.Core().m_bLoaded.load() == 1 && !p.LoadWnd().IsShown();
      },
      20s));
  const std::int32_t playing = Clock(second->Player());
  ASSERT_TRUE(test::PumpUntil([&] { return Clock(second->Player()) > playing; }, 5s));
  CPlayerWnd& secondPlayer = second->Player();
  main->Close();  // its close handler ends the session, which closes the replay
  EXPECT_FALSE(secondPlayer.Core().Playback().Running());
  Stop(app);
}

}  // namespace
}  // namespace yul
