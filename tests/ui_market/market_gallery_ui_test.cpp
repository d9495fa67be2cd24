// The peer fixture's order book as the user sees it: full size with its tick
// list and memo, then the same book at the live view's mapping for 378
// pixels and the replay book's for 290 x 378. The screenshot is kept.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>

#include "market/hoga_che.h"
#include "market/hoga_memo.h"
#include "market/hoga_painter.h"
#include "market/model/hoga_book.h"
#include "market/model/hoga_layout.h"
#include "market_model/book_fixture.h"
#include "platform/ui/fonts.h"
#include "session/protocol.h"
#include "ui_support/screen.h"

namespace yul::test {
namespace {

using namespace hoga_layout;

// A window that paints a book state with the mapping of its size.
class BookPicture : public wxWindow {
 public:
  BookPicture(wxWindow* parent, const wxRect& rect, bool replay) : replay_(replay) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      PaintHogaRegion(dc, GetUpdateRegion(), Mapping(), state);
    });
  }
  HogaMapping Mapping() const {
    const wxSize size = GetClientSize();
    return replay_ ? HogaMapping::Replay(size.x, size.y) : HogaMapping::Live(size.y);
  }
  HogaPaintState state;

 private:
  bool replay_;
};

class MarketGallery : public wxFrame {
 public:
  explicit MarketGallery(const BookFixture& f)
      : wxFrame(nullptr, wxID_ANY, "market gallery", wxPoint(0, 0), wxDefaultSize) {
    SetClientSize(580 + 8 + 580 + 8 + 290, 756);
    live = new BookPicture(this, wxRect(0, 0, 580, 756), false);
    small = new BookPicture(this, wxRect(588, 0, 580, 378), false);
    replay = new BookPicture(this, wxRect(1176, 0, 290, 378), true);
    ticks.CreateList(live, 101, ToRect(kTickListRect));
    ticks.InsertTickColumns();
    memo.Create(live, 100, ToRect(kMemoRect).Deflate(1), FontNormal());

    // The view's snapshot steps, then the first half of the pushes.
    book.SetMaster(&f.master);
    quote.code = f.snapshot.GetValue(tag::SHCODE);
    quote.ParseLine(f.snapshot.ViewValue(tag::CPKT), u'|', nullptr);
    book.ApplySnapshot(f.snapshot, quote);
    for (std::size_t i = 0; i < f.pushes.size() / 2; ++i) book.ApplyPush(f.pushes[i], quote);
    HogaPaintState s;
    book.CopyTo(s);
    s.SetQuote(quote);
    s.SetMaster(&f.master);
    s.m_code = quote.code;
    s.m_basePrice = f.master.GetIntValue(tag::KPRC);
    s.m_today = f.today;
    live->state = s;
    small->state = s;
    replay->state = s;
    replay->state.m_today.clear();  // the replay book never has a date

    int row = 0;
    for (std::u16string_view line : SplitLines(f.snapshot.ViewValue(tag::CMAP))) {
      CPKT trade;
      trade.ParseLine(line, u'|', nullptr);
      ticks.AddTick(trade, row++);
    }
    ticks.AddTick(quote, 0);
    memo.SetMemoText(u"목표가 $52,000 @ 3분기 실적\n거래량 100% 증가\n<b>신고가</b> 돌파");
  }
  static wxRect ToRect(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

  HogaBook book;
  CPKT quote;
  BookPicture* live = nullptr;
  BookPicture* small = nullptr;
  BookPicture* replay = nullptr;
  CHogaChe ticks;
  CHogaMemo memo;
};

TEST(MarketGalleryTest, TheFixturesBookShowsAndTheScreenshotIsKept) {
  const BookFixture f = LoadBookFixture();
  ASSERT_TRUE(f.ok);
  auto* gallery = new MarketGallery(f);
  gallery->Show();
  gallery->Raise();
  ASSERT_TRUE(PumpUntil([&] { return gallery->IsShownOnScreen(); }));
  PumpFor(std::chrono::milliseconds(300));
  const wxImage screen = GrabScreen();
  // What the eye checks first: the row backgrounds, the grey line and the
  // tick list's grey first row, at each mapping.
  EXPECT_EQ(Describe(WindowPixel(screen, *gallery->live, {5, AskRowTop(15)})), Describe(wxColour(243, 247, 250)));
  EXPECT_EQ(Describe(WindowPixel(screen, *gallery->live, {5, 180})), Describe(wxColour(127, 127, 127)));
  EXPECT_EQ(Describe(WindowPixel(screen, gallery->ticks, {1, 1})), Describe(wxColour(248, 248, 248)));
  const HogaMapping half = gallery->small->Mapping();
  EXPECT_EQ(Describe(WindowPixel(screen, *gallery->small, {5, half.ToDeviceY(542)})), Describe(wxColour(127, 127, 127)));
  const HogaMapping replay = gallery->replay->Mapping();
  const HogaPoint open = replay.ToDevice({345, 189});  // the day's open on its grey row
  EXPECT_EQ(Describe(WindowPixel(screen, *gallery->replay, {open.x, open.y})), Describe(wxColour(248, 248, 248)));
  // The next push goes the owners' way: changes refreshed, then painted.
  const HogaChanges changes = gallery->book.ApplyPush(f.pushes[f.pushes.size() / 2], gallery->quote);
  gallery->book.CopyTo(gallery->live->state);
  gallery->live->state.SetQuote(gallery->quote);
  RefreshHogaChanges(*gallery->live, gallery->live->Mapping(), changes);
  PumpFor(std::chrono::milliseconds(200));
  EXPECT_TRUE(changes.Footer());
  EXPECT_EQ(Describe(WindowPixel(GrabScreen(), *gallery->live, {5, 726})), Describe(wxColour(218, 218, 218)));

  const std::string path = SaveScreenshot(*gallery, "market_gallery.png");
  EXPECT_TRUE(wxFileExists(path)) << path;
  gallery->Destroy();
  PumpFor(std::chrono::milliseconds(50));
}

}  // namespace
}  // namespace yul::test
