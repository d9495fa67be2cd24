// What the replay windows show, computed without a window: the player's
// layout, the quote header's texts and the load panel.

#include <gtest/gtest.h>

#include <vector>

#include "replay/core/load_panel_look.h"
#include "replay/core/player_layout.h"
#include "replay/core/quote_header.h"

namespace yul {
namespace {

// At 1274x806 the book column takes the left 580 pixels below a 30-pixel strip. The control bar
// takes the lower 136 pixels of the right side, and the splitter range is the right side above it.
// A negative ratio means 0.5, so barY is 670/2 = 335. A ratio of 0.25 gives 670*0.25 = 167.5,
// shown as 167.
TEST(PlayerLayout, ColumnsStripAndControlBar) {
  const player_layout::Places p = player_layout::Layout(1274, 806, -1.0);
  EXPECT_EQ(p.book, (Rect{0, 30, 580, 806}));
  EXPECT_EQ(p.ctrl, (Rect{582, 670, 1274, 806}));
  EXPECT_EQ(p.splitterLimits, (Rect{582, 0, 1274, 670}));
  EXPECT_EQ(p.barY, 335);  // ratio 0.5 until a drag
  EXPECT_EQ(player_layout::Layout(1274, 806, 0.25).barY, 167);
  // However small the client, nothing is inverted.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 0}, {10, 10}, {600, 100}, {-5, -5}}) {
    const player_layout::Places s = player_layout::Layout(w, h, 0.5);
    for (const Rect& r : {s.book, s.ctrl, s.splitterLimits}) {
      EXPECT_GE(r.Width(), 0) << w << "x" << h;
      EXPECT_GE(r.Height(), 0) << w << "x" << h;
    }
    EXPECT_GE(s.barY, 0);
  }
  // The load panel is 300x60 and centred: (1274-300)/2 = 487 and (806-60)/2 = 373. In a 100x20
  // client it sits at the origin instead of going negative.
  EXPECT_EQ(player_layout::CentredPanel(1274, 806), (Rect{487, 373, 787, 433}));
  EXPECT_EQ(player_layout::CentredPanel(100, 20), (Rect{0, 0, 300, 60}));
}

TEST(QuoteHeader, SignsColoursAndTheVolumeRatio) {
  struct Case {
    std::int32_t sign;
    const char16_t* glyph;
    ColorRef color;
  };
  // Signs 1 and 2 take the up colour, 3 the flat colour, and 4 and 5 the down colour, each with
  // its own glyph. Sign 0 gets a blank glyph but the up colour. The change is shown without its
  // sign and with thousands commas, so -1200 reads as 1,200.
  for (const Case& c : {Case{1, u"↑", QuoteHeaderTexts::kUp}, Case{2, u"▲", QuoteHeaderTexts::kUp},
                        Case{3, u" ", QuoteHeaderTexts::kFlat}, Case{4, u"↓", QuoteHeaderTexts::kDown},
                        Case{5, u"▼", QuoteHeaderTexts::kDown}, Case{0, u" ", QuoteHeaderTexts::kUp}}) {
    CPKT q;
    q.sign = c.sign;
    q.change = -1200;
    const QuoteHeaderTexts t = QuoteHeaderOf(q, 0);
    EXPECT_EQ(t.change, std::u16string(c.glyph) + u"1,200") << c.sign;
    EXPECT_EQ(t.color, c.color) << c.sign;
    EXPECT_TRUE(t.ratio.empty());
  }
  CPKT q;
  q.sign = 2;
  q.price = 71200;
  q.rate = 0.714;
  q.dayVolume = 250000;
  // The ratio is day volume over the second argument: 250000/1000000 gives 25.00 with a full-width
  // percent sign. A second argument of 0 or less gives no ratio. A positive rate gets a plus sign,
  // and rates show two decimals.
  QuoteHeaderTexts t = QuoteHeaderOf(q, 1000000);
  EXPECT_EQ(t.price, u"71,200");
  EXPECT_EQ(t.rate, u"+0.71%");
  EXPECT_EQ(t.volume, u"250,000");
  EXPECT_EQ(t.ratio, u"25.00％");
  q.rate = -1.5;
  EXPECT_EQ(QuoteHeaderOf(q, 0).rate, u"-1.50%");
  q.rate = 0;
  EXPECT_EQ(QuoteHeaderOf(q, -5).rate, u"0.00%");
  EXPECT_TRUE(QuoteHeaderOf(q, -5).ratio.empty());
}

TEST(LoadPanelLook, TextsAlternateAndTheBarGrows) {
  // With a zero total the panel is inset 2 pixels, the text and bar boxes are still placed, and
  // nothing is drawn inside them.
  const LoadPanelLook empty = LoadPanelLookOf(300, 60, 0, 0);
  EXPECT_EQ(empty.panel, (Rect{2, 2, 298, 58}));
  EXPECT_EQ(empty.textBox, (Rect{12, 12, 308, 32}));
  EXPECT_EQ(empty.barBox, (Rect{10, 30, 290, 50}));
  EXPECT_TRUE(empty.text.empty());
  EXPECT_TRUE(empty.bar.IsEmpty());

  // The text alternates between the long and the short form by the count of blocks done: 0 and 2
  // give the long one, 1 the short one. The bar grows in proportion, so 5 of 10 fills 140 of the
  // 280-pixel box. It stays inside the box even at int32 extremes.
  const LoadPanelLook first = LoadPanelLookOf(300, 60, 1000, 0);
  EXPECT_EQ(first.text, kDownloadingLong);  // the first block shows the long one
  EXPECT_EQ(first.bar.Width(), 0);
  EXPECT_EQ(LoadPanelLookOf(300, 60, 1000, 1).text, kDownloadingShort);
  EXPECT_EQ(LoadPanelLookOf(300, 60, 1000, 2).text, kDownloadingLong);
  const LoadPanelLook half = LoadPanelLookOf(300, 60, 10, 5);
  EXPECT_EQ(half.bar, (Rect{10, 30, 150, 50}));
  EXPECT_EQ(LoadPanelLookOf(300, 60, 2147483647, 2147483646).bar.right, 289);  // no overflow

  // A total of -1 means the analysing stage, with the bar filling its whole box.
  const LoadPanelLook done = LoadPanelLookOf(300, 60, -1, 0);
  EXPECT_EQ(done.text, kAnalysing);
  EXPECT_EQ(done.bar, done.barBox);
  // Done at or past the total: the grey panel only.
  EXPECT_TRUE(LoadPanelLookOf(300, 60, 10, 10).text.empty());
  EXPECT_TRUE(LoadPanelLookOf(300, 60, 10, 10).bar.IsEmpty());
}

}  // namespace
}  // namespace yul
