// The tick list and the memo as a user gets them.
#include "market/hoga_che.h"

#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "market/hoga_memo.h"
#include "platform/ui/fonts.h"
#include "platform/ui/wx_color.h"
#include "ui_support/screen.h"

namespace yul {
namespace {

using test::Describe;

// Fills only the five fields these tests read. time is an HHMMSS number, so 93059 shows as
// 09:30:59 in column 0.
CPKT Tick(std::int32_t time, std::int32_t price, std::int32_t sign, std::u16string side, std::int32_t volume) {
  CPKT q;
  q.time = time;
  q.price = price;
  q.sign = sign;
  q.side = std::move(side);
  q.tickVolume = volume;
  return q;
}

class TickListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "ticks", wxPoint(40, 40), wxSize(600, 400));
    list = new CHogaChe;
    // The list takes the left 240x180 and the memo sits beside it at x 300. SetUp waits until the
    // frame is on screen before any test reads sizes or pixels.
    ASSERT_TRUE(list->CreateList(frame, 101, wxRect(0, 0, 240, 180)));
    // Columns 0, 1 and 2 (time, price, volume) must exist before AddTick, because every test reads
    // cell text or colours by column.
    list->InsertTickColumns();
    memo = new CHogaMemo;
    ASSERT_TRUE(memo->Create(frame, 100, wxRect(300, 0, 239, 180), FontNormal()));
    frame->Show();
    ASSERT_TRUE(test::PumpUntil([&] { return frame->IsShownOnScreen(); }));
  }
  void TearDown() override {
    // Destroy on a top-level frame waits for idle time, so the 30 ms pump lets the frame and its
    // children go before the next test builds its own.
    frame->Destroy();
    test::PumpFor(std::chrono::milliseconds(30));
  }
  // The list's own painting, read back.
  wxImage Painted() {
    // Painted draws the list into a 24-bit bitmap through PaintTo instead of reading the screen.
    // The inner scope ends the memory context before the bitmap is converted.
    const wxSize size = list->GetClientSize();
    wxBitmap bitmap(size.x, size.y, 24);
    {
      wxMemoryDC dc(bitmap);
      list->PaintTo(dc, wxRect(size));
    }
    return bitmap.ConvertToImage();
  }
  wxFrame* frame = nullptr;
  CHogaChe* list = nullptr;
  CHogaMemo* memo = nullptr;
};

TEST_F(TickListTest, KeepsTheNewestFiftyNewestFirst) {
  // Sixty ticks go in at row 0: times 93000..93059, prices 10000..10059, volumes 1..60. Only fifty
  // stay, newest first, so row 49 is tick 10, priced 10,010.
  for (int i = 0; i < 60; ++i) list->AddTick(Tick(93000 + i, 10000 + i, 2, u"+", i + 1), 0);
  ASSERT_EQ(list->GetItemCount(), 50);
  EXPECT_EQ(list->GetModel().RecordCount(), 50u);  // the dropped rows' records went too
  EXPECT_EQ(list->GetItemText(0, 0), u"09:30:59");
  EXPECT_EQ(list->GetItemText(0, 1), u"10,059");
  EXPECT_EQ(list->GetItemText(0, 2), u"60");
  EXPECT_EQ(list->GetItemText(49, 1), u"10,010");
  for (int r = 0; r < 50; ++r) ASSERT_NE(list->GetItemData(r), nullptr) << r;
  // A time shorter than six digits is padded first.
  list->AddTick(Tick(5, 1, 3, u"+", 1), 0);
  EXPECT_EQ(list->GetItemText(0, 0), u"00:00:05");
  // The snapshot's trades go below the quote: rows 0, 1, 2 in order.
  list->ClearTicks();
  // The second argument is the row. Inserting at rows 0, 1 and 2 keeps arrival order, so row 2
  // holds price 102.
  for (int r = 0; r < 3; ++r) list->AddTick(Tick(90000 + r, 100 + r, 3, u"-", 1), r);
  EXPECT_EQ(list->GetItemText(2, 1), u"102");
}

TEST_F(TickListTest, ColoursFollowTheSignAndTheSide) {
  struct Case {
    std::int32_t sign;
    std::u16string side;
    wxColour price, volume;
  } cases[] = {{1, u"+", {244, 35, 6}, {244, 35, 6}},   {2, u"-", {244, 35, 6}, {18, 73, 192}},
               {3, u"+", {50, 50, 50}, {244, 35, 6}},   {4, u"-", {18, 73, 192}, {18, 73, 192}},
               {5, u"", {18, 73, 192}, {18, 73, 192}}};
  for (const Case& c : cases) {
    // Each case inserts its tick at row 0, so the cell reads below always see that case's colours.
    list->AddTick(Tick(93000, 10000, c.sign, c.side, 5), 0);
    const auto text = [&](int column) { return Describe(ToWxColour(list->FindCellInfo(0, column)->text)); };
    EXPECT_EQ(text(0), Describe(wxColour(50, 50, 50)));
    EXPECT_EQ(text(1), Describe(c.price)) << c.sign;
    EXPECT_EQ(text(2), Describe(c.volume)) << c.sign;
    EXPECT_EQ(list->FindCellInfo(0, 1)->back, Rgb(255, 255, 255));
  }
}

TEST_F(TickListTest, EvenRowsAreGreyAndRowsWithoutRecordsShowNoText) {
  list->AddTick(Tick(93002, 10100, 5, u"-", 7), 0);
  // This tick goes in at row 0 and pushes the sign-5 tick to row 1. Row 0's price therefore
  // follows the sign-2 case and is red.
  list->AddTick(Tick(93001, 10050, 2, u"+", 3), 0);
  list->InsertItem(2, u"12:00:00");  // no record: drawing ends at the row's background
  const wxImage image = Painted();
  EXPECT_EQ(Describe(test::PixelAt(image, {1, 1})), Describe(wxColour(248, 248, 248)));
  EXPECT_EQ(Describe(test::PixelAt(image, {1, 19})), Describe(*wxWHITE));
  // The sampled bands put rows 18 pixels apart. red counts red-dominant pixels in row 0's price
  // area; dark counts any pixel with red below 150 across row 2.
  int dark = 0, red = 0;
  for (int y = 0; y < 18; ++y)
    for (int x = 60; x < 140; ++x) red += test::PixelAt(image, {x, y}).Red() > 150 && test::PixelAt(image, {x, y}).Green() < 110;
  for (int y = 36; y < 54; ++y)
    for (int x = 0; x < 220; ++x) dark += test::PixelAt(image, {x, y}).Red() < 150;
  EXPECT_GT(red, 5);   // row 0's price in red
  EXPECT_EQ(dark, 0);  // row 2 has no record
}

TEST_F(TickListTest, ClearAllEmptiesRowsAndRecords) {
  for (int i = 0; i < 10; ++i) list->AddTick(Tick(93000 + i, 10000, 2, u"+", 1), 0);
  // ClearTicks must drop the model's records as well as the rows. AddTick still works afterwards.
  list->ClearTicks();
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(list->GetModel().RecordCount(), 0u);
  list->AddTick(Tick(93000, 10000, 2, u"+", 1), 0);
  EXPECT_EQ(list->GetItemCount(), 1);
}

TEST_F(TickListTest, MemoShowsMarkupPercentAndLineBreaksAsGiven) {
  int changes = 0;
  // changes counts text events. SetMemoText must raise none, which the check for zero below
  // confirms.
  memo->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++changes; });
  // Two newlines make three lines. Tags, dollar, at and percent signs come back unchanged.
  const std::u16string text = u"<b>목표가</b> $52,000 @ 3분기\n100% 확인\n끝";
  memo->SetMemoText(text);
  test::PumpFor(std::chrono::milliseconds(30));
  EXPECT_EQ(memo->GetMemoText(), text);
  EXPECT_EQ(memo->GetNumberOfLines(), 3);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(Describe(memo->GetBackgroundColour()), Describe(wxColour(255, 248, 222)));
  EXPECT_TRUE(memo->IsMultiLine());
}

}  // namespace
}  // namespace yul
