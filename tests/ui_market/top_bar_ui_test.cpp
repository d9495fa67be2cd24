// The top bar in a frame of the main window's width, over a real data manager
// without a connection: placement, faces, clicks, stock selection and the
// quote strip from a stand-in order-book view.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <utility>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "market/stk_list_wnd.h"
#include "market/top_bar.h"
#include "market_model/stock_master_fixture.h"
#include "platform/core/text.h"
#include "platform/ui/fonts.h"
#include "platform/ui/wx_event_loop.h"
#include "platform/ui/wx_text.h"
#include "session/payload_decoder.h"
#include "session/select_stock_message.h"
#include "session/window_messages.h"
#include "support/message_recorder.h"
#include "ui/screenshot.h"
#include "ui_support/focus_look.h"
#include "ui_support/screen.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

class NoDecoder final : public IPayloadDecoder {
 public:
  std::u16string Decode(std::u16string_view) const override { return {}; }
};

class FakeBook final : public IQuoteSource {
 public:
  WindowHandle handle = kNoWindow;
  QuoteSnapshot quote{2, 150, 1.5, 10150, 50000};
  int played = 0;
  WindowHandle QuoteHandle() const override { return handle; }
  bool CopyQuote(QuoteSnapshot& out) const override {
    out = quote;
    return true;
  }
  void OpenPlayer() override { ++played; }
};

class TopBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master.AddSample();
    bookHandle = loop.Register(&recorder);
    book.handle = bookHandle;
    master.dm->SetPoster(&loop);
    frame = new wxFrame(nullptr, wxID_ANY, "top bar", wxPoint(20, 40), wxSize(1250, 80));
    bar = new CTopBar;
    ASSERT_TRUE(bar->Create(frame, 1, loop, *master.dm, decoder));
    bar->SetSize(0, 0, 1240, 41);
    bar->SetHogaView(&book);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(100ms);
  }
  void TearDown() override {
    bar->Detach();
    frame->Destroy();
    PumpFor(30ms);
    loop.Unregister(bookHandle);
  }
  bool Pressed(ScanModeButton b) { return bar->ModeButton(b).GetToggleState() != 0; }
  int PressedModes() {
    int n = 0;
    for (auto b : {ScanModeButton::kSky, ScanModeButton::kBox, ScanModeButton::kSoc,
                   ScanModeButton::kCurrent})
      n += Pressed(b) ? 1 : 0;
    return n;
  }
  void Post(WindowMessage m) { loop.Post(bar->Handle(), std::move(m)); }

  StockMaster master;
  WxEventLoop loop;
  MessageRecorder recorder;
  FakeBook book;
  WindowHandle bookHandle = kNoWindow;
  NoDecoder decoder;
  wxFrame* frame = nullptr;
  CTopBar* bar = nullptr;
  User user;
};

TEST_F(TopBarTest, StartStatePlacesFromTheRightEdgeAndShowsTheDefaults) {
  // The start timer checks the box.
  ASSERT_TRUE(PumpUntil([&] { return bar->StrengthCheck().GetValue(); }, 2000ms));
  const int r = bar->GetClientSize().x;
  EXPECT_EQ(bar->ModeButton(ScanModeButton::kSky).GetPosition(), wxPoint(r - 527, 7));
  EXPECT_EQ(bar->ModeButton(ScanModeButton::kBox).GetPosition(), wxPoint(r - 459, 7));
  EXPECT_EQ(bar->ModeButton(ScanModeButton::kSoc).GetPosition(), wxPoint(r - 391, 7));
  EXPECT_EQ(bar->ModeButton(ScanModeButton::kCurrent).GetPosition(), wxPoint(r - 323, 7));
  EXPECT_EQ(bar->MarketCombo().GetPosition(), wxPoint(r - 252, 8));
  EXPECT_EQ(bar->StrengthCheck().GetPosition(), wxPoint(r - 182, 8));
  EXPECT_EQ(bar->TileButton().GetPosition(), wxPoint(r - 67, 7));
  EXPECT_EQ(bar->GridButton().GetPosition(), wxPoint(r - 35, 7));
  EXPECT_EQ(bar->PlayButton().GetRect(), wxRect(3, 7, 70, 21));
  EXPECT_TRUE(Pressed(ScanModeButton::kCurrent));
  EXPECT_EQ(PressedModes(), 1);
  EXPECT_TRUE(bar->TileButton().GetToggleState());
  EXPECT_FALSE(bar->GridButton().GetToggleState());
  EXPECT_TRUE(bar->StrengthCheck().GetValue());
  EXPECT_EQ(bar->MarketCombo().GetCurSel(), 2);
  // At least the size GTK needs for the indicator and the text.
  EXPECT_GE(bar->StrengthCheck().GetSize().x, bar->StrengthCheck().GetBestSize().x);
  EXPECT_GE(bar->StrengthCheck().GetSize().y, bar->StrengthCheck().GetBestSize().y);
  EXPECT_GE(bar->StrengthCheck().GetSize().x, 90);

  Post(MakeSelectStockMessage(*master.dm->CopyMasterEntry(u"005930")));
  Post(WindowMessage(UM_QUOTE_CHANGED, bookHandle, 0));
  ASSERT_TRUE(PumpUntil([&] { return bar->HasQuote(); }));
  bar->Refresh();
  PumpFor(200ms);
  const auto shot = SaveScreenshot("top_bar", ScreenRectOf(*bar));
  EXPECT_TRUE(std::filesystem::exists(shot));
  // The price in the rising colour inside the strip's band.
  const wxImage image = GrabScreenArea(ScreenRectOf(*bar));
  bool red = false;
  for (int y = 8; y < 30 && !red; ++y)
    for (int x = 273; x < 330 && !red; ++x) {
      const wxColour c = PixelAt(image, x, y);
      red = c.Red() > 180 && c.Green() < 90 && c.Blue() < 90;
    }
  EXPECT_TRUE(red);
}

// The strip's five texts at their places (price at 273, 8 in the
// 18-pixel font; the others in the 12-pixel font at y 11, 10 and then 12
// pixels apart), in their colours, over the bar's own background: the bar's
// pixels equal a reference drawing of exactly that. The volume ratio reads
// the master entry as it is when the strip is drawn.
TEST_F(TopBarTest, TheStripsTextsStandAtTheirOffsets) {
  ASSERT_TRUE(PumpUntil([&] { return bar->StrengthCheck().GetValue(); }, 2000ms)) << "the start state";
  const auto setJnilvol = [&](const char16_t* value) {
    CMyLock lock(master.dm->DispatchMutex());
    Packet* entry = master.dm->FindMasterEntryLocked(u"005930");
    ASSERT_NE(entry, nullptr);
    std::u16string text = MasterText(u"005930", u"삼성전자");
    text.insert(text.size() - 6, std::u16string(u"<JNILVOL>") + value + u"</JNILVOL>");
    master.dm->ReplaceMasterText(*entry, text);
  };
  setJnilvol(u"200000");
  bar->Refresh();
  PumpFor(200ms);
  const wxRect band = bar->StripBand();
  ASSERT_FALSE(band.IsEmpty());
  const wxImage background = GrabScreenArea(ScreenRectOf(*bar));

  Post(MakeSelectStockMessage(*master.dm->CopyMasterEntry(u"005930")));
  Post(WindowMessage(UM_QUOTE_CHANGED, bookHandle, 0));
  ASSERT_TRUE(PumpUntil([&] { return bar->HasQuote(); }));
  PumpFor(200ms);  // drawn in the paint event that follows

  const wxColour red(231, 17, 14);
  const auto reference = [&](const std::u16string& ratio) {
    wxBitmap bitmap(background);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
      int x = 273;
      const auto draw = [&](const wxFont& font, const std::u16string& text, int gap, int y, const wxColour& colour) {
        dc.SetFont(font);
        dc.SetTextForeground(colour);
        x += gap;
        dc.DrawText(ToWx(text), x, y);
        x += dc.GetTextExtent(ToWx(text)).x;
      };
      draw(MakeFontByCellHeight(FontNormal(), 18, true), u"10,150", 0, 8, red);
      const wxFont small = MakeFontByCellHeight(FontNormal(), 12, true);
      draw(small, u"▲150", 10, 11, red);
      draw(small, u"+1.50%", 12, 11, red);
      draw(small, u"50,000", 12, 11, wxColour(50, 50, 50));
      draw(small, ratio, 12, 11, wxColour(128, 128, 128));
    }
    return bitmap.ConvertToImage();
  };
  const auto differing = [&](const wxImage& want) {
    const wxImage got = GrabScreenArea(ScreenRectOf(*bar));
    int n = 0;
    for (int y = band.y; y < band.GetBottom() + 1; ++y)
      for (int x = band.x; x < band.GetRight() + 1; ++x) n += PixelAt(got, x, y) != PixelAt(want, x, y);
    return n;
  };
  EXPECT_EQ(differing(reference(u"25.00％")), 0);
  EXPECT_GT(differing(background), 200) << "the strip shows";

  // A master refresh after the choice: the next drawing has its ratio.
  setJnilvol(u"400000");
  Post(WindowMessage(UM_QUOTE_CHANGED, bookHandle, 0));
  PumpFor(200ms);
  EXPECT_EQ(differing(reference(u"12.50％")), 0);
}

TEST_F(TopBarTest, ModeClicksKeepExactlyTheKindPressed) {
  ASSERT_TRUE(PumpUntil([&] { return bar->ModeButton(ScanModeButton::kSky).GetPosition().x > 0; },
                        2000ms));
  ASSERT_TRUE(WaitUntilPlaced(*frame)) << "the frame does not keep its place";
  CBitButton& sky = bar->ModeButton(ScanModeButton::kSky);
  // Clicks the button has passed on (the bar's handler comes after).
  int skyClicks = 0;
  sky.Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
    e.Skip();
    frame->CallAfter([&] { ++skyClicks; });
  });
  user.Click(sky, wxPoint(10, 10));
  // A click that a starved X server delivers late is still the user's.
  ASSERT_TRUE(PumpUntil([&] { return master.dm->GetSearchKind() == 3004; }, 20s));
  EXPECT_TRUE(Pressed(ScanModeButton::kSky));
  EXPECT_EQ(PressedModes(), 1);
  user.Click(sky, wxPoint(10, 10));  // the current kind again
  ASSERT_TRUE(PumpUntil([&] { return skyClicks == 2; }, 20s));
  PumpFor(100ms);
  EXPECT_TRUE(Pressed(ScanModeButton::kSky));
  EXPECT_EQ(PressedModes(), 1);

  user.Click(bar->GridButton(), wxPoint(10, 10));
  ASSERT_TRUE(PumpUntil([&] { return master.dm->GetViewMode() == 1; }, 20s));
  EXPECT_TRUE(bar->GridButton().GetToggleState());
  EXPECT_FALSE(bar->TileButton().GetToggleState());

  // After a login reply the scan view asks for the current-price scan.
  Post(WindowMessage(UM_PACKET_EVENT, 1, 1));
  ASSERT_TRUE(PumpUntil([&] { return Pressed(ScanModeButton::kCurrent); }));
  EXPECT_EQ(PressedModes(), 1);
}

// Clicks in the first second, before the start state: the start state shows
// the data manager's kind and view mode, so the faces still match them.
TEST_F(TopBarTest, ClicksBeforeTheStartStateKeepFacesOfTheKindAndMode) {
  ASSERT_FALSE(bar->StrengthCheck().GetValue()) << "the start state came too early for this test";
  bar->Layout();
  PumpFor(50ms);
  user.Click(bar->ModeButton(ScanModeButton::kCurrent), wxPoint(10, 10));  // the current kind
  user.Click(bar->ModeButton(ScanModeButton::kSky), wxPoint(10, 10));
  user.Click(bar->GridButton(), wxPoint(10, 10));
  ASSERT_FALSE(bar->StrengthCheck().GetValue()) << "the clicks took longer than the start timer";
  ASSERT_TRUE(PumpUntil([&] { return bar->StrengthCheck().GetValue(); }, 2000ms));
  EXPECT_EQ(master.dm->GetSearchKind(), 3004);
  EXPECT_TRUE(Pressed(ScanModeButton::kSky));
  EXPECT_EQ(PressedModes(), 1);
  EXPECT_TRUE(bar->GridButton().GetToggleState());
  EXPECT_FALSE(bar->TileButton().GetToggleState());
}

TEST_F(TopBarTest, SelectionFillsTheBoxesAndPlayWaitsForTheFirstQuote) {
  Post(MakeSelectStockMessage(*master.dm->CopyMasterEntry(u"005930")));
  ASSERT_TRUE(PumpUntil([&] { return bar->CodeBox().GetValue() == u"005930"; }));
  EXPECT_EQ(bar->NameBox().GetValue(), u"삼성전자");
  EXPECT_TRUE(master.dm->RecentStocks().empty()) << "no connection: not recorded";

  user.Click(bar->PlayButton(), wxPoint(10, 10));
  PumpFor(100ms);
  EXPECT_EQ(book.played, 0);

  Post(WindowMessage(UM_QUOTE_CHANGED, 12345, 0));  // not the order-book view
  PumpFor(50ms);
  EXPECT_FALSE(bar->HasQuote());
  Post(WindowMessage(UM_QUOTE_CHANGED, bookHandle, 0));
  ASSERT_TRUE(PumpUntil([&] { return bar->HasQuote(); }));
  user.Click(bar->PlayButton(), wxPoint(10, 10));
  ASSERT_TRUE(PumpUntil([&] { return book.played == 1; }));
}

// Each box shows its 9-point text whole, in the middle of the rows of its
// edit that the box shows, with a clean row above and below: names and codes
// alike, since either box searches by name.
TEST_F(TopBarTest, TheBoxesShowTheirTextWholeAndCentred) {
  struct Case {
    const char* what;
    CStkWnd* box;
    std::u16string_view text;
  } cases[] = {
      {"name box, a name", &bar->NameBox(), u"하나제약"},
      {"name box, a code", &bar->NameBox(), u"005930"},
      {"code box, a code", &bar->CodeBox(), u"005930"},
      {"code box, a name", &bar->CodeBox(), u"하나제약"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.box->Edit().HasFocus()) << "no caret in the picture";
    c.box->ChangeValue(c.text);
    PumpFor(100ms);
    const wxRect shown = ScreenRectOf(c.box->Edit()).Intersect(ScreenRectOf(*c.box));
    const auto [first, last] = InkRows(GrabScreenArea(shown));
    ASSERT_GE(first, 0) << "no text to be seen";
    const int above = first;
    const int below = shown.height - 1 - last;
    EXPECT_GE(above, 1) << "rows " << first << " to " << last << " of " << shown.height;
    EXPECT_GE(below, 1) << "rows " << first << " to " << last << " of " << shown.height;
    EXPECT_LE(std::abs(above - below), 1) << "rows " << first << " to " << last << " of " << shown.height;
  }
  SaveScreenshot("top_bar_boxes", wxRect(ScreenRectOf(*bar).GetPosition(), wxSize(270, 36)));
}

// Tab walks the bar's own controls: from the code box's edit to the name
// box's and back with Shift+Tab; the keys typed next land in the edit
// reached and search there, and the box left closes its popup.
TEST_F(TopBarTest, TabMovesBetweenTheSearchBoxesAndTheNextKeysLandThere) {
  Post(WindowMessage(UM_PACKET_EVENT, 1, 0));  // the login binds the lists
  frame->Raise();
  ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }));
  CStkWnd& code = bar->CodeBox();
  CStkWnd& name = bar->NameBox();
  user.Click(code.Edit(), wxPoint(10, code.Edit().GetClientSize().y / 2));
  ASSERT_TRUE(PumpUntil([&] { return code.Edit().HasFocus(); }));
  user.Key('A');
  ASSERT_TRUE(PumpUntil([&] { return code.Popup().IsShown(); }));

  user.Key(WXK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return name.Edit().HasFocus(); }, 1000ms)) << "the focus went elsewhere";
  EXPECT_TRUE(PumpUntil([&] { return !code.Popup().IsShown(); }, 1000ms));
  PumpFor(50ms);
  user.Key('3');
  ASSERT_TRUE(PumpUntil([&] { return name.GetValue() == u"3"; }, 1000ms)) << Utf16ToUtf8(name.GetValue());
  EXPECT_EQ(code.GetValue(), u"A");
  ASSERT_TRUE(PumpUntil([&] { return name.Popup().IsShown(); }));
  user.Key(WXK_DOWN);
  EXPECT_TRUE(PumpUntil([&] { return name.GetValue() == u"3S"; }, 1000ms)) << "Down previews the first row";

  user.Key(WXK_TAB, wxMOD_SHIFT);
  ASSERT_TRUE(PumpUntil([&] { return code.Edit().HasFocus(); }, 1000ms)) << "the focus went elsewhere";
  EXPECT_TRUE(PumpUntil([&] { return !name.Popup().IsShown(); }, 1000ms));
  // Past the preview's refocus: the user moved on, the focus stays.
  PumpFor(600ms);
  EXPECT_TRUE(code.Edit().HasFocus()) << "the name box took the focus back";
  user.Key('0');
  EXPECT_TRUE(PumpUntil([&] { return code.GetValue() == u"0"; }, 1000ms))
      << "the focus selects the whole text, which the key replaces: " << Utf16ToUtf8(code.GetValue());

  // On from the name box through the market filter and the check box, and
  // round to the code box; Shift+Tab walks back the same way.
  ASSERT_TRUE(PumpUntil([&] { return bar->MarketCombo().IsShownOnScreen(); }, 2000ms)) << "placed by the start timer";
  const std::vector<std::pair<const char*, wxWindow*>> ring = {
      {"name box", &name.Edit()}, {"market filter", &bar->MarketCombo()},
      {"check box", &bar->StrengthCheck()}, {"code box", &code.Edit()}};
  user.Key(WXK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return name.Edit().HasFocus(); }, 1000ms));
  for (std::size_t i = 1; i < ring.size(); ++i) {
    user.Key(WXK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return ring[i].second->HasFocus(); }, 1000ms)) << "Tab to the " << ring[i].first;
  }
  for (std::size_t i = ring.size() - 1; i-- > 0;) {
    user.Key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(PumpUntil([&] { return ring[i].second->HasFocus(); }, 1000ms)) << "Shift+Tab to the " << ring[i].first;
  }
}

// Every control Tab reaches shows that it has the focus: the edits their
// caret, the check box the toolkit's ring, the market filter its field
// highlighted; each looks as before once the focus has gone on.
TEST_F(TopBarTest, EveryControlTabReachesShowsTheFocus) {
  frame->Raise();
  ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }));
  ASSERT_TRUE(PumpUntil([&] { return bar->MarketCombo().IsShownOnScreen(); }, 2000ms)) << "placed by the start timer";
  CStkWnd& code = bar->CodeBox();
  user.Click(code.Edit(), wxPoint(10, code.Edit().GetClientSize().y / 2));
  ASSERT_TRUE(PumpUntil([&] { return code.Edit().HasFocus(); }));
  const std::vector<std::pair<const char*, wxWindow*>> ring = {{"code box", &code.Edit()},
                                                               {"name box", &bar->NameBox().Edit()},
                                                               {"market filter", &bar->MarketCombo()},
                                                               {"check box", &bar->StrengthCheck()}};
  std::vector<wxWindow*> stops;
  for (const auto& [what, w] : ring) stops.push_back(w);
  const std::vector<int> changes = FocusLookChanges(stops, [&] { user.Key(WXK_TAB); });
  for (std::size_t i = 0; i < ring.size(); ++i) EXPECT_GT(changes[i], 0) << ring[i].first;
  SaveScreenshot(*frame, "top_bar_focus_back_on_the_code_box.png");

  // The market filter with the focus, and without it again.
  user.Key(WXK_TAB);
  user.Key(WXK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return bar->MarketCombo().HasFocus(); }, 1000ms));
  SaveScreenshot(*frame, "top_bar_focus_on_the_market_filter.png");
  const wxImage focused = GrabScreen();
  EXPECT_EQ(Describe(WindowPixel(focused, bar->MarketCombo(), wxPoint(3, 3))), Describe(wxColour(51, 153, 255)));
  user.Key(WXK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return bar->StrengthCheck().HasFocus(); }, 1000ms));
  const wxImage left = GrabScreen();
  EXPECT_EQ(Describe(WindowPixel(left, bar->MarketCombo(), wxPoint(3, 3))), Describe(*wxWHITE));
}

}  // namespace
}  // namespace yul::test
