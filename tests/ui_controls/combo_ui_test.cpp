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
    EXPECT_EQ(list.height, 100);
    EXPECT_EQ(list.y, box->GetScreenRect().GetBottom() + 1);
    user.Key(WXK_ESCAPE);
    EXPECT_FALSE(box->GetDroppedState());
  }
  EXPECT_TRUE(gallery->comboChanges.empty());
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
