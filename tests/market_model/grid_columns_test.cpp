/*
 * Tests the grid's default column layouts and the cells it builds from a record. Columns turns
 * each kind's default column packets into title, width and fixed, checking alignment and order on
 * the way, and the first test compares them per kind. The cell test runs a table of titles and
 * record changes through FindGridTitle and MakeGridCell, checking text, colour, alignment and
 * badge; the last test checks the header's tint and sort flags per title.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "grid_record_support.h"
#include "market/model/grid_column.h"
#include "market/model/grid_row.h"
#include "market/model/grid_title.h"
#include "platform/core/text.h"

namespace yul {
namespace {

// The parts of a column compared per kind; PrintTo makes a failing comparison print each column as
// title/width with a fixed mark.
struct Column {
  std::u16string title;
  int width;
  bool fixed;
  friend bool operator==(const Column&, const Column&) = default;
  friend void PrintTo(const Column& c, std::ostream* os) {
    *os << Utf16ToUtf8(c.title) << "/" << c.width << (c.fixed ? " fixed" : "");
  }
};

// Every default column must have alignment 2 and an order equal to its position, so kinds 3004 and
// 3007 fail here if a column is skipped or reordered; unknown kinds give an empty list.
std::vector<Column> Columns(std::int32_t kind) {
  std::vector<Column> out;
  int position = 0;
  for (const auto& packet : DefaultGridColumns(kind)) {
    const GridColumnSpec spec = ReadGridColumn(*packet);
    EXPECT_EQ(spec.align, 2) << kind;
    EXPECT_EQ(spec.order, position++) << kind << ": IORDER counts the columns made";
    out.push_back({spec.title, spec.width, spec.fixed});
  }
  return out;
}

// Kinds 3004, 3005 and 1 share one list; 3006 shows 재료일자 where the others show 포착가; 3007 and 3016
// drop both 임박 and 포착가, leaving eight columns; kinds 0 and -1 give none.
TEST(GridDefaultLayoutTest, EachKindHasItsColumns) {
  const Column code{u"종목코드", 60, false}, name{u"종목명", 100, false}, near{u"임박", 35, true},
      ask{u"뮤켄", 35, true}, price{u"현재가", 80, false}, date{u"재료일자", 80, false},
      capture{u"포착가", 80, false}, rate{u"등락률", 80, false}, change{u"대비", 60, false},
      volume{u"거래량", 80, false}, strength{u"매수강도", 80, false};
  const std::vector<Column> withCapture = {code, name, near, ask, price, capture, rate, change, volume, strength};
  const std::vector<Column> current = {code, name, ask, price, rate, change, volume, strength};
  struct Case {
    std::int32_t kind;
    std::vector<Column> columns;
  } cases[] = {
      {3004, withCapture},
      {3005, withCapture},
      {3006, {code, name, near, ask, price, date, rate, change, volume, strength}},
      {3007, current},
      {3016, current},
      {1, withCapture},
      {0, {}},
      {-1, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Columns(c.kind), c.columns) << c.kind;
  // The line a default column is made of.
  EXPECT_EQ(DefaultGridColumns(3007)[2]->GetText(),
            u"<PKT><GBN>0</GBN><TXT>뮤켄</TXT><WIDTH>35</WIDTH><ALIGN>2</ALIGN><FIXED>1</FIXED><IORDER>2</IORDER></PKT>");
}

// Colours are compared as "r,g,b" strings so a failure prints readable components instead of raw
// struct bytes.
std::string Hex(const GridRgb& c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d,%d,%d", c.r, c.g, c.b);
  return buf;
}

// What each title shows of a record, in which colour and alignment.
TEST(GridCellTest, TitlesGiveTextColourAndAlignment) {
  const GridRgb plain = kGridTextColour, up = kGridUpColour, down = kGridDownColour;
  using A = GridAlign;
  // Every case starts from these fields and changes only what its lambda sets; the memo keeps "$"
  // and a comma to show memo text passes through unformatted.
  test::RecordFields base;
  base.memo = u"목표가 $52,000";
  // badge stays -1 unless a row names one, the same value a cell without a record reports.
  struct Case {
    const char16_t* title;
    void (*change)(test::RecordFields&);
    const char16_t* text;
    GridRgb colour;
    GridAlign align;
    int badge = -1;
  } cases[] = {
      {u"종목코드", nullptr, u"005930", plain, A::kLeft},
      {u"종목명", nullptr, u"삼성전자", plain, A::kLeft},
      {u"현재가", nullptr, u"71,200", up, A::kRight},
      {u"현재가", [](test::RecordFields& f) { f.sign = 3; }, u"71,200", plain, A::kRight},
      {u"현재가", [](test::RecordFields& f) { f.sign = 1; }, u"71,200", up, A::kRight},
      {u"현재가", [](test::RecordFields& f) { f.sign = 5; }, u"71,200", down, A::kRight},
      {u"현재가", [](test::RecordFields& f) { f.sign = 4; }, u"71,200", down, A::kRight},
      {u"현재가", [](test::RecordFields& f) { f.quote = false; }, u"", plain, A::kRight},
      {u"포착가", nullptr, u"71,000", plain, A::kRight},
      {u"알람가1", nullptr, u"71,000", plain, A::kRight},  // the capture price, as it always showed
      {u"알람가2", nullptr, u" ", plain, A::kRight},       // zero is a blank
      {u"재료일자", nullptr, u"2014.12.15", plain, A::kCenter},
      {u"재료일자", [](test::RecordFields& f) { f.edYmd = u"201412"; }, u"2014.12", plain, A::kCenter},
      {u"재료일자", [](test::RecordFields& f) { f.edYmd = u""; }, u"", plain, A::kCenter},
      {u"등락률", [](test::RecordFields& f) { f.sign = 5; f.rate = -1.2; }, u"-1.20", down, A::kRight},
      {u"등락률", nullptr, u"0.71", up, A::kRight},
      {u"대비", [](test::RecordFields& f) { f.sign = 5; f.change = -300; f.rate = -1.2; }, u"300", down, A::kRight},
      {u"대비", [](test::RecordFields& f) { f.sign = 3; f.change = 0; f.rate = 0; }, u" ", plain, A::kRight},
      {u"거래량", nullptr, u"1,234,567", plain, A::kRight},
      {u"매도잔량", nullptr, u"2,000", plain, A::kRight},
      {u"매수잔량", nullptr, u"1,000", plain, A::kRight},
      {u"매수강도", nullptr, u"150.00", plain, A::kRight},
      {u"매수강도", [](test::RecordFields& f) { f.sellVolume = 0; }, u"-", plain, A::kRight},
      {u"매수강도", [](test::RecordFields& f) { f.sellVolume = -3000; }, u"150.00", plain, A::kRight},
      {u"메모", nullptr, u"목표가 $52,000", plain, A::kLeft},
      {u"임박", nullptr, u"", plain, A::kLeft, kBadgeNearCapture},  // 0.28 % away
      {u"임박", [](test::RecordFields& f) { f.capture = 70000; }, u"", plain, A::kLeft},
      {u"뮤켄", nullptr, u"", plain, A::kLeft},  // 2000 against 1000 is not more than twice
      {u"뮤켄", [](test::RecordFields& f) { f.totalAsk = 2001; }, u"", plain, A::kLeft, kBadgeAskHeavy},
      {u"@종목코드", nullptr, u"", plain, A::kLeft},
      {u"@", nullptr, u"", plain, A::kLeft},
      {u"종목 코드", nullptr, u"", plain, A::kLeft},
      {u"", nullptr, u"", plain, A::kLeft},
  };
  // Copying base per case keeps one row's change from reaching later rows; what carries the title
  // and row index into failure messages.
  for (const auto& c : cases) {
    test::RecordFields f = base;
    if (c.change) c.change(f);
    auto record = test::MakeRecord(f);
    const GridRow row = GridRow::Copy(*record);
    // Unknown or malformed titles such as "@", "종목 코드" and "" still give a cell, with empty text,
    // plain colour and left alignment.
    const GridCell cell = MakeGridCell(FindGridTitle(c.title), row);
    // The pointer difference gives the row's index in cases.
    const std::string what = Utf16ToUtf8(c.title) + " #" + std::to_string(&c - cases);
    EXPECT_EQ(Utf16ToUtf8(cell.text), Utf16ToUtf8(c.text)) << what;
    EXPECT_EQ(Hex(cell.colour), Hex(c.colour)) << what;
    EXPECT_EQ(cell.align, c.align) << what;
    EXPECT_EQ(cell.badge, c.badge) << what;
  }
  // A row without a record shows nothing at all.
  const GridCell none = MakeGridCell(FindGridTitle(u"종목코드"), GridRow());
  // A default GridRow has no record, so even the code title yields empty text and no badge.
  EXPECT_TRUE(none.text.empty());
  EXPECT_EQ(none.badge, -1);
}

// Only 포착가, 알람가1 and 알람가2 are tinted; a prefix or a missing digit loses the tint, and the alarm
// titles do not sort.
TEST(GridCellTest, TheHeaderTintsTheThreePriceTitlesOnly) {
  for (const char16_t* t : {u"포착가", u"알람가1", u"알람가2"}) EXPECT_TRUE(FindGridTitle(t).tinted);
  for (const char16_t* t : {u"현재가", u"종목코드", u"@포착가", u"알람가"}) EXPECT_FALSE(FindGridTitle(t).tinted);
  for (const char16_t* t : {u"알람가1", u"알람가2", u"@종목코드", u"기타"}) EXPECT_FALSE(FindGridTitle(t).sorts);
}

}  // namespace
}  // namespace yul
