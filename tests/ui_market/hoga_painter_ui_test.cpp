// The order-book painters drawn into bitmaps (GTK cannot read window pixels
// back through a context), one probe per rule, unscaled and through the
// memory context with the live and the replay mapping.
#include "market/hoga_painter.h"

#include <gtest/gtest.h>

#include <cstring>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "controls/cell_text.h"
#include "market/model/hoga_layout.h"
#include "platform/ui/fonts.h"
#include "session/packet.h"
#include "ui_support/screen.h"

namespace yul {
namespace {

using namespace hoga_layout;
using test::Describe;

HogaPaintState SmallState() {
  HogaPaintState s;
  s.m_code = u"005930";
  s.m_basePrice = 10000;
  s.m_maxQty = 100;
  s.m_today = u"20240105";
  s.m_time = HogaTime(u"093005");
  for (int i = 0; i < 20; ++i) {
    s.ask[i].price = 10050 + 50 * i;
    s.ask[i].askQty = 10 + i;
    s.bid[i].price = 10000 - 50 * i;
    s.bid[i].bidQty = 10 + i;
  }
  s.ask[0].price = 0;   // an empty best ask
  s.ask[10].price = 0;  // and an empty eleventh
  s.bid[3].bidQty = 50;  // half the scale: 118 pixels
  s.high = s.low = s.ask[2].price;  // both day prices: the high wins
  s.bid[1].price = 9900;
  s.low = s.ask[2].price;
  s.totalAsk = 123456;
  s.totalBid = 654321;
  return s;
}

Packet MasterOf(const char16_t* code) {
  return Packet(std::u16string(u"<PKT><GBN>3002</GBN><SHCODE>") + code +
                u"</SHCODE><KPRC>10000</KPRC><UPLMTPRICE>13000</UPLMTPRICE><DNLMTPRICE>7000</DNLMTPRICE>"
                u"<PER>8.78</PER><PBR>3.89</PBR><ROE>18.56</ROE></PKT>");
}

// The whole picture painted at a size with a mapping, read back.
wxImage Paint(const HogaPaintState& s, const HogaMapping& m, wxSize size) {
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxMemoryDC dc(bitmap);
    PaintHogaPicture(dc, m, s, wxRect(size));
  }
  return bitmap.ConvertToImage();
}

wxColour At(const wxImage& image, int x, int y) { return test::PixelAt(image, {x, y}); }

// Pixels in a rectangle whose colour is "close to" the given one.
int CountNear(const wxImage& image, const wxRect& r, const wxColour& c) {
  int n = 0;
  for (int y = r.y; y < r.GetBottom() + 1; ++y)
    for (int x = r.x; x < r.GetRight() + 1; ++x) {
      const wxColour p = At(image, x, y);
      n += std::abs(p.Red() - c.Red()) < 40 && std::abs(p.Green() - c.Green()) < 40 && std::abs(p.Blue() - c.Blue()) < 40;
    }
  return n;
}

TEST(HogaPainterTest, UnscaledPictureFollowsEachRule) {
  const HogaPaintState s = SmallState();
  const wxImage image = Paint(s, HogaMapping::Identity(), {580, 756});
  // Ask backgrounds: the best ten and the rest, also for empty levels.
  EXPECT_EQ(Describe(At(image, 100, AskRowTop(0) + 9)), Describe(wxColour(238, 249, 255)));
  EXPECT_EQ(Describe(At(image, 100, AskRowTop(10) + 9)), Describe(wxColour(243, 247, 250)));
  EXPECT_EQ(Describe(At(image, 250, AskRowTop(0) + 9)), Describe(wxColour(215, 235, 246)));
  EXPECT_EQ(Describe(At(image, 250, AskRowTop(10) + 9)), Describe(wxColour(224, 232, 235)));
  // A bid bar of half the scale ends at 342 + 118.
  const int y3 = BidRowTop(3) + 1;
  EXPECT_EQ(Describe(At(image, 459, y3)), Describe(wxColour(235, 213, 215)));
  EXPECT_EQ(Describe(At(image, 460, y3)), Describe(wxColour(255, 236, 230)));
  // The ask bar of level 1 (11 of 100) grows left from 239.
  const int y1 = AskRowTop(1) + 1;
  EXPECT_EQ(Describe(At(image, 238, y1)), Describe(wxColour(204, 216, 232)));
  EXPECT_EQ(Describe(At(image, 239 - 26, y1)), Describe(wxColour(204, 216, 232)));  // 11 x 238 / 100
  EXPECT_EQ(Describe(At(image, 239 - 27, y1)), Describe(wxColour(238, 249, 255)));
  // The day high's cell is red even though it is the low too; the low alone blue.
  EXPECT_EQ(Describe(At(image, 243, AskRowTop(2) + 2)), Describe(wxColour(231, 17, 14)));
  // Grey lines between the tenth and eleventh levels; black grid lines.
  EXPECT_EQ(Describe(At(image, 10, 180)), Describe(wxColour(127, 127, 127)));
  EXPECT_EQ(Describe(At(image, 10, 542)), Describe(wxColour(127, 127, 127)));
  EXPECT_NE(Describe(At(image, 10, 181)), Describe(wxColour(127, 127, 127)));
  EXPECT_EQ(Describe(At(image, 240, 100)), Describe(*wxBLACK));
  EXPECT_EQ(Describe(At(image, 300, 361)), Describe(*wxBLACK));
  // The footer's band and its totals in blue and red.
  EXPECT_EQ(Describe(At(image, 5, 726)), Describe(wxColour(218, 218, 218)));
  EXPECT_GT(CountNear(image, wxRect(120, 724, 117, 18), wxColour(30, 40, 235)), 10);
  EXPECT_GT(CountNear(image, wxRect(340, 724, 117, 18), wxColour(231, 17, 14)), 10);
  // No master: the panel shows its labels only.
  EXPECT_EQ(CountNear(image, wxRect(341, 13 * 18, 130, 18), wxColour(50, 50, 50)), 0);
  EXPECT_GT(CountNear(image, wxRect(481, 13 * 18, 99, 18), *wxBLACK), 10);
  EXPECT_EQ(Describe(At(image, 345, 10 * 18 + 1)), Describe(wxColour(248, 248, 248)));
}

// The picture's constants, each sampled where it shows: colours at known
// points, texts against a reference drawing of the intended text in its
// rectangle, alignment and colour (a wrong word, place or colour differs).
TEST(HogaPainterTest, BackgroundsCellsAndFooterTextsAreTheGivenOnes) {
  const HogaPaintState s = SmallState();
  const wxImage image = Paint(s, HogaMapping::Identity(), {580, 756});
  struct ColourCase {
    const char* what;
    wxPoint at;
    wxColour colour;
  } colours[] = {
      {"client background left of the bid rows", {100, 600}, wxColour(222, 222, 222)},
      {"client background above the footer", {10, 720}, wxColour(222, 222, 222)},
      {"bid level 3 background", {560, BidRowTop(2) + 9}, wxColour(255, 236, 230)},
      {"bid level 13 background", {560, BidRowTop(12) + 9}, wxColour(248, 240, 237)},
      {"bid level 20 background", {560, BidRowTop(19) + 9}, wxColour(248, 240, 237)},
      {"bid level 6 price cell", {243, BidRowTop(5) + 9}, wxColour(253, 216, 207)},
      {"bid level 16 price cell", {243, BidRowTop(15) + 9}, wxColour(239, 224, 221)},
      {"footer band", {580 - 2, 750}, wxColour(218, 218, 218)},
      {"information panel, odd row", {345, 11 * 18 + 1}, *wxWHITE},
  };
  for (const ColourCase& c : colours) {
    EXPECT_EQ(Describe(At(image, c.at.x, c.at.y)), Describe(c.colour)) << c.what;
  }

  struct TextCase {
    const char* what;
    std::u16string text;
    Rect cell;     // where the painter draws it
    Rect compare;  // the area compared (neighbours and grid lines left out)
    wxColour colour, background;
    TextAlign align;
  } texts[] = {
      {"시간외", u"시간외", {237, 740, 340, 758}, {237, 743, 340, 756}, wxColour(50, 50, 50), wxColour(218, 218, 218),
       TextAlign::kCenter},
      {"book time", u"09:30:05", {237, 724, 340, 742}, {237, 724, 340, 740}, wxColour(50, 50, 50),
       wxColour(218, 218, 218), TextAlign::kCenter},
      {"total ask", u"123,456", {0, 724, 237, 742}, {120, 724, 237, 740}, wxColour(30, 40, 235),
       wxColour(218, 218, 218), TextAlign::kRight},
      {"total bid", u"654,321", {340, 724, 457, 742}, {341, 724, 457, 740}, wxColour(231, 17, 14),
       wxColour(218, 218, 218), TextAlign::kRight},
      {"label 시가", u"시가", {481, 180, 580, 198}, {481, 181, 580, 198}, *wxBLACK, wxColour(248, 248, 248),
       TextAlign::kLeft},
      {"label 기준가", u"기준가", {481, 234, 580, 252}, {481, 234, 580, 252}, *wxBLACK, *wxWHITE, TextAlign::kLeft},
      {"label ROE", u"ROE", {481, 342, 580, 360}, {481, 342, 580, 360}, *wxBLACK, *wxWHITE, TextAlign::kLeft},
  };
  for (const TextCase& c : texts) {
    wxBitmap reference(580, 756, 24);
    {
      wxMemoryDC dc(reference);
      ApplyHogaMapping(dc, HogaMapping::Identity());
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(c.background));
      dc.DrawRectangle(0, 0, 580, 756);
      dc.SetFont(FontNormal());
      dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
      dc.SetTextForeground(c.colour);
      DrawCellText(dc, c.text, wxRect(c.cell.left, c.cell.top, c.cell.Width(), c.cell.Height()), c.align, 0);
    }
    const wxImage want = reference.ConvertToImage();
    int differing = 0, ink = 0;
    for (int y = c.compare.top; y < c.compare.bottom; ++y)
      for (int x = c.compare.left; x < c.compare.right; ++x) {
        differing += At(image, x, y) != At(want, x, y);
        ink += At(want, x, y) != c.background;
      }
    EXPECT_GT(ink, 10) << c.what << ": the reference shows its text";
    EXPECT_EQ(differing, 0) << c.what;
  }
}

TEST(HogaPainterTest, MasterCellsShowOnlyForAMatchingCode) {
  HogaPaintState s = SmallState();
  const Packet other = MasterOf(u"005935");
  s.SetMaster(&other);
  wxImage image = Paint(s, HogaMapping::Identity(), {580, 756});
  EXPECT_EQ(CountNear(image, wxRect(341, 14 * 18, 130, 18), wxColour(231, 17, 14)), 0);
  EXPECT_EQ(CountNear(image, wxRect(341, 10 * 18, 130, 54), wxColour(231, 17, 14)), 0);
  const Packet own = MasterOf(u"005930");
  s.SetMaster(&own);
  image = Paint(s, HogaMapping::Identity(), {580, 756});
  EXPECT_GT(CountNear(image, wxRect(341, 14 * 18, 130, 18), wxColour(231, 17, 14)), 10);  // upper limit
  EXPECT_GT(CountNear(image, wxRect(341, 15 * 18, 130, 18), wxColour(30, 40, 235)), 10);  // lower limit
  EXPECT_GT(CountNear(image, wxRect(341, 17 * 18, 130, 18), wxColour(50, 50, 50)), 10);   // PER
  EXPECT_EQ(Describe(At(image, 345, 14 * 18 + 1)), Describe(wxColour(248, 248, 248)));
}

TEST(HogaPainterTest, ThroughTheMemoryContextWithTheLiveMappingAt378) {
  const HogaPaintState s = SmallState();
  const HogaMapping m = HogaMapping::Live(378);
  const wxImage image = Paint(s, m, {580, 378});
  EXPECT_EQ(Describe(At(image, 100, m.ToDeviceY(AskRowTop(0) + 9))), Describe(wxColour(238, 249, 255)));
  EXPECT_EQ(Describe(At(image, 100, m.ToDeviceY(AskRowTop(10) + 9))), Describe(wxColour(243, 247, 250)));
  EXPECT_EQ(Describe(At(image, 10, m.ToDeviceY(180))), Describe(wxColour(127, 127, 127)));
  EXPECT_EQ(Describe(At(image, 10, m.ToDeviceY(542))), Describe(wxColour(127, 127, 127)));
  // Vertical lines stay one pixel wide where only y is scaled.
  EXPECT_EQ(Describe(At(image, 240, 50)), Describe(*wxBLACK));
  EXPECT_NE(Describe(At(image, 239, 50)), Describe(*wxBLACK));
  EXPECT_EQ(Describe(At(image, 459, m.ToDeviceY(BidRowTop(3) + 4))), Describe(wxColour(235, 213, 215)));
}

TEST(HogaPainterTest, ThroughTheMemoryContextWithTheReplayMappingAt290By378) {
  const HogaPaintState s = SmallState();
  const HogaMapping m = HogaMapping::Replay(290, 378);
  const wxImage image = Paint(s, m, {290, 378});
  EXPECT_EQ(Describe(At(image, 50, m.ToDeviceY(AskRowTop(0) + 9))), Describe(wxColour(238, 249, 255)));
  EXPECT_EQ(Describe(At(image, m.ToDeviceX(250), m.ToDeviceY(AskRowTop(10) + 9))), Describe(wxColour(224, 232, 235)));
  EXPECT_EQ(Describe(At(image, 5, m.ToDeviceY(180))), Describe(wxColour(127, 127, 127)));
  EXPECT_EQ(Describe(At(image, m.ToDeviceX(240), 50)), Describe(*wxBLACK));
  EXPECT_EQ(Describe(At(image, m.ToDeviceX(459) - 1, m.ToDeviceY(BidRowTop(3) + 4))),
            Describe(wxColour(235, 213, 215)));
}

// A partial repaint gives exactly the whole picture's pixels, at every
// mapping: the memory context's copy lands on whole pixels.
TEST(HogaPainterTest, OneRowThroughTheMemoryContextMatchesTheWholePicture) {
  HogaPaintState s = SmallState();
  const Packet own = MasterOf(u"005930");
  s.SetMaster(&own);
  struct Case {
    HogaMapping mapping;
    wxSize size;
  } cases[] = {{HogaMapping::Identity(), {580, 756}},
               {HogaMapping::Live(378), {580, 378}},
               {HogaMapping::Live(500), {580, 500}},
               {HogaMapping::Replay(290, 378), {290, 378}}};
  for (const Case& c : cases) {
    const wxImage whole = Paint(s, c.mapping, c.size);
    for (const Rect& canvas : {BidRowRect(7), AskRowRect(12), kFooterRect, kDayPricesRect}) {
      const Rect d = c.mapping.ToDeviceOutward(canvas);
      const wxRect device(d.left, d.top, d.Width(), d.Height());
      wxBitmap bitmap(whole);
      {
        wxMemoryDC dc(bitmap);
        dc.SetBrush(*wxGREEN_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(device);
        PaintHogaPicture(dc, c.mapping, s, device);
      }
      const wxImage part = bitmap.ConvertToImage();
      int differing = 0;
      const unsigned char* a = part.GetData();
      const unsigned char* b = whole.GetData();
      for (int i = 0; i < c.size.x * c.size.y; ++i) differing += std::memcmp(a + 3 * i, b + 3 * i, 3) != 0;
      EXPECT_EQ(differing, 0) << "scale " << c.mapping.ScaleX() << "x" << c.mapping.ScaleY() << " rows "
                              << canvas.top << ".." << canvas.bottom;
    }
  }
}

// Every pixel a row paints lies inside the device rectangle that refreshing
// the row invalidates.
TEST(HogaPainterTest, DeviceRectanglesCoverEveryPaintedPixel) {
  HogaPaintState s = SmallState();
  const Packet own = MasterOf(u"005930");
  s.SetMaster(&own);
  s.ask[5].change = -1200;
  s.bid[14].time = HogaTime(u"093005");
  for (const HogaMapping& m : {HogaMapping::Identity(), HogaMapping::Live(378), HogaMapping::Live(500),
                               HogaMapping::Live(123), HogaMapping::Replay(290, 378), HogaMapping::Replay(700, 600)}) {
    const HogaPoint size = m.ToDevice({580, 756});
    for (int kind = 0; kind < 7; ++kind) {
      wxBitmap bitmap(size.x, size.y, 24);
      {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxGREEN_BRUSH);
        dc.Clear();
        ApplyHogaMapping(dc, m);
        if (kind == 0) DrawAskRow(dc, s, 5);
        if (kind == 1) DrawBidRow(dc, s, 14);
        if (kind == 2) DrawFooter(dc, s);
        if (kind == 3) DrawAskRow(dc, s, 19);
        if (kind == 4) DrawDayPrices(dc, s);
        if (kind == 5) DrawMasterInfo(dc, s);
        if (kind == 6) DrawInfoLabels(dc);
      }
      const Rect canvases[] = {AskRowRect(5), BidRowRect(14), kFooterRect, AskRowRect(19),
                               kDayPricesRect, kMasterValuesRect, kInfoRect};
      const Rect canvas = canvases[kind];
      const Rect d = m.ToDeviceOutward(canvas);
      const wxImage image = bitmap.ConvertToImage();
      int painted = 0, outside = 0;
      const unsigned char* p = image.GetData();
      for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x, p += 3) {
          if (p[0] == 0 && p[1] == 255 && p[2] == 0) continue;  // still green
          ++painted;
          outside += !d.Contains(x, y);
        }
      EXPECT_GT(painted, 0);
      EXPECT_EQ(outside, 0) << "kind " << kind << " at " << m.ScaleX() << "x" << m.ScaleY();
    }
  }
}

}  // namespace
}  // namespace yul
