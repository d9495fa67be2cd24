// The replay window in the whole program against the local test peer: the
// order-book view opens it on its stock (the top bar's replay button calls
// OpenPlayer), the day's first chunk downloads from the peer's web server
// behind the progress panel while the main window keeps working, both charts
// fill through the view's queue, the window's own search box starts a new
// load, closing tells the view, and closing the main window with a replay
// open ends cleanly.
#include <gtest/gtest.h>

#include <chrono>

#include "market/hoga_view.h"
#include "platform/core/text.h"
#include "replay/play_frame.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/locks.h"
#include "session/protocol.h"
#include "shell/yul_app.h"
#include "tests/ui/app_test_support.h"
#include "tests/ui/screenshot.h"
#include "ui_chart/chart_ui_fixture.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

long LastNumber(const std::string& json, const std::string& key) {
  const auto at = json.rfind("\"" + key + "\": ");
  return at == std::string::npos ? -1 : std::atol(json.c_str() + at + key.size() + 4);
}

std::u16string KospiStock(CDataManager& dm, std::u16string_view after = u"") {
  CMyLock lock(dm.DispatchMutex());
  std::u16string best;
  for (const auto& [code, entry] : dm.StockMasterLocked()) {
    if (entry->GetIntValue(tag::MARKET) == 1 && entry->GetIntValue(tag::ETFGUBUN) == 0 && code > after &&
        (best.empty() || code < best))
      best = code;
  }
  return best;
}

std::size_t Records(CPlayFrame& frame) {
  CCritSecLock lock(frame.Player().Core().m_cs);
  return frame.Player().Core().m_records.size();
}

TEST_F(AppEndToEnd, PlayOpensAReplayOfTheShownStock) {
  test::ToolkitLog::Install();
  const int criticals = test::ToolkitLog::Criticals().load();
  StartPeer({"--stocks", "60", "--seed", "5"});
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

  // A stock chosen, and its first quote shown, as the top bar chooses one.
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

  // PLAY: the window opens on the stock; a second press raises the same one.
  ASSERT_TRUE(hoga->OpenPlayer());
  auto* frame = dynamic_cast<CPlayFrame*>(hoga->PlayFrame());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(hoga->GetReplayWindow(), frame->Handle());
  CPlayerWnd& player = frame->Player();
  EXPECT_EQ(player.CodeBox().GetValue(), code);
  ASSERT_TRUE(hoga->OpenPlayer());
  EXPECT_EQ(hoga->PlayFrame(), frame);

  // The peer holds the first chunk: the panel shows, the main window works on.
  ASSERT_TRUE(test::PumpUntil([&] { return player.LoadWnd().IsShown(); }, 15s));
  const int mainPaints = hoga->PaintCount();
  hoga->Refresh();
  ASSERT_TRUE(test::PumpUntil([&] { return hoga->PaintCount() > mainPaints; }, 5s));
  EXPECT_TRUE(player.LoadWnd().IsShown());
  test::SaveScreenshot("replay_panel_in_program", test::ScreenRectOf(*frame));
  ASSERT_EQ(peer_->Get("/_replay/release"), "released");
  ASSERT_TRUE(test::PumpUntil([&] { return !player.LoadWnd().IsShown() && player.IsEnabled(); }, 20s));
  EXPECT_EQ(LastNumber(peer_->Get("/_replay/log"), "records"), static_cast<long>(Records(*frame)));
  EXPECT_GT(Records(*frame), 0u);

  // Both charts fill through the order-book view's queue.
  ASSERT_TRUE(test::PumpUntil(
      [&] {
        return player.UpperChart().Series() != nullptr && player.UpperChart().Series()->Count() > 0 &&
               player.LowerChart().Series() != nullptr && player.LowerChart().Series()->Count() > 0;
      },
      15s));
  test::PumpFor(300ms);
  test::SaveScreenshot("replay_in_program", test::ScreenRectOf(*frame));

  // A pick in the window's own search box starts a new load.
  ASSERT_EQ(peer_->Get("/_replay/mode?set=normal"), "normal");
  const std::u16string other = KospiStock(dm, code);
  StockRow row;
  row.code = other;
  row.name = dm.GetMasterValue(other, tag::HNAME);
  {
    CMyLock lock(dm.DispatchMutex());
    row.master = dm.FindMasterEntryLocked(other);
  }
  player.CodeBox().SelectStock(row);
  ASSERT_TRUE(test::PumpUntil([&] { return peer_->Get("/_replay/log").find("shcode=" + Utf16ToUtf8(other)) != std::string::npos; }, 15s));
  ASSERT_TRUE(test::PumpUntil([&] { return player.Core().m_bLoaded.load() == 1 && !player.LoadWnd().IsShown(); }, 20s));
  EXPECT_EQ(player.Core().m_strCode, other);

  // Closing tells the view; PLAY then opens a new window.
  const WindowHandle first = frame->Handle();
  frame->Close();
  ASSERT_TRUE(test::PumpUntil([&] { return hoga->PlayFrame() == nullptr && hoga->GetReplayWindow() == kNoWindow; }));
  ASSERT_TRUE(hoga->OpenPlayer());
  auto* second = dynamic_cast<CPlayFrame*>(hoga->PlayFrame());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->Handle(), first);
  EXPECT_EQ(hoga->GetReplayWindow(), second->Handle());
  ASSERT_TRUE(test::PumpUntil([&] { return second->Player().LoadWnd().IsShown() || second->Player().Core().m_bLoaded.load() == 1; }, 15s));

  // The main window closes with the replay open, its download under way.
  Stop(app);
  EXPECT_EQ(test::ToolkitLog::Criticals().load(), criticals);
}

}  // namespace
}  // namespace yul
