#include "market/stk_item.h"

#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include "controls/tip_text.h"
#include "market/model/tile_chart_plan.h"
#include "platform/core/text.h"
#include "platform/ui/fonts.h"
#include "platform/ui/wx_text.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "ui_market/tile_fixture.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;

// 20 days whose second oldest is a doji after a falling day; the capture
// and alarm prices sit above every candle, so their labels cover none.
ResultSpec Spec(std::u16string code = u"005930") {
  std::vector<Day> days = Days(20);
  days[18].close = days[18].open;
  ResultSpec s;
  s.code = std::move(code);
  s.day50 = DailyLines(days);
  s.capture = 10380;
  s.price = 10370;  // within 1 % of the capture price
  s.totalBid = 1000;
  s.totalAsk = 2500;  // more than twice the bids
  s.yulYmd = u"10,255,300,-5";
  return s;
}

class TileUiTest : public TileFixture {
 protected:
  CSTKItem* MakeTile(const wxPoint& at, CKJData* record) {
    // The pointer that an earlier test left over the frame would hover a
    // tile and change what it paints.
    wxUIActionSimulator().MouseMove(1500, 950);
    auto* tile = new CSTKItem;
    tile->Create(frame, wxID_ANY, wxRect(at, wxSize(160, 185)), *loop, *dm, *reader);
    tile->SetStock(record);
    PumpUntil([&] { return tile->IsShownOnScreen() && tile->PaintedCopy().bound == (record != nullptr); });
    PumpFor(100ms);
    return tile;
  }
  static wxColour At(const wxImage& screen, const CSTKItem& tile, int x, int y) {
    return WindowPixel(screen, tile, wxPoint(x, y));
  }
  // The first column from x0 with a pixel of text in the rows of the name line.
  static int FirstInk(const wxImage& screen, const CSTKItem& tile, int x0) {
    for (int x = x0; x < 150; ++x) {
      for (int y = 131; y < 145; ++y) {
        const wxColour c = At(screen, tile, x, y);
        if (c.Red() < 140 && c.Green() < 140 && c.Blue() < 140) return x;
      }
    }
    return -1;
  }
  // The centre of a candle's body, counted from the left.
  static wxPoint BodyCentre(const CSTKItem& tile, std::size_t k) {
    const TileChartPlan plan = PlanTileChart(tile.Geometry(), tile.PaintedCopy());
    const Rect& b = plan.candles.at(k).body;
    return wxPoint(b.left + 1, (b.top + b.bottom) / 2);
  }
};

TEST_F(TileUiTest, ABoundTileShowsItsChartBadgesQuoteAndHeat) {
  CKJData* record = AddRecord(Spec());
  {
    CMyLock lock(dm->DispatchMutex());
    record->alarmPrice2 = 10350;
  }
  ResultSpec plain = Spec(u"000660");
  plain.capture = 0;
  plain.totalAsk = 1000;
  CSTKItem* tile = MakeTile(wxPoint(10, 10), record);
  CSTKItem* other = MakeTile(wxPoint(200, 10), AddRecord(plain));
  const wxImage screen = GrabScreen();

  const TileChartPlan plan = PlanTileChart(tile->Geometry(), tile->PaintedCopy());
  ASSERT_EQ(plan.candles.size(), 20u);
  // The oldest falls (blue), the doji after it is one blue row, then a rise.
  const wxColour up(231, 17, 14), down(30, 40, 235);
  EXPECT_EQ(Describe(At(screen, *tile, plan.candles[0].body.left + 1, plan.candles[0].body.top + 1)), Describe(down));
  ASSERT_EQ(plan.candles[1].body.Height(), 1);
  EXPECT_EQ(Describe(At(screen, *tile, plan.candles[1].body.left, plan.candles[1].body.top)), Describe(down));
  EXPECT_EQ(Describe(At(screen, *tile, plan.candles[1].body.left, plan.candles[1].body.top + 1)), Describe(*wxWHITE));
  EXPECT_EQ(Describe(At(screen, *tile, plan.candles[3].body.left + 1, plan.candles[3].body.top + 1)), Describe(up));
  const Rect& bar = plan.candles[2].volume;
  EXPECT_EQ(Describe(At(screen, *tile, bar.left + 1, bar.bottom - 1)),
            Describe(plan.candles[2].volumeTone == CandleTone::kUp ? up : down));
  // The frames: black edges on white.
  EXPECT_EQ(Describe(At(screen, *tile, 0, 50)), Describe(*wxBLACK));
  EXPECT_EQ(Describe(At(screen, *tile, 2, 50)), Describe(*wxWHITE));

  // Price labels: the alarm label (orange) over the capture label (crimson).
  ASSERT_EQ(plan.priceLines.size(), 2u);
  wxBitmap scratch(10, 10);
  wxMemoryDC dc(scratch);
  dc.SetFont(FontLabel());
  const wxSize text = dc.GetTextExtent("10,380");
  const int x = 4 + text.x;  // the label's last column, right of the text
  const int yc = plan.priceLines[0].y, ya = plan.priceLines[1].y;
  ASSERT_LT(yc, ya);  // the capture price is the higher
  const wxColour crimson(203, 23, 67), orange(241, 100, 21);
  EXPECT_EQ(Describe(At(screen, *tile, x, yc - (text.y - 4) / 2)), Describe(crimson));  // above the alarm label
  EXPECT_EQ(Describe(At(screen, *tile, x, ya)), Describe(orange));                        // where both lie
  EXPECT_EQ(Describe(At(screen, *tile, x, ya + text.y - 5)), Describe(orange));

  // Heat: 10, 255, 300 and -5 from the right; the rest white.
  const wxColour faint = At(screen, *tile, 143, 178);
  EXPECT_EQ(faint.Red(), 255);
  EXPECT_NEAR(faint.Green(), 245, 2);
  EXPECT_NEAR(faint.Blue(), 245, 2);
  EXPECT_EQ(Describe(At(screen, *tile, 128, 178)), Describe(wxColour(255, 0, 0)));
  EXPECT_EQ(Describe(At(screen, *tile, 113, 178)), Describe(wxColour(255, 0, 0)));
  EXPECT_EQ(Describe(At(screen, *tile, 98, 178)), Describe(*wxWHITE));
  EXPECT_EQ(Describe(At(screen, *tile, 8, 178)), Describe(*wxWHITE));
  EXPECT_EQ(Describe(At(screen, *tile, 151, 178)), Describe(wxColour(218, 218, 218)));
  EXPECT_EQ(tile->HeatValues()[2], 300);

  // Both badges, 임박 first, and the name 58 pixels further right than on a
  // tile without badges.
  EXPECT_EQ(Describe(At(screen, *tile, 3, 130)), Describe(wxColour(214, 24, 32)));
  EXPECT_EQ(Describe(At(screen, *tile, 32, 130)), Describe(wxColour(120, 44, 168)));
  EXPECT_EQ(Describe(At(screen, *other, 3, 130)), Describe(wxColour(218, 218, 218)));
  const int plainInk = FirstInk(screen, *other, 0);
  ASSERT_GE(plainInk, 1);
  EXPECT_EQ(FirstInk(screen, *tile, 58), plainInk + 58);
  // The quote line in red (sign 2).
  bool red = false;
  for (int qx = 1; qx < 60 && !red; ++qx) {
    for (int qy = 148; qy < 162 && !red; ++qy) {
      const wxColour c = At(screen, *tile, qx, qy);
      red = c.Red() > 150 && c.Green() < 90 && c.Blue() < 90;
    }
  }
  EXPECT_TRUE(red);
  SaveScreenshot(*tile, "stk_item.png");
}

TEST_F(TileUiTest, RestingOverACandleShowsItsPopupAndLeavingHidesTheHover) {
  CSTKItem* tile = MakeTile(wxPoint(10, 10), AddRecord(Spec()));
  ASSERT_TRUE(Activate());
  const wxPoint p = BodyCentre(*tile, 3);
  user.MoveTo(*tile, p);
  ASSERT_TRUE(PumpUntil([&] { return tile->OhlcPopup().IsShown(); }, 2s));
  EXPECT_EQ(tile->OhlcPopup().GetScreenPosition(), tile->ClientToScreen(p) + wxPoint(5, 5));
  EXPECT_GE(tile->OhlcPopup().GetSize().x, 150);  // and as large as its text needs (CandlePopupFits)
  EXPECT_GE(tile->OhlcPopup().GetSize().y, 90);
  EXPECT_EQ(tile->OhlcPopup().GetText().rfind(u"날짜 : 2024/01/15\n시가 : ", 0), 0u);
  EXPECT_TRUE(tile->Crosshair().IsShown());
  EXPECT_EQ(tile->Crosshair().GetPosition().y, p.y);
  ASSERT_TRUE(tile->PriceLabel().IsShown());
  EXPECT_EQ(tile->PriceLabel().GetText(), tile->PriceAtY(p.x, p.y));
  EXPECT_EQ(tile->PriceLabel().GetPosition(), wxPoint(4, p.y));
  EXPECT_EQ(tile->PriceLabel().GetSize(), wxSize(static_cast<int>(tile->PriceLabel().GetText().size() + 1) * 6, 15));

  // A move leaves the popup where it was until the pointer rests again.
  const wxPoint before = tile->OhlcPopup().GetScreenPosition();
  const wxPoint q = BodyCentre(*tile, 0);
  user.MoveTo(*tile, q);
  EXPECT_EQ(tile->OhlcPopup().GetScreenPosition(), before);
  EXPECT_TRUE(PumpUntil([&] { return tile->OhlcPopup().GetScreenPosition() == tile->ClientToScreen(q) + wxPoint(5, 5); },
                        2s));
  EXPECT_EQ(tile->OhlcPopup().GetText().rfind(u"날짜 : 2024/01/12\n", 0), 0u);

  // Out of the price area: all three go at the next tick.
  user.MoveTo(*tile, wxPoint(80, 150));
  EXPECT_TRUE(PumpUntil([&] {
    return !tile->OhlcPopup().IsShown() && !tile->Crosshair().IsShown() && !tile->PriceLabel().IsShown();
  }, 500ms));

  // A hidden tile does nothing, even with the pointer where it was.
  user.MoveTo(*tile, p);
  ASSERT_TRUE(PumpUntil([&] { return tile->OhlcPopup().IsShown(); }, 2s));
  tile->Hide();
  PumpFor(350ms);
  EXPECT_FALSE(tile->OhlcPopup().IsShown());
  EXPECT_FALSE(tile->Crosshair().IsShown());
  EXPECT_FALSE(tile->PriceLabel().IsShown());
  EXPECT_FALSE(tile->IsPointerInside());
}

// A candle popup with long lines: the test days with their prices times
// `scale` and volumes from `volume` on.
struct PopupCase {
  const char* name;
  std::int32_t scale;
  std::int32_t volume;
};

class CandlePopupFits : public TileUiTest, public ::testing::WithParamInterface<PopupCase> {
 protected:
  // Where a region of an image holds black text (far darker than the
  // popup's RGB(240,240,240)), relative to `origin`; all -1 without any.
  struct Ink {
    int left = -1, top = -1, right = -1, bottom = -1;
    std::string Text() const {
      return "(" + std::to_string(left) + "," + std::to_string(top) + ")-(" + std::to_string(right) + "," +
             std::to_string(bottom) + ")";
    }
  };
  static Ink InkIn(const wxImage& image, const wxRect& region, const wxPoint& origin) {
    Ink ink;
    const wxRect r = region.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    for (int y = r.y; y < r.y + r.height; ++y) {
      for (int x = r.x; x < r.x + r.width; ++x) {
        if (image.GetRed(x, y) > 160 || image.GetGreen(x, y) > 160 || image.GetBlue(x, y) > 160) continue;
        const int px = x - origin.x, py = y - origin.y;
        if (ink.bottom < 0) ink = {px, py, px, py};
        ink.left = std::min(ink.left, px);
        ink.right = std::max(ink.right, px);
        ink.top = std::min(ink.top, py);
        ink.bottom = std::max(ink.bottom, py);
      }
    }
    return ink;
  }
  // One line drawn whole on its own, in the popup's font on its background.
  static Ink InkAlone(const std::u16string& line, const wxFont& font) {
    wxBitmap alone(400, 40);
    {
      wxMemoryDC dc(alone);
      dc.SetBackground(wxBrush(wxColour(240, 240, 240)));
      dc.Clear();
      dc.SetFont(font);
      dc.SetTextForeground(*wxBLACK);
      dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
      dc.DrawText(ToWx(line), 0, 0);
    }
    return InkIn(alone.ConvertToImage(), wxRect(0, 0, 400, 40), wxPoint(0, 0));
  }
};

// The popup keeps its place and its least size of 150 x 90, and grows to
// what its lines need in this platform's font: each of its six lines, the
// last (the volume) too, shows on screen exactly as it does drawn whole on
// its own, neither cut off at the bottom nor shortened by an ellipsis.
TEST_P(CandlePopupFits, EveryLineShowsWhole) {
  const PopupCase& c = GetParam();
  std::vector<Day> days = Days(20, c.volume);
  for (Day& d : days) {
    for (std::int32_t* v : {&d.open, &d.high, &d.low, &d.close}) *v *= c.scale;
  }
  ResultSpec s = Spec();
  s.day50 = DailyLines(days);
  s.capture = 0;
  s.price *= c.scale;
  CSTKItem* tile = MakeTile(wxPoint(10, 10), AddRecord(s));
  ASSERT_TRUE(Activate());
  const wxPoint p = BodyCentre(*tile, 3);
  user.MoveTo(*tile, p);
  CTipPopup& popup = tile->OhlcPopup();
  ASSERT_TRUE(PumpUntil([&] { return popup.IsShown(); }, 2s));
  EXPECT_EQ(popup.GetScreenPosition(), tile->ClientToScreen(p) + wxPoint(5, 5));
  const wxSize size = popup.GetSize();
  EXPECT_GE(size.x, 150);
  EXPECT_GE(size.y, 90);
  const std::vector<std::u16string> lines = SplitTipLines(popup.GetText());
  ASSERT_GE(lines.size(), 6u);
  ASSERT_EQ(lines[5].rfind(u"거래량 : ", 0), 0u) << Utf16ToUtf8(lines[5]);

  const wxFont font = MakeFont("굴림", 8);
  int lineHeight = 0;
  {
    wxBitmap probe(1, 1);
    wxMemoryDC dc(probe);
    dc.SetFont(font);
    lineHeight = dc.GetCharHeight();
  }
  // Line k in the popup's frame, from its top below the margin of 10 and k
  // lines; the last one down to the bottom frame.
  const wxImage screen = GrabScreen();
  const wxRect on = popup.GetScreenRect();
  for (int k = 0; k < 6; ++k) {
    const wxPoint origin = on.GetTopLeft() + wxPoint(10, 10 + k * lineHeight);
    const int bottom = k == 5 ? on.GetBottom() - 1 : origin.y + lineHeight - 1;
    const wxRect band(on.x + 1, origin.y, on.width - 2, bottom - origin.y + 1);
    const Ink whole = InkAlone(lines[static_cast<std::size_t>(k)], font);
    ASSERT_GE(whole.bottom, 0);
    EXPECT_EQ(InkIn(screen, band, origin).Text(), whole.Text())
        << "line " << k << ", popup " << size.x << " x " << size.y << ", line height " << lineHeight;
    if (k == 5) {
      EXPECT_LT(origin.y - on.y + whole.bottom, size.y - 1) << "below the bottom frame";
    }
  }
  SaveScreenshot(popup, std::string("stk_item_popup_") + c.name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Volumes, CandlePopupFits,
                         ::testing::Values(PopupCase{"tall", 1, 79495},
                                           PopupCase{"wide", 10000, 2000000000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hover tick runs only for the tile under the pointer, and once more
// after the pointer has left it, which clears what the hover showed.
TEST_F(TileUiTest, OnlyTheTileUnderThePointerTicks) {
  CSTKItem* tile = MakeTile(wxPoint(10, 10), AddRecord(Spec()));
  CKJData* otherRecord = AddRecord(Spec(u"000660"));
  CSTKItem* other = MakeTile(wxPoint(200, 10), otherRecord);
  EXPECT_FALSE(tile->IsHoverTicking());
  EXPECT_FALSE(other->IsHoverTicking());
  ASSERT_TRUE(Activate());
  const wxPoint p = BodyCentre(*tile, 3);
  user.MoveTo(*tile, p);
  ASSERT_TRUE(PumpUntil([&] { return tile->OhlcPopup().IsShown(); }, 2s));
  EXPECT_TRUE(tile->Crosshair().IsShown());
  EXPECT_TRUE(tile->IsHoverTicking());
  EXPECT_FALSE(other->IsHoverTicking());

  user.MoveTo(*other, wxPoint(80, 60));
  ASSERT_TRUE(PumpUntil([&] { return !tile->IsHoverTicking(); }, 1s));
  EXPECT_FALSE(tile->OhlcPopup().IsShown());
  EXPECT_FALSE(tile->Crosshair().IsShown());
  EXPECT_FALSE(tile->PriceLabel().IsShown());
  EXPECT_TRUE(other->IsHoverTicking());
  EXPECT_TRUE(PumpUntil([&] { return other->Crosshair().IsShown(); }, 1s));

  // Off both: the one tick after leaving, then none.
  wxUIActionSimulator().MouseMove(1500, 950);
  ASSERT_TRUE(PumpUntil([&] { return !other->IsHoverTicking(); }, 1s));
  EXPECT_FALSE(other->Crosshair().IsShown());
  PumpFor(250ms);
  EXPECT_FALSE(tile->IsHoverTicking());
  EXPECT_FALSE(other->IsHoverTicking());

  // An unbound tile does not tick under the pointer; bound under the resting
  // pointer it hovers at once.
  other->SetStock(nullptr);
  user.MoveTo(*other, wxPoint(80, 60));
  PumpFor(250ms);
  EXPECT_FALSE(other->IsHoverTicking());
  other->SetStock(otherRecord);
  EXPECT_TRUE(other->IsHoverTicking());
  EXPECT_TRUE(PumpUntil([&] { return other->Crosshair().IsShown(); }, 1s));
}

TEST_F(TileUiTest, TheHeatValueShowsAfterASecondAtRest) {
  CSTKItem* tile = MakeTile(wxPoint(10, 10), AddRecord(Spec()));
  ASSERT_TRUE(Activate());
  user.MoveTo(*tile, wxPoint(125, 178));  // the second cell from the right
  PumpFor(500ms);
  EXPECT_FALSE(tile->HeatTip().IsShown());
  ASSERT_TRUE(PumpUntil([&] { return tile->HeatTip().IsShown(); }, 2s));
  EXPECT_EQ(tile->HeatTip().GetText(), u"255");
  user.MoveTo(*tile, wxPoint(20, 178));  // a white cell: its value is 0
  EXPECT_TRUE(PumpUntil([&] { return tile->HeatTip().GetText() == u"0"; }, 2s));
  user.MoveTo(*tile, wxPoint(80, 60));
  EXPECT_TRUE(PumpUntil([&] { return !tile->HeatTip().IsShown(); }, 500ms));
}

// A record names the tile that showed it last, and only while that tile
// shows it: a tile letting go of a record another tile has taken since
// leaves it to that one.
TEST_F(TileUiTest, ARecordNamesOnlyTheTileThatShowsIt) {
  CKJData* first = AddRecord(Spec());
  CKJData* second = AddRecord(Spec(u"000660"));
  CSTKItem* a = MakeTile(wxPoint(10, 10), first);
  CSTKItem* b = MakeTile(wxPoint(200, 10), first);
  const auto named = [&](CKJData* record) {
    CMyLock lock(dm->DispatchMutex());
    return record->tile.load();
  };
  EXPECT_EQ(named(first), b->Handle());
  a->SetStock(second);
  EXPECT_EQ(named(first), b->Handle());
  EXPECT_EQ(named(second), a->Handle());
  b->SetStock(second);
  EXPECT_EQ(named(first), kNoWindow);
  EXPECT_EQ(named(second), b->Handle());
  a->SetStock(nullptr);
  EXPECT_EQ(named(second), b->Handle());
  b->SetStock(nullptr);
  EXPECT_EQ(named(second), kNoWindow);
}

// A tile detached while it still shows a record lets the record go: the
// record names no tile any more (the dispatcher would tell a gone handle).
// One that another tile has taken meanwhile keeps naming that one.
TEST_F(TileUiTest, ADetachedTileReleasesTheRecordsName) {
  CKJData* first = AddRecord(Spec());
  CKJData* second = AddRecord(Spec(u"000660"));
  CSTKItem* a = MakeTile(wxPoint(10, 10), first);
  CSTKItem* b = MakeTile(wxPoint(200, 10), second);
  CSTKItem* c = MakeTile(wxPoint(400, 10), second);  // takes the second from b
  const auto named = [&](CKJData* record) {
    CMyLock lock(dm->DispatchMutex());
    return record->tile.load();
  };
  ASSERT_EQ(named(first), a->Handle());
  ASSERT_EQ(named(second), c->Handle());
  a->Detach();
  b->Detach();
  EXPECT_EQ(named(first), kNoWindow);
  EXPECT_EQ(named(second), c->Handle());
  EXPECT_EQ(a->GetRecord(), nullptr);
  EXPECT_EQ(a->Handle(), kNoWindow);
  a->Detach();  // again: nothing more happens
  EXPECT_EQ(named(first), kNoWindow);
}

// A rebind (a jump scroll of the board) under a pointer resting on the heat
// strip starts the hover afresh: the tip shows the new record's value, never
// the previous record's.
TEST_F(TileUiTest, ARebindUnderTheRestingPointerTipsTheNewRecordsHeat) {
  CSTKItem* tile = MakeTile(wxPoint(10, 10), AddRecord(Spec()));
  ResultSpec s = Spec(u"000660");
  s.yulYmd = u"10,40";
  CKJData* next = AddRecord(s);
  ASSERT_TRUE(Activate());
  user.MoveTo(*tile, wxPoint(125, 178));  // the second cell from the right
  ASSERT_TRUE(PumpUntil([&] { return tile->HeatTip().IsShown(); }, 3s));
  ASSERT_EQ(tile->HeatTip().GetText(), u"255");

  tile->SetStock(next);
  bool stale = false;
  EXPECT_TRUE(PumpUntil([&] {
    const bool shown = tile->HeatTip().IsShown();
    stale = stale || (shown && tile->HeatTip().GetText() == u"255");
    return shown && tile->HeatTip().GetText() == u"40";
  }, 3s)) << Utf16ToUtf8(tile->HeatTip().GetText());
  EXPECT_FALSE(stale);
}

TEST_F(TileUiTest, APressSelectsTheStockThroughTheTopBar) {
  CSTKItem* tile = MakeTile(wxPoint(10, 10), AddRecord(Spec()));
  CSTKItem* unknown = MakeTile(wxPoint(200, 10), AddRecord(Spec(u"999999"), false));
  ASSERT_TRUE(Activate());
  user.Click(*tile, wxPoint(80, 150));
  ASSERT_TRUE(PumpUntil([&] { return recorder.Count(UM_SELECT_STOCK) == 1; }, 2s));
  {
    auto lock = recorder.Lock();
    const auto& got = recorder.got.back();
    ASSERT_NE(got.packet, nullptr);
    EXPECT_EQ(got.packet->GetValue(tag::SHCODE), u"005930");
    EXPECT_EQ(got.wParam, reinterpret_cast<std::uintptr_t>(got.packet));
    EXPECT_EQ(got.lParam, 0);
  }
  // In the price area the crosshair lies under the pointer (right of the
  // price label): a press there selects too.
  const wxPoint p = BodyCentre(*tile, 10);
  user.MoveTo(*tile, p);
  ASSERT_TRUE(PumpUntil([&] { return tile->Crosshair().IsShown(); }, 2s));
  user.Click(*tile, p);
  EXPECT_TRUE(PumpUntil([&] { return recorder.Count(UM_SELECT_STOCK) == 2; }, 2s));

  // A code the master lacks posts nothing.
  user.Click(*unknown, wxPoint(80, 150));
  PumpFor(200ms);
  EXPECT_EQ(recorder.Count(UM_SELECT_STOCK), 2u);
  // Nor does an unbound tile.
  unknown->SetStock(nullptr);
  tile->SetStock(nullptr);
  user.Click(*tile, wxPoint(80, 150));
  PumpFor(200ms);
  EXPECT_EQ(recorder.Count(UM_SELECT_STOCK), 2u);
}

TEST_F(TileUiTest, PushesRepaintOnlyWhenThePriceChanged) {
  CKJData* record = AddRecord(Spec());
  CSTKItem* tile = MakeTile(wxPoint(10, 10), record);
  const auto push = [&](std::int32_t price) {
    QuoteFields q;
    q.price = price;
    Packet p(2002);
    p.AddValue(u"RES", u"CPRC");
    p.AddValue(u"STKCD", u"005930");
    p.AddValue(u"DATA", q.Line());
    p.AddValue(u"BTOT", u"1000");
    p.AddValue(u"STOT", u"2500");
    CMyLock lock(dm->DispatchMutex());
    record->UpdateQuote(p, RecordContext{nullptr, 20240131, 0});
  };
  push(10300);
  loop->Post(tile->Handle(), WindowMessage(UM_PACKET_EVENT, gbn::kRealTime, 0));
  ASSERT_TRUE(PumpUntil([&] { return tile->PaintedCopy().quote.price == 10300; }, 2s));
  // The same price again: priceChanged is 0 and nothing is repainted.
  push(10300);
  {
    CMyLock lock(dm->DispatchMutex());
    record->quote->price = 10310;  // written behind the tile's back
  }
  tile->OnQuotePush();
  PumpFor(200ms);
  EXPECT_EQ(tile->PaintedCopy().quote.price, 10300);

  // A new heat list repaints the strip.
  {
    CMyLock lock(dm->DispatchMutex());
    record->SetYulYmd(u"0,0,0,0,0,0,0,0,0,77");
  }
  loop->Post(tile->Handle(), WindowMessage(UM_PACKET_EVENT, gbn::kYulYmdUpdate, 0));
  EXPECT_TRUE(PumpUntil([&] { return tile->HeatValues()[9] == 77; }, 2s));
}

}  // namespace
}  // namespace yul::test
