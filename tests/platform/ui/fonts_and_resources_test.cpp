/*
 * Tests that the program's font names map onto installed faces and draw in them, that embedded
 * images, cursors and strings load with the expected sizes and text, and that only plain http and
 * https addresses count as browsable. Fonts are compared by drawing the same text with two fonts
 * and comparing pixels, through Render and SamePixels.
 */
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "platform/ui/browser.h"
#include "platform/ui/fonts.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/wx_text.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"

namespace yul {
namespace {

// The font configuration must load first; each face name the program asks for then matches an
// installed family.
TEST(FontsTest, TheProgramsFaceNamesMapOntoInstalledFaces) {
  ASSERT_TRUE(LoadFontConfig());
  EXPECT_EQ(MatchedFamily("굴림"), "NanumGothic");
  EXPECT_EQ(MatchedFamily("Gulim"), "NanumGothic");
  EXPECT_EQ(MatchedFamily("Arial"), "Liberation Sans");
  EXPECT_EQ(MatchedFamily("Arial Black"), "Liberation Sans");
}

// Draws black text on a white 200 by 30 bitmap at 24 bits. The bitmap is deselected before it is
// converted, so the drawing is in the image.
wxImage Render(const wxFont& font, const wxString& text) {
  wxBitmap bitmap(200, 30, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetFont(font);
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText(text, 2, 2);
  dc.SelectObject(wxNullBitmap);
  return bitmap.ConvertToImage();
}

// Compares three bytes per pixel (red, green, blue) over the whole image, after checking that the
// sizes match.
bool SamePixels(const wxImage& a, const wxImage& b) {
  return a.GetSize() == b.GetSize() &&
         std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

TEST(FontsTest, SharedFontsDrawInTheMappedFaces) {
  const wxString korean = Utf8ToWx("뮤켄검색기 삼성전자");
  // FontNormal matches NanumGothic at 9 but not at 10, which shows the pixel comparison can tell
  // the two sizes apart.
  const wxImage normal = Render(FontNormal(), korean);
  EXPECT_TRUE(SamePixels(normal, Render(MakeFont("NanumGothic", 9), korean)));
  EXPECT_FALSE(SamePixels(normal, Render(MakeFont("NanumGothic", 10), korean)));
  EXPECT_TRUE(SamePixels(Render(FontLarge(), korean), Render(MakeFont("NanumGothic", 10), korean)));
  EXPECT_TRUE(SamePixels(Render(FontLabel(), "Volume 1,234"), Render(MakeFont("Liberation Sans", 8), "Volume 1,234")));
  // The replay bar's speed: Arial Black draws in the bold face.
  const wxImage speed = Render(MakeFont("Arial Black", 12), "x128");
  // Arial Black matches bold Liberation Sans and not the regular weight.
  EXPECT_TRUE(SamePixels(speed, Render(MakeFont("Liberation Sans", 12, true), "x128")));
  EXPECT_FALSE(SamePixels(speed, Render(MakeFont("Liberation Sans", 12), "x128")));
  // Something was drawn at all.
  EXPECT_FALSE(SamePixels(normal, Render(FontNormal(), "")));
}

// Each resource id must load with its exact width and height; an unknown id gives an invalid
// bitmap.
TEST(ResourcesTest, ImagesHaveTheirSizes) {
  struct Case {
    int id;
    int width, height;
  } cases[] = {{res::IDB_LOGO, 82, 15},
               {res::IDB_CAPTION_CLOSE, 17, 32},
               {res::IDB_CAPTION_MAXIMISE, 17, 32},
               {res::IDB_CAPTION_MINIMISE, 17, 32},
               {res::IDB_CAPTION_RESTORE, 17, 32},
               {res::IDB_COMBO_ARROW, 18, 18},
               {res::IDB_SEARCH_BUTTON, 18, 36},
               {res::IDB_TILE_NEAR, 28, 17},
               {res::IDB_TILE_ASK_HEAVY, 28, 17},
               {res::IDB_SCAN_BADGES, 420, 20},
               {res::IDB_TOP_BAR_BACKGROUND, 5, 37},
               {res::IDB_TILE_VIEW_ON, 27, 23},
               {res::IDB_TILE_VIEW_OFF, 27, 23},
               {res::IDB_GRID_VIEW_ON, 27, 23},
               {res::IDB_GRID_VIEW_OFF, 27, 23},
               {res::IDB_MODE_BOX, 66, 22},
               {res::IDB_MODE_BOX_ON, 66, 22},
               {res::IDB_MODE_CURRENT, 66, 22},
               {res::IDB_MODE_CURRENT_ON, 66, 22},
               {res::IDB_MODE_SKY, 66, 22},
               {res::IDB_MODE_SKY_ON, 66, 22},
               {res::IDB_MODE_SOC, 66, 22},
               {res::IDB_MODE_SOC_ON, 66, 22},
               {res::IDB_PLAY, 70, 21},
               {res::IDB_PLAY_BAR_FF, 38, 26},
               {res::IDB_PLAY_BAR_PLAY, 38, 26},
               {res::IDB_PLAY_BAR_PLAY_ON, 38, 26},
               {res::IDB_PLAY_BAR_RF, 38, 26},
               {res::IDC_SPLIT_NS, 32, 32}};
  for (const auto& c : cases) {
    const wxBitmap b = LoadResourceBitmap(c.id);
    ASSERT_TRUE(b.IsOk()) << c.id;
    EXPECT_EQ(b.GetSize(), wxSize(c.width, c.height)) << c.id;
  }
  EXPECT_FALSE(LoadResourceBitmap(9999).IsOk());
  EXPECT_TRUE(LoadResourceCursor(res::IDC_SPLIT_NS).IsOk());
  // The cursor's hotspot comes from the image table entry.
  EXPECT_EQ(res::FindImage(res::IDC_SPLIT_NS).hotspotX, 15);
}

TEST(ResourcesTest, StringTableEntries) {
  EXPECT_EQ(res::String(res::IDS_APP_TITLE), u"YUL");
  EXPECT_EQ(res::String(res::IDS_SOCKETS_INIT_FAILED), u"Windows 소켓을 초기화하지 못했습니다.");
  EXPECT_EQ(res::String(res::IDS_OLE_INIT_FAILED),
            u"OLE를 초기화할 수 없습니다.  OLE 라이브러리 버전이 올바른지 확인하십시오.");
  EXPECT_EQ(res::String(res::IDR_MAINFRAME), u"YUL\n\nYUL\n\n\nYUL.Document\nYUL.Document");
  // An id with no entry gives an empty string.
  EXPECT_TRUE(res::String(1).empty());
  // The wx form gives the same text as the table's entry.
  EXPECT_EQ(LoadResourceString(res::IDS_SOCKETS_INIT_FAILED), Utf8ToWx("Windows 소켓을 초기화하지 못했습니다."));
}

// Only http or https with a host is accepted, in either letter case; other schemes, option-like
// text, spaces, line breaks, quotes and empty text are refused.
TEST(BrowserTest, OnlyPlainWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"http://127.0.0.1:8080/member/lost.aspx", true},
      {"HTTPS://example.test/a?b=c&d=%20", true},
      {"http://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"http://a b", false},
      {"http://a\nb", false},
      {"http://a\"b", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsBrowsableUrl(c.url), c.ok) << c.url;
}

}  // namespace
}  // namespace yul
