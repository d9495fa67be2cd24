#include "platform/ui/wx_text.h"
#include "ui_controls/gallery_fixture.h"

namespace yul::test {
namespace {

using ComboTest = GalleryFixture;

TEST_F(ComboTest, ALowRectangleOpensAList100PixelsHigh) {
  for (CKJComboBase* box : {static_cast<CKJComboBase*>(&gallery->minuteBox), static_cast<CKJComboBase*>(&gallery->dateCombo)}) {
    EXPECT_EQ(box->GetDroppedHeight(), 100);
    EXPECT_EQ(box->GetSize().y, CKJComboBase::kBoxHeight);
    user.Click(*box, wxPoint(10, 10));
    ASSERT_TRUE(box->GetDroppedState());
    const wxRect list = box->GetDroppedControlRect();
    // As many whole rows as fit in 100 pixels, inside the 1-pixel frame.
    const int rowHeight = box->GetItemHeight();
    EXPECT_EQ((list.height - 2) % rowHeight, 0) << list.height;
    EXPECT_LE(list.height, 100);
    EXPECT_GT(list.height, 100 - rowHeight);
    EXPECT_EQ(list.y, box->GetScreenRect().GetBottom() + 1);
    user.Key(WXK_ESCAPE);
    EXPECT_FALSE(box->GetDroppedState());
  }
  EXPECT_TRUE(gallery->comboChanges.empty());
}

// The minute list holds more items than its rows: it shows a scroll bar,
// whose down arrow brings its last row into view, where a click takes it.
TEST_F(ComboTest, TheOpenedMinuteListScrollsToItsLastRow) {
  CKJComboBox& box = gallery->minuteBox;
  ASSERT_EQ(box.GetCount(), 8);
  user.Click(box, wxPoint(10, 10));
  ASSERT_TRUE(box.GetDroppedState());
  const wxRect list = box.GetDroppedControlRect();
  const wxRect bar = box.GetDroppedScrollBarRect();
  const int rowHeight = box.GetItemHeight();
  const int rows = (list.height - 2) / rowHeight;
  ASSERT_LT(rows, 8);
  ASSERT_FALSE(bar.IsEmpty()) << "no scroll bar";
  EXPECT_EQ(bar.GetRight(), list.GetRight() - 1);
  EXPECT_EQ(bar.height, list.height - 2);
  SaveScreenshot(*gallery, "combo_minute_list.png");
  const wxImage screen = GrabScreen();
  // The track, the thumb at the top, the dark arrow heads.
  EXPECT_EQ(Describe(PixelAt(screen, wxPoint(bar.x + 1, bar.GetBottom() - 20))), Describe(wxColour(240, 240, 240)));
  EXPECT_EQ(Describe(PixelAt(screen, wxPoint(bar.x + bar.width / 2, bar.y + 20))), Describe(wxColour(192, 192, 192)));
  int dark = 0;
  for (int y = bar.y; y < bar.y + 15; ++y) dark += PixelAt(screen, wxPoint(bar.x + bar.width / 2, y)).Red() < 128;
  EXPECT_GT(dark, 0) << "the up arrow";
  // No row is cut: the lowest row ends at the frame.
  EXPECT_EQ(rows * rowHeight + 2, list.height);

  const wxPoint down(bar.x + bar.width / 2, bar.GetBottom() - 3);
  for (int i = 0; i < 8 && box.GetTopIndex() < 8 - rows; ++i) {
    user.Click(*gallery, gallery->ScreenToClient(down));
    ASSERT_TRUE(box.GetDroppedState()) << "a click on the scroll bar keeps the list open";
  }
  EXPECT_EQ(box.GetTopIndex(), 8 - rows);
  EXPECT_TRUE(gallery->comboChanges.empty()) << "scrolling chooses nothing";
  // The last row, clicked beside the bar.
  user.Click(*gallery, gallery->ScreenToClient(wxPoint(list.x + 10, list.y + 1 + (rows - 1) * rowHeight + rowHeight / 2)));
  EXPECT_FALSE(box.GetDroppedState());
  EXPECT_EQ(box.GetCurSel(), 7);
  EXPECT_EQ(box.GetLBText(7), Utf8ToWx("240분"));

  // Opened again at the selected last item; the thumb is dragged back to
  // the top, and the first row shows again.
  user.Click(box, wxPoint(10, 10));
  ASSERT_TRUE(box.GetDroppedState());
  EXPECT_EQ(box.GetTopIndex(), 8 - rows) << "the list opens at the selection";
  const wxRect bar2 = box.GetDroppedScrollBarRect();
  const wxPoint thumb(bar2.x + bar2.width / 2, bar2.GetBottom() - 15 - 4);
  user.Press(*gallery, gallery->ScreenToClient(thumb));
  user.DragTo(thumb, wxPoint(thumb.x, bar2.y - 30));
  user.Release();
  EXPECT_EQ(box.GetTopIndex(), 0);
  EXPECT_TRUE(box.GetDroppedState());
  user.Key(WXK_ESCAPE);
}

// A list whose items all fit shows no scroll bar.
TEST_F(ComboTest, AShortListHasNoScrollBar) {
  CKJComboBox& box = gallery->minuteBox;
  while (box.GetCount() > 3) box.DeleteString(box.GetCount() - 1);
  user.Click(box, wxPoint(10, 10));
  ASSERT_TRUE(box.GetDroppedState());
  EXPECT_TRUE(box.GetDroppedScrollBarRect().IsEmpty());
  EXPECT_EQ(box.GetDroppedControlRect().height, 3 * box.GetItemHeight() + 2);
  user.Key(WXK_ESCAPE);
}

TEST_F(ComboTest, KeysChangeTheSelectionAndTellTheParent) {
  CKJComboBox& box = gallery->minuteBox;
  box.SetFocus();
  user.Settle();
  user.Key(WXK_DOWN);
  EXPECT_EQ(box.GetCurSel(), 1);
  user.Key(WXK_END);
  EXPECT_EQ(box.GetCurSel(), 7);
  user.Key(WXK_DOWN);  // already the last
  user.Key(WXK_HOME);
  EXPECT_EQ(box.GetCurSel(), 0);
  EXPECT_EQ(gallery->comboChanges, (std::vector<int>{1, 7, 0}));

  user.Key(WXK_F4);
  ASSERT_TRUE(box.GetDroppedState());
  user.Key(WXK_DOWN);
  user.Key(WXK_DOWN);
  EXPECT_EQ(box.GetCurSel(), 0);  // the highlight moves, the selection waits
  user.Key(WXK_RETURN);
  EXPECT_FALSE(box.GetDroppedState());
  EXPECT_EQ(box.GetCurSel(), 2);
  EXPECT_EQ(gallery->comboChanges.back(), 2);
}

TEST_F(ComboTest, AClickOnAnItemSelectsItAndAClickElsewhereCloses) {
  CKJCombo& box = gallery->dateCombo;
  user.Click(box, wxPoint(10, 10));
  ASSERT_TRUE(box.GetDroppedState());
  const wxRect list = box.GetDroppedControlRect();
  const int itemHeight = box.GetItemHeight();
  // The list opens at the selected (last) item; the first shown row is the
  // item that many rows above it.
  const int shown = (list.height - 2) / itemHeight;
  const int firstShown = box.GetCount() - shown;
  user.Click(*gallery, gallery->ScreenToClient(wxPoint(list.x + 20, list.y + 1 + itemHeight / 2)));
  EXPECT_FALSE(box.GetDroppedState());
  EXPECT_EQ(box.GetCurSel(), firstShown);
  ASSERT_EQ(gallery->comboChanges.size(), 1u);

  user.Click(box, wxPoint(10, 10));
  ASSERT_TRUE(box.GetDroppedState());
  user.Click(*gallery, wxPoint(600, 700));
  EXPECT_FALSE(box.GetDroppedState());
  EXPECT_EQ(gallery->comboChanges.size(), 1u);
}

TEST_F(ComboTest, TypingSelectsByFirstCharacter) {
  CKJComboBox& box = gallery->minuteBox;
  box.SetFocus();
  user.Settle();
  user.Key('3');
  EXPECT_EQ(box.GetCurSel(), 1);  // "3분"
  user.Key('1');
  EXPECT_EQ(box.GetCurSel(), 3);  // "10분", the next one starting with 1
}

TEST_F(ComboTest, ABoxWithoutSelectionShowsOnlyItsFrameAndArrow) {
  CKJComboBox& box = gallery->emptyBox;
  ASSERT_EQ(box.GetCurSel(), -1);
  const int w = box.GetSize().x;
  const wxImage screen = GrabScreen();
  EXPECT_EQ(Describe(WindowPixel(screen, box, wxPoint(0, 10))), Describe(wxColour(131, 131, 131)));
  EXPECT_EQ(Describe(WindowPixel(screen, box, wxPoint(w - 1, 10))), Describe(wxColour(131, 131, 131)));
  for (int x = 2; x < w - 21; ++x)
    for (int y = 0; y < 20; ++y) ASSERT_EQ(Describe(WindowPixel(screen, box, wxPoint(x, y))), Describe(*wxWHITE));
  // The arrow bitmap at (right - 20, top + 2) of the client area, which
  // starts a pixel above the window.
  EXPECT_EQ(Describe(WindowPixel(screen, box, wxPoint(w - 20 + 1, 1 + 1))), Describe(wxColour(176, 176, 176)));
  EXPECT_EQ(Describe(WindowPixel(screen, box, wxPoint(w - 20 + 8, 1 + 8))), Describe(wxColour(70, 70, 70)));

  // The selected box draws its Korean text in black.
  CKJComboBox& minutes = gallery->minuteBox;
  int dark = 0;
  for (int x = 4; x < 30; ++x)
    for (int y = 2; y < 18; ++y) dark += WindowPixel(screen, minutes, wxPoint(x, y)).Red() < 100;
  EXPECT_GT(dark, 10);
}

}  // namespace
}  // namespace yul::test
