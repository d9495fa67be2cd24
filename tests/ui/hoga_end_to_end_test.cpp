// The order book and the ratio pane of the whole program against the local
// test peer: a stock's snapshot with its memo and the day's minutes, then a
// stream of book and price pushes mixed with pushes that must change nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include <wx/dcmemory.h>

#include "market/hoga_painter.h"
#include "market/hoga_view.h"
#include "market/model/hoga_view_layout.h"
#include "market/model/yul.h"
#include "market/yul_view.h"
#include "platform/core/text_number.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/locks.h"
#include "session/protocol.h"
#include "shell/yul_app.h"
#include "tests/ui/app_test_support.h"
#include "tests/ui/screenshot.h"
#include "ui_support/gtk_log_counter.h"
#include "ui_support/pump.h"

namespace yul {
namespace {

using namespace std::chrono_literals;

constexpr int kPushes = 1500;

// A KOSPI stock of the master that is no ETF, the lowest code.
std::u16string PickStock(CDataManager& dm) {
  CMyLock lock(dm.DispatchMutex());
  std::u16string best;
  for (const auto& [code, entry] : dm.StockMasterLocked()) {
    if (entry->GetIntValue(tag::MARKET) == 1 && entry->GetIntValue(tag::ETFGUBUN) == 0 && (best.empty() || code < best))
      best = code;
  }
  return best;
}

std::size_t MasterSize(CDataManager& dm) {
  CMyLock lock(dm.DispatchMutex());
  return dm.StockMasterLocked().size();
}

// Pixels of the view on screen that differ from a paint of its model, outside
// its children.
int DifferingPixels(CHogaView& view, std::string* first) {
  const wxSize size = view.GetClientSize();
  HogaPaintState state;
  view.Worker()->CopyPaintState(state);
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxMemoryDC dc(bitmap);
    PaintHogaPicture(dc, HogaMapping::Live(size.y), state, wxRect(0, 0, size.x, size.y));
  }
  const wxImage model = bitmap.ConvertToImage();
  const wxImage shown = test::GrabScreenArea(test::ScreenRectOf(view));
  const wxRect children[] = {view.Memo().GetRect(), view.Ticks().GetRect(), view.Tile().GetRect()};
  int differing = 0;
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      bool covered = false;
      for (const wxRect& r : children) covered = covered || r.Contains(x, y);
      if (covered) continue;
      const wxColour want(model.GetRed(x, y), model.GetGreen(x, y), model.GetBlue(x, y));
      if (test::PixelAt(shown, x, y) != want && differing++ == 0) {
        *first = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
      }
    }
  }
  return differing;
}

TEST_F(AppEndToEnd, TheOrderBookAndTheRatioPaneFollowTheSelectedStock) {
  test::GtkLogCounter gtkLog;
  // Mid-morning on the peer's clock, whatever the machine's: the day has
  // traded enough for a full tick list, and the market is open.
  StartPeer({"--stocks", "60", "--seed", "3", "--clock", "103000", "--push-rate", "400", "--push-count",
             std::to_string(kPushes), "--push-kinds", "hoga,cprc,noise", "--push-after-select", "--odd-books"});
  CYULApp app(folder_.path());
  test::UiScript script;
  ScriptLogin(script, "trader7", "demo");
  ASSERT_TRUE(Start(app, script));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  CDataManager& dm = *app.m_pDataManager;
  CHogaView* hoga = frame->GetHogaView();
  CYULView* ratio = frame->GetRatioView();
  ASSERT_NE(hoga, nullptr);
  ASSERT_NE(ratio, nullptr);

  // Once the master is in, the stock is selected as the top bar selects one.
  ASSERT_TRUE(test::PumpUntil([&] { return dm.GetSocket() != nullptr && MasterSize(dm) > 0; }, 20s));
  const std::u16string code = PickStock(dm);
  ASSERT_FALSE(code.empty());
  Packet select(gbn::kStockSnapshot);
  select.AddValue(tag::SHCODE, code);
  ASSERT_GT(dm.GetSocket()->SendPacket(select), 0);

  // The snapshot, its memo and the day's minutes.
  ASSERT_TRUE(test::PumpUntil([&] { return hoga->GetCurrentCode() == code && !hoga->Memo().GetMemoText().empty(); }, 15s));
  ASSERT_TRUE(test::PumpUntil([&] { return !ratio->Points().empty(); }, 10s));
  EXPECT_EQ(hoga->Tile().GetRecord(), hoga->Worker()->Record());

  // Every push sent and handled, the window work done.
  ASSERT_TRUE(test::PumpUntil([&] { return DataLog().find("\"pushes\": " + std::to_string(kPushes)) != std::string::npos; }, 60s));
  std::uint64_t handled = 0;
  ASSERT_TRUE(test::PumpUntil(
      [&] {
        const std::uint64_t now = hoga->Worker()->Processed();
        const bool settled = now == handled && dm.Budget().Bytes() == 0;
        handled = now;
        test::PumpFor(100ms);
        return settled;
      },
      30s));
  sim_.MouseMove(wxPoint(1590, 990));  // no tooltip over the book
  test::PumpFor(500ms);
  EXPECT_EQ(hoga->Ticks().GetItemCount(), 50);
  EXPECT_EQ(hoga->GetCurrentCode(), code);
  std::string first;
  EXPECT_EQ(DifferingPixels(*hoga, &first), 0) << "first at " << first;
  // The history ends a minute before the peer's clock; the first book push
  // of the book's minute added that minute.
  const std::vector<YUL>& points = ratio->Points();
  ASSERT_GE(points.size(), 2u);
  const std::int32_t bookMinute = ToInt32(hoga->CopyQuote().time) / 100 * 100;
  EXPECT_EQ(points.back().time, bookMinute);
  EXPECT_LT(points[points.size() - 2].time, bookMinute);
  EXPECT_EQ(points.back().stamp.substr(0, 8), IntToText(dm.GetBusinessDate()));
  const std::size_t history = points.size() - 1;

  // The history's bars, where the day shows them.
  const wxImage pane = test::GrabScreenArea(test::ScreenRectOf(*ratio));
  int barsSeen = 0;
  int barsInDay = 0;
  for (const YUL& p : ratio->Points()) {
    const ratio_pane::Bar bar = ratio_pane::BarOf(p, ratio->Plot(), ratio->GridState());
    if (bar.x < ratio->Plot().left || bar.x >= ratio->Plot().right || bar.bottom - bar.top < 2) continue;
    ++barsInDay;
    const wxColour c = test::PixelAt(pane, static_cast<int>(bar.x), (bar.top + bar.bottom) / 2);
    if (c == wxColour(231, 17, 14) || c == wxColour(30, 40, 235)) ++barsSeen;
  }
  EXPECT_EQ(barsSeen, barsInDay);
  std::printf("ratio pane: %zu points from the history, %d bars in the day's span\n", history, barsInDay);
  test::SaveScreenshot("order_book_end_to_end", test::ScreenRectOf(*frame));

  // A pane of 378 pixels paints the same book at half its height.
  frame->GetLeftSplitter()->SetRowInfo(0, 378, 10);
  frame->GetLeftSplitter()->RecalcLayout();
  ASSERT_TRUE(test::PumpUntil([&] { return hoga->GetClientSize().y == 378; }, 5s));
  test::PumpFor(500ms);
  const hoga_view_layout::Children at = *hoga_view_layout::Resized(378, 1.0);
  EXPECT_EQ(hoga->Ticks().GetRect(), wxRect(at.ticks.left, at.ticks.top, at.ticks.Width(), at.ticks.Height()));
  EXPECT_EQ(DifferingPixels(*hoga, &first), 0) << "first at " << first;
  const wxImage half = test::GrabScreenArea(test::ScreenRectOf(*hoga));
  EXPECT_EQ(test::PixelAt(half, 300, hoga->Mapping().ToDeviceY(542)), wxColour(127, 127, 127));
  test::SaveScreenshot("order_book_378", test::ScreenRectOf(*frame));

  Stop(app);
  EXPECT_EQ(gtkLog.Count(), 0) << gtkLog.First();
}

}  // namespace
}  // namespace yul
