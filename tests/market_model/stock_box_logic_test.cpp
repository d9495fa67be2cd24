#include "market/model/stock_box_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market_model/stock_master_fixture.h"
#include "session/window_messages.h"

namespace yul {
namespace {

using namespace std::chrono_literals;
using test::StockMaster;

// The box's windows as the logic sees them: an edit, a popup with a
// single-selection list that reports a changed selection back, timers and the
// notify target.
class FakeBox : public IStockBoxSink {
 public:
  std::u16string EditText() const override { return edit; }
  void SetEditText(std::u16string_view text) override { edit.assign(text); }
  void FillRows(const std::vector<StockRow>& r) override {
    rows.clear();
    for (const StockRow& row : r) rows.push_back(row.code);
  }
  void ClearRows() override {
    rows.clear();
    selected = -1;
    ++clears;  // once per search
  }
  void HidePopup() override { shown = false; }
  bool IsPopupShown() const override { return shown; }
  void ShowPopup() override {
    shown = true;
    ++shows;
  }
  void ClosePopupSoon() override { ++closes; }
  void HighlightRow(int row) override {
    if (row == selected) return;  // the list reports changes only
    selected = row;
    if (logic != nullptr) logic->OnRowSelected(row);
  }
  void ArmRefocus(std::chrono::milliseconds delay) override { refocus.push_back(delay); }
  void CancelRefocus() override { ++cancels; }
  void Notify(WindowMessage message) override { posted.push_back(std::move(message)); }

  int Selects() const {
    int n = 0;
    for (const auto& m : posted) n += m.code == UM_SELECT_STOCK;
    return n;
  }
  std::u16string LastSelectedCode() const {
    for (auto it = posted.rbegin(); it != posted.rend(); ++it) {
      if (it->code == UM_SELECT_STOCK && it->Peek<Packet>() != nullptr) return it->Peek<Packet>()->GetValue(tag::SHCODE);
    }
    return {};
  }

  StockBoxLogic* logic = nullptr;
  std::u16string edit;
  std::vector<std::u16string> rows;
  bool shown = false;
  int shows = 0;
  int closes = 0;
  int clears = 0;
  int cancels = 0;
  int selected = -1;
  std::vector<std::chrono::milliseconds> refocus;
  std::vector<WindowMessage> posted;
};

class StockBoxLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    master.AddSample();
    box.logic = &logic;
    logic.Search().BindStockList(true);
  }
  // Types `text` over the edit's text and releases the last key.
  void Type(std::u16string_view text) {
    box.edit.assign(text);
    logic.OnKeyUp(StockKey::kOther);
  }
  void Press(StockKey key) {
    logic.OnKeyDown(key);
    logic.OnKeyUp(key);
  }
  // A key that changes the text, as the toolkit delivers it: the press, the
  // text event, the release.
  void TypeKey(std::u16string_view textAfter) {
    logic.OnKeyDown(StockKey::kOther);
    box.edit.assign(textAfter);
    logic.OnTextChanged();
    logic.OnKeyUp(StockKey::kOther);
  }

  StockMaster master;
  FakeBox box;
  StockBoxLogic logic{*master.dm, box};
};

TEST_F(StockBoxLogicTest, NavigationKeysMoveTheHighlightAndPreview) {
  Type(u"삼");
  Type(u"");  // cleared with Backspace: every stock, 14 rows
  ASSERT_TRUE(box.shown);
  ASSERT_EQ(box.rows.size(), 14u);
  const int shows = box.shows;
  EXPECT_EQ(logic.Popup().Current(), -1);

  // Up and Page Down with no row highlighted do nothing.
  Press(StockKey::kUp);
  Press(StockKey::kPageDown);
  EXPECT_EQ(logic.Popup().Current(), -1);
  EXPECT_EQ(box.selected, -1);
  EXPECT_EQ(box.edit, u"");

  // Row 0 has no name: highlighted, but nothing to preview.
  Press(StockKey::kDown);
  EXPECT_EQ(logic.Popup().Current(), 0);
  EXPECT_EQ(box.edit, u"");
  EXPECT_TRUE(box.refocus.empty());
  Press(StockKey::kUp);
  EXPECT_EQ(logic.Popup().Current(), 0) << "Up from row 0 stays";
  Press(StockKey::kPageUp);
  Press(StockKey::kPageUp);
  EXPECT_EQ(logic.Popup().Current(), 2);
  EXPECT_EQ(box.edit, u"AJ네트웍스");
  EXPECT_EQ(box.refocus.back(), 500ms);
  Press(StockKey::kPageUp);
  EXPECT_EQ(logic.Popup().Current(), 3) << "Page Up from row 2 goes to row 3";
  EXPECT_EQ(box.edit, u"Aprogen");
  Press(StockKey::kEnd);
  EXPECT_EQ(logic.Popup().Current(), 13);
  EXPECT_EQ(box.edit, u"APS홀딩스");
  Press(StockKey::kDown);
  EXPECT_EQ(logic.Popup().Current(), 13) << "Down on the last row stays";
  Press(StockKey::kPageDown);
  EXPECT_EQ(logic.Popup().Current(), 12);
  Press(StockKey::kHome);
  EXPECT_EQ(logic.Popup().Current(), 0);
  // No key searched again: the rows are those of the last fill.
  EXPECT_EQ(box.shows, shows);
  EXPECT_EQ(box.Selects(), 0);
}

TEST_F(StockBoxLogicTest, NavigationKeysAreSwallowedEvenWithoutAPopup) {
  for (StockKey key : {StockKey::kUp, StockKey::kDown, StockKey::kPageUp, StockKey::kPageDown, StockKey::kHome,
                       StockKey::kEnd}) {
    EXPECT_TRUE(logic.OnKeyDown(key));
    EXPECT_TRUE(logic.OnKeyUp(key));
  }
  EXPECT_EQ(box.selected, -1);
  EXPECT_FALSE(logic.OnKeyDown(StockKey::kOther));
  EXPECT_FALSE(logic.OnKeyDown(StockKey::kEnter));
}

TEST_F(StockBoxLogicTest, EnterWithNoRowChoosesRowZeroOnce) {
  Type(u"삼성");
  ASSERT_EQ(box.rows, (std::vector<std::u16string>{u"006400", u"005930", u"005935"}));
  Press(StockKey::kEnter);  // press and release
  EXPECT_EQ(box.Selects(), 1) << "the release of Enter chooses nothing more";
  EXPECT_EQ(box.LastSelectedCode(), u"006400");
  EXPECT_EQ(box.edit, u"006400");
  EXPECT_EQ(box.closes, 1);
  EXPECT_EQ(box.refocus.back(), 200ms);
  // The message owns its copy and names it in wParam.
  const WindowMessage& m = box.posted.back();
  ASSERT_NE(m.Peek<Packet>(), nullptr);
  EXPECT_EQ(m.wParam, reinterpret_cast<std::uintptr_t>(m.Peek<Packet>()));
  EXPECT_EQ(m.lParam, 0);
}

TEST_F(StockBoxLogicTest, EnterChoosesTheHighlightedRow) {
  Type(u"삼성");
  Press(StockKey::kDown);
  Press(StockKey::kDown);
  Press(StockKey::kEnter);
  EXPECT_EQ(box.Selects(), 1);
  EXPECT_EQ(box.LastSelectedCode(), u"005930");
}

TEST_F(StockBoxLogicTest, EnterWithTheListHiddenSearchesAndShowsItAgain) {
  Type(u"가나다");
  EXPECT_FALSE(box.shown);
  Press(StockKey::kEnter);
  EXPECT_FALSE(box.shown) << "nothing matches";
  EXPECT_EQ(box.clears, 2) << "the release of Enter searched";
  Type(u"삼성");
  ASSERT_EQ(box.shows, 1);
  box.shown = false;  // hidden by its timer
  Press(StockKey::kEnter);
  EXPECT_TRUE(box.shown);
  EXPECT_EQ(box.shows, 2);
  EXPECT_EQ(box.rows, (std::vector<std::u16string>{u"006400", u"005930", u"005935"}));
  EXPECT_EQ(box.Selects(), 0);
  EXPECT_EQ(box.closes, 0);
  // A whole code in the edit: Enter chooses it, once.
  box.shown = false;
  box.edit = u"005930";
  Press(StockKey::kEnter);
  EXPECT_EQ(box.Selects(), 1);
  EXPECT_EQ(box.LastSelectedCode(), u"005930");
  EXPECT_FALSE(box.shown);
}

// Ctrl+A over a chosen code, then the six digits of a code: no release
// searches the untouched text again, every change is searched once, and each
// typed key drops the select-all still pending from a choice.
TEST_F(StockBoxLogicTest, KeysThatChangeNoTextSearchNothingAndTypedKeysCancelTheSelectAll) {
  logic.OnTextSet(u"005930");  // the top bar shows the chosen stock's code
  box.edit = u"005930";
  logic.OnKeyDown(StockKey::kOther);  // Ctrl
  logic.OnKeyDown(StockKey::kOther);  // A
  logic.OnKeyUp(StockKey::kOther);
  logic.OnKeyUp(StockKey::kOther);
  EXPECT_EQ(box.clears, 0);
  EXPECT_EQ(box.Selects(), 0);
  EXPECT_TRUE(box.refocus.empty());

  const std::vector<std::u16string> typed = {u"0", u"00", u"005", u"0059", u"00593", u"005930"};
  for (const std::u16string& text : typed) TypeKey(text);
  EXPECT_EQ(box.clears, 6) << "one search per change";
  EXPECT_EQ(box.cancels, 6);
  EXPECT_EQ(box.Selects(), 1);
  EXPECT_EQ(box.LastSelectedCode(), u"005930");
  EXPECT_EQ(box.edit, u"005930");
  ASSERT_EQ(box.refocus.size(), 1u);
  EXPECT_EQ(box.refocus.back(), 200ms);
  // The next key after the choice cancels its select-all, and the shift
  // released after it changes nothing.
  TypeKey(u"005930A");
  EXPECT_EQ(box.cancels, 7);
  logic.OnKeyUp(StockKey::kOther);
  EXPECT_EQ(box.clears, 7);
  EXPECT_EQ(box.Selects(), 1);
}

// An input method's committed text and a paste arrive as text changes with
// no key release of their own.
TEST_F(StockBoxLogicTest, TextWithoutAKeyIsSearchedOnce) {
  box.edit = u"삼성";
  logic.OnTextChanged();
  EXPECT_TRUE(box.shown);
  EXPECT_EQ(box.rows, (std::vector<std::u16string>{u"006400", u"005930", u"005935"}));
  logic.OnTextChanged();  // the same text again
  logic.OnKeyUp(StockKey::kOther);
  EXPECT_EQ(box.clears, 1);
  EXPECT_EQ(box.shows, 1);
  // A pasted code chooses at once.
  box.edit = u"005935";
  logic.OnTextChanged();
  EXPECT_EQ(box.Selects(), 1);
  EXPECT_EQ(box.LastSelectedCode(), u"005935");
  // A preview's text is set by the box itself: it is not searched.
  Type(u"삼성");
  Press(StockKey::kDown);
  ASSERT_EQ(box.edit, u"삼성SDI");
  const int clears = box.clears;
  logic.OnKeyUp(StockKey::kOther);
  logic.OnTextChanged();
  EXPECT_EQ(box.clears, clears);
}

TEST_F(StockBoxLogicTest, ATypedCodeChoosesWithoutAPopup) {
  Type(u"00593");
  EXPECT_FALSE(box.shown);
  EXPECT_EQ(box.Selects(), 0);
  box.edit = u"005930";
  EXPECT_TRUE(logic.OnKeyUp(StockKey::kOther)) << "the release that chose is swallowed";
  EXPECT_EQ(box.Selects(), 1);
  EXPECT_EQ(box.LastSelectedCode(), u"005930");
  EXPECT_FALSE(box.shown);
  EXPECT_EQ(box.shows, 0);
  EXPECT_EQ(box.closes, 1);
  EXPECT_EQ(logic.Popup().Count(), 0);
}

TEST_F(StockBoxLogicTest, AStockWithoutANameOnlyClosesThePopup) {
  Type(u"900000");
  EXPECT_EQ(box.Selects(), 0);
  EXPECT_EQ(box.closes, 1);
  EXPECT_EQ(box.edit, u"900000");
  EXPECT_TRUE(box.refocus.empty());
  // The same entry chosen from the list.
  Type(u"");
  logic.OnListClick(0, false);
  EXPECT_EQ(box.Selects(), 0);
  EXPECT_EQ(box.closes, 2);
}

TEST_F(StockBoxLogicTest, AClickChoosesItsRowAndItsDoubleClickNothingMore) {
  Type(u"AP");
  logic.OnListClick(-1, false);  // off the rows
  EXPECT_EQ(box.Selects(), 0);
  logic.OnListClick(1, false);
  logic.OnListClick(1, true);
  EXPECT_EQ(box.Selects(), 1);
  EXPECT_EQ(box.LastSelectedCode(), u"054620");
  EXPECT_EQ(logic.Popup().Current(), 1);
  // A later click chooses again.
  logic.OnListClick(2, false);
  EXPECT_EQ(box.Selects(), 2);
  EXPECT_EQ(box.LastSelectedCode(), u"054621");
}

TEST_F(StockBoxLogicTest, UnboundListOnlyClearsAndHides) {
  StockBoxLogic unbound(*master.dm, box);
  box.shown = true;
  box.edit = u"005930";
  EXPECT_FALSE(unbound.OnKeyUp(StockKey::kOther));
  EXPECT_FALSE(box.shown);
  EXPECT_TRUE(box.rows.empty());
  EXPECT_EQ(box.shows, 0);
  EXPECT_TRUE(box.posted.empty());
}

TEST_F(StockBoxLogicTest, DropDownListsRecentStocksAndASecondPressCloses) {
  master.AddRecent(u"000660", u"SK하이닉스");
  master.AddRecent(u"005930", u"삼성전자");
  logic.OnDropButton();
  EXPECT_TRUE(box.shown);
  EXPECT_TRUE(box.rows.empty()) << "the recent list is not bound";
  logic.OnDropButton();
  EXPECT_EQ(box.closes, 1);
  box.HidePopup();

  logic.Search().BindRecentList(true);
  logic.OnDropButton();
  EXPECT_EQ(box.rows, (std::vector<std::u16string>{u"005930", u"000660"}));
  logic.OnListClick(1, false);
  EXPECT_EQ(box.LastSelectedCode(), u"000660");
}

TEST_F(StockBoxLogicTest, SearchButtonAndEndEdit) {
  logic.OnSearchButton();
  ASSERT_EQ(box.posted.size(), 1u);
  EXPECT_EQ(box.posted[0].code, UM_STK_SEARCH);
  EXPECT_EQ(box.posted[0].wParam, 0u);
  EXPECT_EQ(box.posted[0].lParam, 0);
  logic.OnEndEdit(true);
  EXPECT_EQ(box.closes, 0);
  logic.OnEndEdit(false);
  EXPECT_EQ(box.closes, 1);
}

}  // namespace
}  // namespace yul
