/*
 * Tests CMemoryDC, an off-screen context over a rectangle of a target whose result reaches the
 * target when the object ends with its scope. The fixture's target is a 100 by 60 bitmap cleared
 * to blue, and Pixel reads it back, so each test can tell painted, uncovered and untouched pixels
 * apart.
 */
#include "platform/ui/memory_dc.h"

#include <gtest/gtest.h>

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/pen.h>

namespace yul {
namespace {

// A target standing in for a window: a 100 x 60 bitmap already showing blue,
// as a screen shows what was there before the paint.
class MemoryDcTest : public ::testing::Test {
 protected:
  MemoryDcTest() : bitmap(100, 60, 24) {
    target.SelectObject(bitmap);
    target.SetBackground(*wxBLUE_BRUSH);
    target.Clear();
  }
  // Deselects the bitmap so the drawing is in it before converting, then selects it again for
  // later drawing.
  wxColour Pixel(int x, int y) {
    target.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    target.SelectObject(bitmap);
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
  }
  static void Fill(wxDC& dc, const wxRect& r, const wxColour& c) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(c));
    dc.DrawRectangle(r);
  }
  wxBitmap bitmap;
  wxMemoryDC target;
};

TEST_F(MemoryDcTest, ARectangleAwayFromTheOriginPaintsInPlace) {
  {
    // The inner scope ends the CMemoryDC; only after that are the target's pixels checked.
    CMemoryDC dc(target, wxRect(20, 10, 30, 20));
    Fill(dc, wxRect(20, 10, 10, 10), *wxRED);  // the painter's own coordinates
    EXPECT_EQ(dc.GetRect(), wxRect(20, 10, 30, 20));
  }
  EXPECT_EQ(Pixel(20, 10), *wxRED);
  EXPECT_EQ(Pixel(29, 19), *wxRED);
  // Inside the rectangle but unpainted, so it shows the off-screen background instead of the old
  // blue.
  EXPECT_EQ(Pixel(30, 19), *wxWHITE);  // covered rectangle, not painted
  EXPECT_EQ(Pixel(19, 10), *wxBLUE);   // outside: untouched
  EXPECT_EQ(Pixel(50, 30), *wxBLUE);
}

TEST_F(MemoryDcTest, UncoveredPixelsShowTheTargetsBackgroundNotTheOldScreen) {
  // The target's text background decides what uncovered pixels show.
  target.SetTextBackground(*wxGREEN);
  {
    CMemoryDC dc(target, wxRect(0, 0, 40, 40));
    Fill(dc, wxRect(0, 0, 10, 10), *wxRED);
  }
  EXPECT_EQ(Pixel(5, 5), *wxRED);
  EXPECT_EQ(Pixel(20, 20), *wxGREEN);
  EXPECT_EQ(Pixel(60, 50), *wxBLUE);
}

TEST_F(MemoryDcTest, CopyBackgroundKeepsWhatWasThere) {
  Fill(target, wxRect(30, 30, 5, 5), *wxRED);
  {
    // The third argument copies what the target already shows into the off-screen context first.
    CMemoryDC dc(target, wxRect(20, 20, 40, 30), true);
    Fill(dc, wxRect(50, 40, 5, 5), *wxGREEN);
  }
  EXPECT_EQ(Pixel(32, 32), *wxRED);
  EXPECT_EQ(Pixel(25, 25), *wxBLUE);
  EXPECT_EQ(Pixel(52, 42), *wxGREEN);
}

TEST_F(MemoryDcTest, WithoutARectangleTheClipBoxIsCovered) {
  target.SetClippingRegion(wxRect(60, 10, 20, 20));
  {
    // With no rectangle the context covers the target's clip box.
    CMemoryDC dc(target);
    EXPECT_EQ(dc.GetRect(), wxRect(60, 10, 20, 20));
  }
  target.DestroyClippingRegion();
  EXPECT_EQ(Pixel(70, 20), *wxWHITE);
  EXPECT_EQ(Pixel(50, 20), *wxBLUE);
}

TEST_F(MemoryDcTest, TheTargetsMappingIsKept) {
  // A device origin of (10, 5) moves the painted (0, 0) to pixel (10, 5).
  target.SetDeviceOrigin(10, 5);  // as a scrolled window prepares its context
  {
    CMemoryDC dc(target, wxRect(0, 0, 20, 20));
    Fill(dc, wxRect(0, 0, 4, 4), *wxRED);
  }
  target.SetDeviceOrigin(0, 0);
  EXPECT_EQ(Pixel(10, 5), *wxRED);
  EXPECT_EQ(Pixel(9, 5), *wxBLUE);
  EXPECT_EQ(Pixel(29, 24), *wxWHITE);
}

TEST_F(MemoryDcTest, AnEmptyRectangleChangesNothing) {
  { CMemoryDC dc(target, wxRect(10, 10, 0, 5)); }
  // A zero-width rectangle leaves the target as it was.
  EXPECT_EQ(Pixel(10, 10), *wxBLUE);
}

}  // namespace
}  // namespace yul
