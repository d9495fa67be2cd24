// The live order-book view as a window: the worker's window work reaching
// the tick list, the memo and the tile; the painted book against a paint of
// its model; the children at a smaller height; the price tooltip; the replay
// window opened, raised and closed; closing with packets queued.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "market/model/hoga_layout.h"
#include "market/model/hoga_view_layout.h"
#include "ui_market/hoga_view_fixture.h"
#include "ui_support/gtk_log_counter.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

class HogaViewTest : public HogaViewFixture {};

TEST_F(HogaViewTest, TheWorkersWindowWorkReachesTheChildren) {
  AddMaster(u"000100", u"알파");
  std::u16string trades;
  for (int i = 0; i < 20; ++i) trades += QuoteLine(u"000100", 10000 + 50 * (i % 3), 10000, 92900 + i) + u"\n";
  ASSERT_TRUE(Feed({Snapshot({.code = u"000100", .cmap = trades}), Memo(u"000100", u"목표가 $52,000 @ 메모")}));
  EXPECT_EQ(view->Ticks().GetItemCount(), 21);
  EXPECT_EQ(view->Memo().GetMemoText(), u"목표가 $52,000 @ 메모");
  ASSERT_NE(view->Worker()->Record(), nullptr);
  EXPECT_EQ(view->Tile().GetRecord(), view->Worker()->Record());
  // Price pushes add ticks at the top; the list keeps 50.
  std::vector<Packet> pushes;
  for (int i = 0; i < 40; ++i) pushes.push_back(PricePush(u"000100", QuoteLine(u"000100", 10000 + 10 * i, 10000, 93000 + i)));
  ASSERT_TRUE(Feed(pushes));
  EXPECT_EQ(view->Ticks().GetItemCount(), 50);
  EXPECT_EQ(view->Ticks().GetItemText(0, 1), u"10,390");
  // A new stock empties the list before its own trades.
  AddMaster(u"000200", u"베타");
  ASSERT_TRUE(Feed({Snapshot({.code = u"000200", .quote = QuoteLine(u"000200", 20000, 20000)})}));
  EXPECT_EQ(view->Ticks().GetItemCount(), 1);
  EXPECT_EQ(view->Tile().GetRecord(), view->Worker()->Record());
}

TEST_F(HogaViewTest, ThePaintedBookIsThePaintOfTheModel) {
  AddMaster(u"000100", u"알파");
  std::vector<Packet> packets = {Snapshot({.code = u"000100", .hmap = u"20240105090000|9500|77|0\n20240105090000|10600|0|66"})};
  for (int i = 0; i < 30; ++i) {
    std::vector<BookLevel> levels;
    for (int k = 0; k < 10; ++k) levels.push_back({10050 + 50 * k, 10000 - 50 * k, 100 + (i * 7 + k) % 50, 100 + (i * 3 + k) % 90});
    packets.push_back(Push(u"HOGA", u"000100", BookLine(u"0930" + Num(10 + i), levels)));
    if (i % 5 == 0) packets.push_back(PricePush(u"000100", QuoteLine(u"000100", 9900 + 50 * i), Num(1000 + i), Num(2000 + i)));
  }
  ASSERT_TRUE(Feed(packets));
  // The worker asks for its repaints and the toolkit paints when it gets to
  // it: a repaint that never comes or a picture that is not the model's
  // does not get there.
  std::string first;
  EXPECT_EQ(SettledDifferingPixels(&first), 0) << first;
  EXPECT_GT(view->PaintCount(), 0);
}

TEST_F(HogaViewTest, AShortViewScalesItsPictureAndItsChildrenVertically) {
  AddMaster(u"000100", u"알파");
  ASSERT_TRUE(Feed({Snapshot({.code = u"000100"})}));
  frame->SetClientSize(580, 378);
  view->SetSize(0, 0, 580, 378);
  PumpFor(200ms);
  const hoga_view_layout::Children want = *hoga_view_layout::Resized(378, 1.0);
  EXPECT_EQ(view->Ticks().GetRect(), wxRect(want.ticks.left, want.ticks.top, want.ticks.Width(), want.ticks.Height()));
  EXPECT_EQ(view->Tile().GetRect(), wxRect(want.tile.left, want.tile.top, want.tile.Width(), want.tile.Height()));
  EXPECT_DOUBLE_EQ(view->Scale(), 0.5);
  std::string first;
  EXPECT_EQ(SettledDifferingPixels(&first), 0) << first;  // painted at the new size
  const wxImage screen = GrabScreen();
  const HogaMapping m = view->Mapping();
  // The grey line between the tenth and eleventh bid, at half its height.
  EXPECT_EQ(Describe(WindowPixel(screen, *view, {300, m.ToDeviceY(542)})), Describe(wxColour(127, 127, 127)));
  // Shorter and shorter, down to nothing: no child is inverted, and none is
  // laid out smaller than GTK can draw it.
  GtkLogCounter gtkLog;
  for (int h : {120, 90, 76, 60, 44, 30, 16, 10, 2, 0}) {
    view->SetSize(0, 0, 580, h);
    PumpFor(30ms);
    EXPECT_GE(view->Tile().GetSize().y, 0) << h;
    EXPECT_GE(view->Ticks().GetSize().y, 0) << h;
  }
  EXPECT_EQ(gtkLog.Count(), 0) << gtkLog.First();
  // Tall again: the memo is back.
  view->SetSize(0, 0, 580, 756);
  PumpFor(60ms);
  EXPECT_TRUE(view->Memo().IsShown());
}

TEST_F(HogaViewTest, ThePriceTooltipShowsTheRateOfTheLevelUnderThePointer) {
  AddMaster(u"000100", u"알파", 1, 0, 10000);
  ASSERT_TRUE(Feed({Snapshot({.code = u"000100"})}));
  User user;
  user.MoveTo(*frame, {frame->GetSize().x + 40, 10});  // off the view
  PumpFor(50ms);
  EXPECT_FALSE(view->TooltipTicking());  // no pointer, no tick
  // The best bid (10000) sits in row 20; the base price is 10000.
  user.MoveTo(*view, {290, hoga_layout::BidRowTop(0) + 9});
  ASSERT_TRUE(PumpUntil([&] { return view->Tooltip().IsShown(); }, 2000ms));
  EXPECT_EQ(view->Tooltip().GetText(), u"0.00％");
  // The third ask: 10150, 1.5 % above.
  user.MoveTo(*view, {290, hoga_layout::AskRowTop(2) + 9});
  ASSERT_TRUE(PumpUntil([&] { return view->Tooltip().GetText() == u"1.50％"; }, 2000ms));
  user.MoveTo(*view, {100, 100});
  ASSERT_TRUE(PumpUntil([&] { return !view->Tooltip().IsShown(); }, 2000ms));
  EXPECT_TRUE(view->TooltipTicking());  // the pointer is still over the view
  // Off the view: one more tick hides what is left, then the timer rests.
  user.MoveTo(*view, {290, hoga_layout::BidRowTop(0) + 9});
  ASSERT_TRUE(PumpUntil([&] { return view->Tooltip().IsShown(); }, 2000ms));
  user.MoveTo(*frame, {frame->GetSize().x + 40, 10});
  ASSERT_TRUE(PumpUntil([&] { return !view->TooltipTicking(); }, 2000ms));
  EXPECT_FALSE(view->Tooltip().IsShown());
}

TEST_F(HogaViewTest, TheReplayButtonRaisesTheOpenWindowAndOpensANewOneAfterItsClose) {
  EXPECT_FALSE(view->OpenPlayer());  // no factory installed
  view->SetReplayFrameFactory(factory.get());
  factory->refuse = true;
  EXPECT_FALSE(view->OpenPlayer());
  EXPECT_EQ(view->GetReplayWindow(), kNoWindow);
  factory->refuse = false;
  AddMaster(u"000100", u"알파");
  ASSERT_TRUE(Feed({Snapshot({.code = u"000100"})}));

  ASSERT_TRUE(view->OpenPlayer());
  FakePlayFrame* first = factory->last;
  EXPECT_EQ(factory->made, 1);
  EXPECT_EQ(view->GetReplayWindow(), first->Handle());
  EXPECT_EQ(first->selected, (std::vector<std::u16string>{u"알파"}));
  PumpFor(100ms);
  first->Iconize(true);
  PumpFor(100ms);
  ASSERT_TRUE(view->OpenPlayer());
  EXPECT_EQ(factory->made, 1);
  EXPECT_EQ(view->PlayFrame(), first);
  EXPECT_TRUE(PumpUntil([&] { return !first->IsIconized(); }, 2000ms));
  EXPECT_EQ(first->selected.size(), 2u);
  // The replay's charts reach the open window.
  ASSERT_TRUE(Feed({Chart(3)}));
  EXPECT_EQ(first->packets, 1);

  first->Close(true);
  ASSERT_TRUE(PumpUntil([&] { return view->GetReplayWindow() == kNoWindow; }));
  EXPECT_EQ(view->PlayFrame(), nullptr);
  ASSERT_TRUE(view->OpenPlayer());
  EXPECT_EQ(factory->made, 2);
  EXPECT_NE(factory->last->Handle(), kNoWindow);
  EXPECT_EQ(view->GetReplayWindow(), factory->last->Handle());
}

TEST_F(HogaViewTest, ALateCloseNoticeOfAnEarlierFrameKeepsTheCurrentOne) {
  view->SetReplayFrameFactory(factory.get());
  ASSERT_TRUE(view->OpenPlayer());
  const WindowHandle current = factory->last->Handle();
  // A frame that closed before this one opened: its notice arrives now.
  loop->Post(view->Handle(), WindowMessage(UM_PLAY_CLOSED, current + 1000, 0));
  loop->Post(view->Handle(), WindowMessage(UM_PLAY_CLOSED, kNoWindow, 0));
  PumpFor(100ms);
  EXPECT_EQ(view->GetReplayWindow(), current);
  EXPECT_EQ(view->PlayFrame(), factory->last);
  ASSERT_TRUE(Feed({Chart(4)}));
  EXPECT_EQ(factory->last->packets, 1);
}

TEST_F(HogaViewTest, ClosingWithAnOpenFrameAndQueuedPacketsClosesTheFrameFirstAndFreesAll) {
  AddMaster(u"000100", u"알파");
  view->SetReplayFrameFactory(factory.get());
  ASSERT_TRUE(view->OpenPlayer());
  std::size_t queuedAtClose = 0;
  bool closed = false;
  factory->last->onClose = [&] { closed = true; queuedAtClose = dm->Budget().Bytes(); };
  // Another thread holds the dispatch mutex for a while: the worker waits in
  // the snapshot's master copy while the packets queue behind it.
  std::atomic<bool> held{false};
  std::thread holder([&] {
    CMyLock lock(dm->DispatchMutex());
    held = true;
    std::this_thread::sleep_for(300ms);
  });
  while (!held) std::this_thread::yield();
  view->PushPacket(std::make_unique<Packet>(Snapshot({.code = u"000100"})));
  for (int i = 0; i < 500; ++i) view->PushPacket(std::make_unique<Packet>(Push(u"HOGA", u"999999", SimpleBook())));
  view->Detach();
  holder.join();
  EXPECT_TRUE(closed);
  EXPECT_GT(queuedAtClose, 0u);  // the frame went while the packets still waited
  EXPECT_EQ(dm->Budget().Bytes(), 0u);
  EXPECT_EQ(dm->Recycler().Kept(), 501u);
  EXPECT_EQ(view->GetReplayWindow(), kNoWindow);
  EXPECT_EQ(view->Handle(), kNoWindow);
}

}  // namespace
}  // namespace yul::test
