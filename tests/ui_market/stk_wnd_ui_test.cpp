// The stock search box in a small frame, driven as a user drives it, over a
// real data manager whose master the test files under the dispatch mutex.
// The recorder stands for the box's owner (the notify target) and for the
// main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "market/stk_list_wnd.h"
#include "market/stk_wnd.h"
#include "market_model/stock_master_fixture.h"
#include "platform/ui/wx_event_loop.h"
#include "platform/ui/wx_text.h"
#include "resources/resource_ids.h"
#include "session/window_messages.h"
#include "support/message_recorder.h"
#include "ui/screenshot.h"
#include "ui_support/screen.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const wxRect kBoxRect(20, 20, 140, 22);

class BoxFrame : public wxFrame {
 public:
  BoxFrame() : wxFrame(nullptr, wxID_ANY, "search box", wxPoint(40, 40), wxSize(420, 320)) {
    panel = new wxPanel(this, wxID_ANY);
    panel->SetBackgroundColour(wxColour(58, 58, 58));
  }
  wxPanel* panel = nullptr;
};

class StkWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master.AddSample();
    recorderHandle = loop.Register(&recorder);
    master.dm->SetMainWindow(recorderHandle);
    frame = new BoxFrame;
    box = new CStkWnd;
    ASSERT_TRUE(box->CreateBox(kBoxRect, frame->panel, 2001, res::IDB_SEARCH_BUTTON, res::IDB_COMBO_ARROW, loop,
                               *master.dm, recorderHandle));
    other = new wxTextCtrl(frame->panel, wxID_ANY, "", wxPoint(200, 20), wxSize(120, 26));
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen() && frame->IsActive(); }));
    PumpFor(150ms);
  }
  void TearDown() override {
    box->Detach();
    frame->Destroy();
    PumpFor(30ms);
    loop.Unregister(recorderHandle);
  }

  void FocusEdit() {
    user.Click(box->Edit(), wxPoint(10, box->Edit().GetClientSize().y / 2));
    ASSERT_TRUE(PumpUntil([&] { return box->Edit().HasFocus(); }));
  }
  void Type(const char* keys) {
    for (const char* k = keys; *k != '\0'; ++k) user.Key(*k);
  }
  bool PopupShown() { return box->Popup().IsShown(); }
  std::vector<const WindowMessage*> Messages(std::uint32_t code) {
    std::vector<const WindowMessage*> out;
    for (const auto& g : recorder.got)
      if (g.code == code) out.push_back(&g.message);
    return out;
  }
  std::u16string SelectedCode(std::size_t i = 0) {
    const auto m = Messages(UM_SELECT_STOCK);
    if (i >= m.size() || m[i]->Peek<Packet>() == nullptr) return u"(none)";
    return m[i]->Peek<Packet>()->GetValue(tag::SHCODE);
  }
  bool PopupStateShown() const { return recorder.Has(UM_POPUP_STATE, box->Popup().Handle(), box->Popup().Identity()); }
  std::vector<std::u16string> ListedCodes() {
    std::vector<std::u16string> out;
    CStkListCtrl& list = box->Popup().List();
    for (int r = 0; r < list.GetItemCount(); ++r) out.push_back(list.GetItemText(r, 1));
    return out;
  }
  // Whether the popup hides between 150 ms and 1 s from now.
  ::testing::AssertionResult HidesAbout200msLater() {
    const auto from = Clock::now();
    if (!PumpUntil([&] { return !PopupShown(); }, 1000ms)) return ::testing::AssertionFailure() << "still shown";
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from);
    if (took < 120ms) return ::testing::AssertionFailure() << "hid after " << took.count() << " ms";
    return ::testing::AssertionSuccess();
  }

  StockMaster master;
  WxEventLoop loop;
  MessageRecorder recorder;
  WindowHandle recorderHandle = kNoWindow;
  BoxFrame* frame = nullptr;
  CStkWnd* box = nullptr;
  wxTextCtrl* other = nullptr;
  User user;
};

TEST_F(StkWndTest, LooksAsDrawnAndRegistersWithTheLoop) {
  EXPECT_EQ(box->GetSize(), kBoxRect.GetSize());
  EXPECT_EQ(box->Edit().GetId(), CStkWnd::kEditId);
  EXPECT_EQ(box->SearchButton().GetSize(), wxSize(18, 18)) << "one frame of the two stacked";
  EXPECT_EQ(box->SearchButton().GetPosition(), wxPoint(140 - 18 - 1, 1));
  EXPECT_EQ(box->DropButton().GetPosition(), wxPoint(140 - 18 - 18 - 1, 1));
  EXPECT_EQ(box->Edit().GetRect(), wxRect(1, 2, 140 - 4 - 36, 20));
  EXPECT_TRUE(loop.IsRegistered(box->Handle()));
  EXPECT_TRUE(loop.IsRegistered(box->Popup().Handle()));
  EXPECT_FALSE(PopupShown());
  box->Detach();
  EXPECT_FALSE(loop.IsRegistered(box->Handle()));
  EXPECT_FALSE(loop.IsRegistered(box->Popup().Handle()));
}

// Whatever the box's height, its text shows whole in the middle of the rows
// of the edit that the box shows: in 18 rows the edit reaches four rows
// below the box, in 22 it ends with it.
TEST_F(StkWndTest, TheTextStaysInTheMiddleOfWhatShowsOfTheEdit) {
  other->SetFocus();
  ASSERT_TRUE(PumpUntil([&] { return other->HasFocus(); }));  // no caret in the picture
  box->ChangeValue(u"하나제약");
  for (int height : {22, 18, 22}) {
    SCOPED_TRACE(height);
    box->SetSize(kBoxRect.width, height);
    PumpFor(100ms);
    const wxRect shown = ScreenRectOf(box->Edit()).Intersect(ScreenRectOf(*box));
    EXPECT_EQ(shown.height, height - 2);
    const auto [first, last] = InkRows(GrabScreenArea(shown));
    ASSERT_GE(first, 0);
    const int above = first;
    const int below = shown.height - 1 - last;
    EXPECT_GE(std::min(above, below), 1) << "rows " << first << " to " << last;
    EXPECT_LE(std::abs(above - below), 1) << "rows " << first << " to " << last;
  }
}

// With the focus the whole text is selected. A 9-point line fills the rows
// the box shows of its edit, so the theme's focus ring has no room inside
// it: the edit draws none, and the selection keeps a clean row or column
// from every edge of the box (the frame around it stays clear); the text
// stays where the unfocused box has it, in the middle of what shows.
TEST_F(StkWndTest, WithTheFocusTheSelectionKeepsClearOfTheFrameAndNoRingTouchesIt) {
  // The selection: the theme's blue; the text on it is light (its red
  // well above the blue's).
  const auto blue = [](const wxColour& c) { return c.Blue() > c.Red() + 60; };
  for (int height : {22, 18}) {
    SCOPED_TRACE(height);
    other->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return other->HasFocus(); }));
    box->SetSize(kBoxRect.width, height);
    box->ChangeValue(u"하나제약");
    FocusEdit();
    PumpFor(300ms);
    const wxRect area = ScreenRectOf(*box);
    const wxImage picture = GrabScreenArea(area);
    const wxRect edit = box->Edit().GetRect();
    const int shownBottom = std::min(edit.GetBottom(), height - 1);  // box rows
    int left = -1, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < edit.GetRight(); ++x) {
        if (!blue(PixelAt(picture, x, y))) continue;
        if (left < 0 || x < left) left = x;
        right = std::max(right, x);
        if (top < 0) top = y;
        bottom = y;
      }
    }
    ASSERT_GE(left, 0) << "no selection to be seen";
    EXPECT_GE(left, 1) << "the selection runs to the box's left edge";
    EXPECT_GE(top, 1) << "the selection runs to the box's top";
    EXPECT_LE(bottom, height - 2) << "the selection runs to the box's foot";
    EXPECT_LT(right, edit.GetRight() - 10) << "a ring along the edit's edge";
    // The text, light on the selection, in the middle of the edit's rows
    // that show.
    int first = -1, last = -1;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left + 1; x < right; ++x) {
        if (blue(PixelAt(picture, x, y)) || PixelAt(picture, x, y).Red() <= 150) continue;
        if (first < 0) first = y;
        last = y;
        break;
      }
    }
    ASSERT_GE(first, 0) << "no text to be seen";
    const int above = first - edit.y;
    const int below = shownBottom - last;
    EXPECT_GE(std::min(above, below), 1);
    EXPECT_LE(std::abs(above - below), 1) << "rows " << above << " above and " << below << " below the text";
  }
  SaveScreenshot(*box, "search_box_focused.png");
}

TEST_F(StkWndTest, TypedSmallLettersShowAsCapitalsAndATypedCodeChoosesWithoutPopup) {
  box->BindLists(true, false);
  FocusEdit();
  Type("kodex");
  EXPECT_EQ(box->GetValue(), u"KODEX");
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(ListedCodes(), std::vector<std::u16string>{u"069500"});

  box->Edit().SelectWhole();
  user.Key(WXK_BACK);  // cleared with Backspace: the empty text lists every stock
  CStkListCtrl& list = box->Popup().List();
  EXPECT_EQ(list.GetItemCount(), 14);
  // The rows came in one update of the list: its bar covers them all.
  EXPECT_EQ(list.GetScrollRange(wxVERTICAL), 14);
  EXPECT_EQ(list.GetScrollThumb(wxVERTICAL), list.GetCountPerPage());
  user.Key(WXK_END);
  EXPECT_EQ(list.GetTopIndex(), 14 - list.GetCountPerPage()) << "the last row scrolled into view";
  recorder.Clear();
  box->Popup().ClearRows();
  box->ChangeValue(u"");  // End previewed the last row's name
  Type("00593");
  EXPECT_FALSE(PopupShown()) << "five digits list nothing";
  Type("0");
  ASSERT_TRUE(PumpUntil([&] { return recorder.Count(UM_SELECT_STOCK) == 1; }));
  PumpFor(100ms);
  EXPECT_EQ(recorder.Count(UM_SELECT_STOCK), 1u);
  const WindowMessage* m = Messages(UM_SELECT_STOCK)[0];
  ASSERT_NE(m->Peek<Packet>(), nullptr);
  EXPECT_EQ(m->Peek<Packet>()->GetValue(tag::HNAME), u"삼성전자");
  EXPECT_EQ(m->wParam, reinterpret_cast<std::uintptr_t>(m->Peek<Packet>())) << "the message owns its copy";
  {
    CMyLock lock(master.dm->DispatchMutex());
    EXPECT_NE(m->Peek<Packet>(), master.dm->FindMasterEntryLocked(u"005930"));
  }
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(PopupStateShown());
  EXPECT_EQ(box->GetValue(), u"005930");
}

TEST_F(StkWndTest, NamePrefixOpensThePopupUnderTheBox) {
  box->BindLists(true, false);
  FocusEdit();
  Type("ap");
  ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
  EXPECT_EQ(ListedCodes(), (std::vector<std::u16string>{u"007460", u"054620", u"054621"}));
  const wxRect boxOnScreen = box->GetScreenRect();
  EXPECT_EQ(box->Popup().GetSize(), wxSize(230, 200));
  EXPECT_EQ(box->Popup().GetScreenPosition(), wxPoint(boxOnScreen.x, boxOnScreen.y + boxOnScreen.height + 3));
  EXPECT_TRUE(PumpUntil([&] { return PopupStateShown(); }));
  EXPECT_TRUE(box->Edit().HasFocus()) << "the popup does not take the focus";
  EXPECT_EQ(box->Popup().List().GetRowHeight(), 20);

  user.Key(WXK_DOWN);
  user.Key(WXK_DOWN);
  EXPECT_EQ(box->GetValue(), u"APS") << "the highlighted row is previewed";
  PumpFor(100ms);
  const wxRect all = boxOnScreen.Union(box->Popup().GetScreenRect()).Inflate(12);
  const auto shot = SaveScreenshot("stock_search_box", all);
  EXPECT_TRUE(std::filesystem::exists(shot));
  // The highlighted row in the selection's blue, the others white.
  const wxImage screen = GrabScreen();
  CStkListCtrl& list = box->Popup().List();
  EXPECT_EQ(Describe(WindowPixel(screen, list, list.GetItemRect(1).GetPosition() + wxPoint(3, 5))),
            Describe(wxColour(51, 153, 255)));
  EXPECT_EQ(Describe(WindowPixel(screen, list, list.GetItemRect(0).GetPosition() + wxPoint(3, 5))),
            Describe(*wxWHITE));
}

// The owner shows a chosen code (as the top bar does after a tile click);
// Ctrl+A and six digits at 8 keys a second: every key stays, the typed code
// is chosen once, the releases of Ctrl and A choose nothing.
TEST_F(StkWndTest, KeysTypedOverASelectAllAllStay) {
  box->BindLists(true, false);
  box->ChangeValue(u"005930");
  FocusEdit();
  recorder.Clear();
  user.Key('a', wxMOD_CONTROL);
  PumpFor(125ms);
  EXPECT_EQ(recorder.Count(UM_SELECT_STOCK), 0u) << "Ctrl+A chose the code in the box again";
  for (char digit : std::string("000660")) {
    user.Key(digit);
    PumpFor(85ms);
  }
  ASSERT_TRUE(PumpUntil([&] { return recorder.Count(UM_SELECT_STOCK) == 1; }));
  PumpFor(400ms);  // past the choice's select-all
  EXPECT_EQ(box->GetValue(), u"000660");
  EXPECT_EQ(recorder.Count(UM_SELECT_STOCK), 1u);
  EXPECT_EQ(SelectedCode(), u"000660");
  long from = -1, to = -1;
  box->Edit().GetSelection(&from, &to);
  EXPECT_EQ(to - from, 6) << "the chosen code selected for the next one";

  // A key within the choice's 200 ms stays, and the select-all that would
  // have come is dropped.
  box->ChangeValue(u"");
  recorder.Clear();
  Type("005930");  // chooses on the sixth key; its select-all is 200 ms away
  user.Key('1');
  PumpFor(400ms);
  EXPECT_EQ(box->GetValue(), u"0059301");
  EXPECT_EQ(recorder.Count(UM_SELECT_STOCK), 1u);
  box->Edit().GetSelection(&from, &to);
  EXPECT_EQ(from, to) << "nothing selected under the caret";
}

// Text that comes without a key of its own (an input method's commit, a
// paste) is searched when it arrives.
TEST_F(StkWndTest, TextWithoutAKeyIsSearched) {
  box->BindLists(true, false);
  FocusEdit();
  box->Edit().WriteText(ToWx(u"삼성"));
  ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
  EXPECT_EQ(ListedCodes(), (std::vector<std::u16string>{u"006400", u"005930", u"005935"}));
  box->Edit().WriteText(ToWx(u"전자우"));
  ASSERT_TRUE(PumpUntil([&] { return ListedCodes() == std::vector<std::u16string>{u"005935"}; }));
  box->ChangeValue(u"");
  box->Edit().WriteText("005930");  // a pasted code
  ASSERT_TRUE(PumpUntil([&] { return recorder.Count(UM_SELECT_STOCK) == 1; }));
  EXPECT_EQ(SelectedCode(), u"005930");
}

TEST_F(StkWndTest, DownAndEnterChooseOnceAndTheEditGetsTheFocusBack) {
  box->BindLists(true, false);
  FocusEdit();
  Type("ap");
  ASSERT_TRUE(PopupShown());
  user.Key(WXK_DOWN);
  EXPECT_EQ(box->GetValue(), u"Aprogen");
  recorder.Clear();
  user.Key(WXK_RETURN);
  EXPECT_EQ(box->GetValue(), u"007460");
  EXPECT_TRUE(HidesAbout200msLater());
  PumpFor(300ms);
  EXPECT_EQ(recorder.Count(UM_SELECT_STOCK), 1u) << "press and release of Enter choose once";
  EXPECT_EQ(SelectedCode(), u"007460");
  EXPECT_TRUE(recorder.Has(UM_POPUP_STATE, 0, 0));
  EXPECT_TRUE(box->Edit().HasFocus());
  long from = -1, to = -1;
  box->Edit().GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 6);
}

TEST_F(StkWndTest, AClickInTheListChoosesAndEndEditHidesThePopup) {
  box->BindLists(true, false);
  FocusEdit();
  Type("ap");
  ASSERT_TRUE(PopupShown());
  CStkListCtrl& list = box->Popup().List();
  user.Click(list, list.GetItemRect(2).GetPosition() + wxPoint(30, 10));
  EXPECT_TRUE(PumpUntil([&] { return recorder.Count(UM_SELECT_STOCK) == 1; }));
  EXPECT_EQ(SelectedCode(), u"054621");
  EXPECT_EQ(box->GetValue(), u"054621");
  EXPECT_TRUE(HidesAbout200msLater());
  EXPECT_TRUE(PumpUntil([&] { return box->Edit().HasFocus(); }, 1000ms)) << "the edit gets the focus back";
  PumpFor(100ms);
  long from = -1, to = -1;
  box->Edit().GetSelection(&from, &to);
  EXPECT_EQ(to - from, 6);

  // The main window tells an open popup to close.
  box->ChangeValue(u"");
  Type("a");
  ASSERT_TRUE(PopupShown());
  recorder.Clear();
  loop.Post(box->Popup().Handle(), WindowMessage(UM_END_EDIT, 0, 0));
  EXPECT_TRUE(HidesAbout200msLater());
  EXPECT_TRUE(recorder.Has(UM_POPUP_STATE, 0, 0));
  EXPECT_EQ(recorder.Count(UM_SELECT_STOCK), 0u);
}

TEST_F(StkWndTest, DropDownListsRecentStocksNewestFirstAndASecondClickCloses) {
  master.AddRecent(u"000660", u"SK하이닉스");
  master.AddRecent(u"005930", u"삼성전자");
  master.AddRecent(u"069500", u"KODEX 200");
  box->BindLists(true, true);
  const wxPoint dropCentre(9, 9);
  user.Click(box->DropButton(), dropCentre);
  ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
  EXPECT_EQ(ListedCodes(), (std::vector<std::u16string>{u"069500", u"005930", u"000660"}));
  EXPECT_EQ(box->Popup().List().GetItemText(2, 0), u"SK하이닉스");
  user.Click(box->DropButton(), dropCentre);
  EXPECT_TRUE(HidesAbout200msLater());

  // A hidden popup that the main window may still hold as open: the next
  // drop-down stays open although a close was asked for before it.
  FocusEdit();
  Type("a");
  ASSERT_TRUE(PopupShown());
  Type("q");  // nothing starts with "AQ": hidden at once
  ASSERT_FALSE(PopupShown());
  loop.Post(box->Popup().Handle(), WindowMessage(UM_END_EDIT, 0, 0));  // the press on the button
  user.Click(box->DropButton(), dropCentre);
  ASSERT_TRUE(PopupShown());
  PumpFor(400ms);
  EXPECT_TRUE(PopupShown());
}

TEST_F(StkWndTest, NavigationKeysNeverMoveTheCaret) {
  box->BindLists(true, false);
  FocusEdit();
  Type("zq");  // no stock: no popup
  ASSERT_FALSE(PopupShown());
  // A click selects the whole text instead of placing the caret.
  user.Click(box->Edit(), wxPoint(3, box->Edit().GetClientSize().y / 2));
  long from = -1, to = -1;
  ASSERT_TRUE(PumpUntil([&] {
    box->Edit().GetSelection(&from, &to);
    return from == 0 && to == 2;
  }, 1000ms)) << from << ".." << to;
  box->Edit().SetInsertionPoint(1);
  for (int key : {WXK_HOME, WXK_END, WXK_UP, WXK_DOWN, WXK_PAGEUP, WXK_PAGEDOWN}) {
    user.Key(key);
    EXPECT_EQ(box->Edit().GetInsertionPoint(), 1) << key;
  }
  EXPECT_EQ(box->GetValue(), u"ZQ");
}

TEST_F(StkWndTest, UnboundBoxOnlyClearsAndHides) {
  FocusEdit();
  Type("ap");
  EXPECT_EQ(box->GetValue(), u"AP");
  EXPECT_FALSE(PopupShown());
  Type("\b\b");
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(recorder.Count(), 0u);
}

TEST_F(StkWndTest, ResizingABoxWithAHiddenPopupShowsNothing) {
  box->BindLists(true, false);
  box->SetSize(wxRect(20, 60, 180, 22));
  PumpFor(200ms);
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(recorder.Count(UM_POPUP_STATE), 0u);
  EXPECT_EQ(box->SearchButton().GetPosition(), wxPoint(180 - 18 - 1, 1));

  // A shown popup follows the box.
  FocusEdit();
  Type("ap");
  ASSERT_TRUE(PopupShown());
  box->SetSize(wxRect(30, 80, 200, 22));
  PumpFor(100ms);
  const wxRect boxOnScreen = box->GetScreenRect();
  EXPECT_EQ(box->Popup().GetScreenPosition(), wxPoint(boxOnScreen.x, boxOnScreen.y + boxOnScreen.height + 3));
}

TEST_F(StkWndTest, FocusLeavingTheBoxClosesThePopupAndTabMovesOn) {
  box->BindLists(true, false);
  FocusEdit();
  Type("ap");
  ASSERT_TRUE(PopupShown());
  recorder.Clear();
  user.Key(WXK_TAB);
  EXPECT_TRUE(PumpUntil([&] { return other->HasFocus(); }, 1000ms));
  EXPECT_TRUE(HidesAbout200msLater());
  EXPECT_TRUE(recorder.Has(UM_POPUP_STATE, 0, 0));
  user.Key(WXK_TAB, wxMOD_SHIFT);
  EXPECT_TRUE(PumpUntil([&] { return box->Edit().HasFocus(); }, 1000ms));
}

TEST_F(StkWndTest, SearchButtonPostsStkSearch) {
  user.Click(box->SearchButton(), wxPoint(9, 9));
  EXPECT_TRUE(PumpUntil([&] { return recorder.Count(UM_STK_SEARCH) == 1; }));
  EXPECT_TRUE(recorder.Has(UM_STK_SEARCH, 0, 0));
  // UM_END_EDIT from the box's own button leaves the popup alone.
  recorder.Clear();
  loop.Post(box->Handle(), WindowMessage(UM_END_EDIT, reinterpret_cast<std::uintptr_t>(
                                                          static_cast<wxWindow*>(&box->SearchButton())), 0));
  PumpFor(100ms);
  EXPECT_EQ(recorder.Count(UM_POPUP_STATE), 0u);
  loop.Post(box->Handle(), WindowMessage(UM_END_EDIT, 0, 0));
  EXPECT_TRUE(PumpUntil([&] { return recorder.Has(UM_POPUP_STATE, 0, 0); }));
}

}  // namespace
}  // namespace yul::test
