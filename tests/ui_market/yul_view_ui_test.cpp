// The ratio pane as a window: the day's points from a 3015 message drawn as
// red and blue bars on the grid, and the live minute from the order-book
// view's notices (and no one else's).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/toplevel.h>

#include "market/model/hoga_quote_source.h"
#include "market/yul_view.h"
#include "platform/ui/fonts.h"
#include "platform/ui/wx_event_loop.h"
#include "session/data_manager.h"
#include "session/packet.h"
#include "session/protocol.h"
#include "session/window_messages.h"
#include "support/temp_dir.h"
#include "ui_market/hoga_view_fixture.h"
#include "ui_support/screen.h"

namespace yul::test {
namespace {

using namespace std::chrono_literals;
using namespace ratio_pane;

class FixedQuote final : public IHogaQuoteSource {
 public:
  HogaQuoteCopy CopyQuote() const override { return copy; }
  WindowHandle QuoteWindow() const override { return window; }
  HogaQuoteCopy copy;
  WindowHandle window = kNoWindow;
};

class YulViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dm = std::make_unique<CDataManager>(dir.path());
    dm->SetBusinessDate(20240105);
    loop = std::make_unique<WxEventLoop>();
    frame = new wxFrame(nullptr, wxID_ANY, "ratio pane", wxPoint(20, 20), wxDefaultSize);
    frame->SetClientSize(580, 180);
    pane = new CYULView;
    ASSERT_TRUE(pane->Create(frame, wxID_ANY, *loop, *dm, decoder));
    pane->SetSize(0, 0, 580, 180);
    source.window = 777;
    pane->SetQuoteSource(&source);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    PumpFor(150ms);
  }
  void TearDown() override {
    pane->Detach();
    frame->Destroy();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (wxTopLevelWindows.Find(frame) != nullptr && std::chrono::steady_clock::now() < until) {
      wxTheApp->Yield(true);
      wxTheApp->ProcessIdle();
    }
  }
  void LoadDay(std::u16string_view data) {
    auto packet = std::make_unique<Packet>(gbn::kMinuteHistory);
    packet->AddValue(tag::DATA, data);
    loop->Post(pane->Handle(), WindowMessage(UM_PACKET_EVENT, 3015, 0).With(std::move(packet)));
    PumpFor(100ms);
  }
  void Quote(WindowHandle from, std::u16string time, int bid, int ask) {
    source.copy.time = std::move(time);
    source.copy.quote.totalBid = bid;
    source.copy.quote.totalAsk = ask;
    loop->Post(pane->Handle(), WindowMessage(UM_QUOTE_CHANGED, from, 0));
    PumpFor(60ms);
  }

  TempDir dir;
  std::unique_ptr<CDataManager> dm;
  std::unique_ptr<WxEventLoop> loop;
  NoDecoder decoder;
  FixedQuote source;
  wxFrame* frame = nullptr;
  CYULView* pane = nullptr;
};

TEST_F(YulViewTest, TheDaysPointsShowAsBarsOnTheGrid) {
  LoadDay(u"20240105100000|300|100\n20240105110000|100|300\n20240105130000|0|0\nabc|1|1\n");
  ASSERT_EQ(pane->Points().size(), 3u);
  const wxImage screen = GrabScreen();
  const Rect plot = pane->Plot();
  const Grid g = pane->GridState();
  EXPECT_EQ(plot, PlotRect(580, 180));
  const auto at = [&](std::int32_t time, int y) {
    return Describe(WindowPixel(screen, *pane, {static_cast<int>(XOfTime(time, plot)), y}));
  };
  const std::string red = Describe(wxColour(231, 17, 14));
  const std::string blue = Describe(wxColour(30, 40, 235));
  const int u3 = static_cast<int>(3 * g.unitHeight);
  EXPECT_EQ(at(100000, g.midY - 1), red);
  EXPECT_EQ(at(100000, g.midY - u3), red);
  EXPECT_NE(at(100000, g.midY - u3 - 1), red);  // exactly three units high
  EXPECT_EQ(at(110000, g.midY), blue);
  EXPECT_EQ(at(110000, g.midY + u3 - 1), blue);
  EXPECT_NE(at(110000, g.midY + u3), blue);
  EXPECT_EQ(at(130000, g.midY - 1), red);  // equal totals: one red row
  EXPECT_NE(at(130000, g.midY - 2), red);
  // A grid line below the middle, between the bars.
  EXPECT_EQ(Describe(WindowPixel(screen, *pane, {plot.left + 40, g.midY + g.unit})), Describe(wxColour(216, 216, 216)));
}

// The grid's labels and hour lines at their places, computed here from the
// pane's rules: each label compared with a reference drawing of its text in
// the label font, black, at its place.
TEST_F(YulViewTest, StepLabelsHourLabelsAndHourLinesStandWhereGiven) {
  const wxSize size(580, 180);
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxMemoryDC dc(bitmap);
    pane->PaintAll(dc);
  }
  const wxImage image = bitmap.ConvertToImage();
  // Plot: 25 left, 5 top, 7 right, 10 bottom; 165 high: 10 steps of 8.
  const int left = 25, top = 5, right = 580 - 7, bottom = 180 - 10;
  const int h = bottom - top, n = h / 16, u = static_cast<int>(h * 0.5 / n), midY = top + h / 2;
  ASSERT_EQ(n, 10);
  const wxColour line(216, 216, 216);

  struct Label {
    int value;
    int x;  // left edge; -1: right-aligned at left - 3
    int centre;
    int boxTop;
  };
  std::vector<Label> labels;
  for (int i = 3; i < n; i += 3) labels.push_back({i, -1, 0, midY + i * u - 6});
  for (int i = 0; i < n; i += 3) labels.push_back({i, -1, 0, midY + 6 - (i + 1) * u});
  for (int k = 0; k <= 7; ++k) {
    const int x = left + (right - left) * 3600 * k / 23400;
    if (x >= size.x) continue;  // 16:00 lies past the 15:30 close, beyond this pane
    labels.push_back({9 + k, 0, x, bottom - 4});
    // The hour line between the grid lines, one pixel wide.
    EXPECT_EQ(Describe(test::PixelAt(image, {x, midY + u / 2})), Describe(line)) << "hour " << 9 + k;
    if (k > 0) {
      EXPECT_EQ(Describe(test::PixelAt(image, {x - 1, midY + u / 2})), Describe(*wxWHITE)) << "hour " << 9 + k;
    }
  }
  wxBitmap reference(size.x, size.y, 24);
  std::vector<wxRect> boxes;
  {
    wxMemoryDC dc(reference);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(FontLabel());
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const Label& l : labels) {
      const wxString text = wxString::Format("%d", l.value);
      const wxSize extent = dc.GetTextExtent(text);
      const int x = l.x < 0 ? left - 3 - extent.x : l.centre - extent.x / 2;
      dc.DrawText(text, x, l.boxTop);
      boxes.push_back(wxRect(x, l.boxTop, extent.x, extent.y));
    }
  }
  const wxImage want = reference.ConvertToImage();
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    const wxRect box = boxes[b].Intersect(wxRect(size));
    int differing = 0, ink = 0;
    for (int y = box.y; y < box.GetBottom() + 1; ++y)
      for (int x = box.x; x < box.GetRight() + 1; ++x) {
        const wxColour got = test::PixelAt(image, {x, y}), expected = test::PixelAt(want, {x, y});
        ink += expected != *wxWHITE;
        // A grid or hour line may cross a label's box: only ink is compared.
        if (expected != *wxWHITE || got != line) differing += got != expected;
      }
    EXPECT_GT(ink, 3) << "label " << labels[b].value;
    EXPECT_EQ(differing, 0) << "label " << labels[b].value << " at " << box.x << "," << box.y;
  }
}

TEST_F(YulViewTest, OnlyTheOrderBooksNoticesAddTheLiveMinute) {
  // Before any day: nothing is added.
  Quote(source.window, u"101505", 1, 2);
  EXPECT_TRUE(pane->Points().empty());
  LoadDay(u"20240105101400|300|100");
  Quote(888, u"101505", 1, 2);  // another window's notice
  EXPECT_EQ(pane->Points().size(), 1u);
  Quote(source.window, u"101505", 111, 222);
  Quote(source.window, u"101540", 5, 6);
  ASSERT_EQ(pane->Points().size(), 2u);
  EXPECT_EQ(pane->Points()[1], (YUL{u"20240105101500", 101500, 111, 222}));
  // A new day replaces the points wholesale.
  LoadDay(u"");
  EXPECT_TRUE(pane->Points().empty());
}

}  // namespace
}  // namespace yul::test
