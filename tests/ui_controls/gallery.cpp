/*
 * Builds the gallery frame. Each control sits at a fixed place with fixed sample content, so tests
 * can find pixels by coordinate and items by index. The frame records button events as id and
 * state in clicks, and combo events as the new selection in comboChanges; tests read these after
 * driving the controls. ChartArea and PairArea each own a splitter. Their panes are first placed
 * by hand to match the bar, then re-laid only when the splitter sends UM_SPLITTER_MOVED.
 */
#include "ui_controls/gallery.h"

#include <string>

#include "platform/ui/fonts.h"
#include "platform/ui/wx_color.h"
#include "platform/ui/wx_text.h"
#include "resources/resource_ids.h"
#include "session/window_messages.h"

namespace yul::test {

namespace {

// A borderless panel of one colour, made a child of parent so that the parent destroys it.
wxPanel* Pane(wxWindow* parent, const wxRect& r, const wxColour& c) {
  auto* p = new wxPanel(parent, wxID_ANY, r.GetPosition(), r.GetSize(), wxBORDER_NONE);
  p->SetBackgroundColour(c);
  return p;
}

// Seconds from 32400 (09:00:00) in steps of 7. For example, row 10 gives 32470, which is hour 9,
// minute 541 % 60 = 1 and second 10, so "09:01:10". The string is always 8 ASCII characters here,
// widened byte by byte.
std::u16string Time(int row) {
  const int s = 32400 + row * 7;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return std::u16string(buf, buf + 8);
}

// A comma goes before each digit, other than the first, that has a multiple of 3 digits left from
// it to the end. For 1234567 (7 digits), commas go before i = 1 (6 left) and i = 4 (3 left),
// giving "1,234,567".
std::u16string Number(long v) {
  std::string digits = std::to_string(v), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return std::u16string(out.begin(), out.end());
}

}  // namespace

ChartArea::ChartArea(wxWindow* parent, const wxRect& rect)
    : wxPanel(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE) {
  SetBackgroundColour(wxColour(255, 255, 255));
  const wxSize size = rect.GetSize();
  // The price pane takes the top two thirds. The volume pane starts one pixel lower, so the
  // 1-pixel bar has its own row. With height 300: price covers 0..199, the bar is at 200, and
  // volume is at y 201 with height 99.
  price = Pane(this, wxRect(0, 0, size.x, size.y * 2 / 3), wxColour(250, 250, 235));
  volume = Pane(this, wxRect(0, size.y * 2 / 3 + 1, size.x, size.y - size.y * 2 / 3 - 1), wxColour(235, 242, 250));
  splitter.Create(this, false, price, volume, 1, Rgb(128, 128, 128));
  splitter.PlaceBar(size.y * 2 / 3);
  // Length 0 makes each crosshair line span the display; the lines tests check this size.
  vline.Create(this, true, 0, 1, Rgb(203, 23, 67));
  hline.Create(this, false, 0, 1, Rgb(203, 23, 67));
  zone.Create(this, 116);
}

// Other message codes are ignored. The count and wParam let tests see that the splitter spoke and
// what it sent. The panes follow the bar only here; without this step they keep their constructor
// rects.
void ChartArea::OnMessage(WindowMessage& message) {
  if (message.code != UM_SPLITTER_MOVED) return;
  ++splitterMessages;
  lastSplitter = message.wParam;
  price->SetSize(splitter.GetFirstPaneRect());
  volume->SetSize(splitter.GetSecondPaneRect());
}

PairArea::PairArea(wxWindow* parent, const wxRect& rect)
    : wxPanel(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE) {
  const wxSize size = rect.GetSize();
  left = Pane(this, wxRect(0, 0, size.x / 2, size.y), wxColour(246, 232, 232));
  // The bar is 3 pixels wide between the panes. With width 400: left is 0..199 and right starts at
  // x 203 with width 197.
  right = Pane(this, wxRect(size.x / 2 + 3, 0, size.x - size.x / 2 - 3, size.y), wxColour(232, 240, 246));
  splitter.Create(this, true, left, right, 3, Rgb(50, 50, 50));
  splitter.PlaceBar(size.x / 2);
}

void PairArea::OnMessage(WindowMessage& message) {
  if (message.code != UM_SPLITTER_MOVED) return;
  ++splitterMessages;
  left->SetSize(splitter.GetFirstPaneRect());
  right->SetSize(splitter.GetSecondPaneRect());
}

Gallery::Gallery() : wxFrame(nullptr, wxID_ANY, "YUL controls", wxPoint(0, 0), wxSize(1280, 800)) {
  SetBackgroundColour(wxColour(238, 227, 197));
  // The state is whatever the button put in the event's int, such as a toggle's on or off.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { clicks.push_back({e.GetId(), e.GetInt()}); });
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { comboChanges.push_back(e.GetInt()); });

  // Buttons.
  toggle.SetMode(BitButtonLogic::kToggle);
  toggle.SetHoverImage(true);
  toggle.SetOnBitmapId(res::IDB_CAPTION_RESTORE);
  toggle.Create("MAX", 0, wxRect(10, 10, 20, 16), this, 201);
  toggle.SetBitmap(res::IDB_CAPTION_MAXIMISE);
  pressMove.SetMode(BitButtonLogic::kPressMove);
  pressMove.SetHandCursor(true);
  pressMove.Create("ARROW", 0, wxRect(40, 10, 18, 18), this, 202);
  pressMove.SetBitmap(res::IDB_COMBO_ARROW);
  hover.SetHoverImage(true);
  hover.Create("EXIT", 0, wxRect(70, 10, 17, 16), this, 203);
  hover.SetBitmap(res::IDB_CAPTION_CLOSE);

  const char* captions[] = {"월", "주", "일", "분"};
  for (int i = 0; i < 4; ++i) periods[i].Create(Utf8ToWx(captions[i]), wxRect(100 + 26 * i, 8, 25, 22), this, 101 + i);
  // Index 2 starts checked.
  periods[2].SetCheck(true);
  const ColorRef maColors[] = {Rgb(206, 32, 183), Rgb(7, 39, 174), Rgb(245, 176, 0), Rgb(1, 159, 66),
                               Rgb(119, 119, 119)};
  for (int i = 0; i < 5; ++i) {
    averages[i].Create("", wxRect(320 + 15 * i, 12, 13, 13), this, 106 + i);
    averages[i].SetFaceColor(maColors[i]);
  }
  averages[0].SetCheck(true);
  averages[2].SetCheck(true);
  research.Create(Utf8ToWx("재검색"), wxRect(100, 40, 75, 20), this, 128);

  // Combo boxes.
  minuteBox.Create(0, wxRect(220, 9, 50, 20), this, 105);
  // Exactly 8 items with selection 0; the combo tests count on both.
  for (const char* m : {"1분", "3분", "5분", "10분", "30분", "60분", "120분", "240분"}) minuteBox.AddString(Utf8ToWx(m));
  minuteBox.SetCurSel(0);
  // Given an item but no selection, so GetCurSel stays -1 and the box draws only its frame and
  // arrow.
  emptyBox.Create(0, wxRect(410, 9, 80, 20), this, 2549);
  emptyBox.AddString(Utf8ToWx("전체"));
  dateCombo.Create(0, wxRect(500, 9, 100, 20), this, 110);
  dateCombo.SetFont(FontNormal());
  // Fifteen dates with the last one selected, so the opened list starts scrolled to its end.
  for (int d = 20261201; d <= 20261215; ++d) dateCombo.AddString(std::to_string(d));
  dateCombo.SetCurSel(14);

  // Edits, in the login dialog's colours.
  idEdit.Create(this, 131, wxRect(620, 8, 120, 22));
  idEdit.SetColors(Rgb(40, 40, 40), Rgb(255, 255, 255));
  idEdit.SetValue("trader01");
  passwordEdit.Create(this, 132, wxRect(750, 8, 120, 22), wxTE_PASSWORD);
  passwordEdit.SetValue("secret");

  // Tips.
  tipDate.Create(this, wxRect(890, 10, 65, 15), 113, true);
  tipDate.SetColors(Rgb(255, 223, 114), Rgb(0, 0, 0));
  tipDate.SetText(u"2026/12/15");
  tipLong.Create(this, wxRect(965, 10, 120, 15), 114, true);
  tipLong.SetColors(Rgb(255, 223, 114), Rgb(0, 0, 0));
  tipLong.SetText(u"삼성전자 71,200 +500 (0.71%) 거래량 12,345,678");
  tipOhlc.Create(this, wxRect(1095, 8, 170, 90), 115, true);
  tipOhlc.SetColors(Rgb(240, 240, 240), Rgb(0, 0, 0));
  tipOhlc.SetMargin(10);
  tipOhlc.SetText(u"일자: 2026/12/15\n시가: 70,700\n고가: 71,500\n저가: 70,400\n종가: 71,200");

  // Chart area with its splitter, lines and zone; a vertical pair.
  chart = new ChartArea(this, wxRect(10, 110, 400, 300));
  chart->vline.MoveTo(200, 0);
  chart->hline.MoveTo(0, 120);
  chart->zone.SetSize(60, 40, 80, 100);
  chart->zone.Show();
  pair = new PairArea(this, wxRect(10, 420, 400, 150));

  // The tick list: no header, pinned columns, cell colours per tick.
  ticks.Create(this, 2291, wxRect(420, 110, 240, 180), CListCtrlEx::kNoHeader);
  ticks.InsertColumn(0, u"시간", CListCtrlEx::Align::kCenter, 70);
  ticks.InsertColumn(1, u"체결가", CListCtrlEx::Align::kRight, 76);
  ticks.InsertColumn(2, u"체결량", CListCtrlEx::Align::kRight, 74);
  for (int c = 0; c < 3; ++c) ticks.SetColumnFixed(c);
  // Each row is inserted at index 0, so the last tick made is the top row. The returned row index
  // is used for that row's texts and colours. Price colours cycle every 3 ticks and volume colours
  // every 2.
  for (int i = 0; i < 50; ++i) {
    const int row = ticks.InsertItem(0, Time(i));
    ticks.SetItemUserData(row, nullptr);
    ticks.SetCellColors(row, 0, Rgb(50, 50, 50));
    ticks.SetItemText(row, 1, Number(71000 + (i % 7) * 100));
    ticks.SetCellColors(row, 1, i % 3 == 0 ? Rgb(18, 73, 192) : Rgb(244, 35, 6));
    ticks.SetItemText(row, 2, Number(10 + i * 37));
    ticks.SetCellColors(row, 2, i % 2 == 0 ? Rgb(244, 35, 6) : Rgb(18, 73, 192));
  }

  // A report of 3000 rows and 12 columns; column 0 pinned, row 2 coloured.
  report.Create(this, 2292, wxRect(670, 110, 600, 460), CListCtrlEx::kGridLines);
  const char16_t* titles[] = {u"종목명", u"종목코드", u"현재가", u"대비", u"등락률", u"거래량",
                              u"포착가", u"알람가1", u"알람가2", u"시가", u"고가", u"저가"};
  for (int c = 0; c < 12; ++c)
    report.InsertColumn(c, titles[c], c < 2 ? CListCtrlEx::Align::kLeft : CListCtrlEx::Align::kRight, c == 0 ? 110 : 70);
  report.SetColumnFixed(0);
  const char16_t* names[] = {u"삼성전자", u"카카오게임즈", u"SK하이닉스", u"NAVER", u"셀트리온"};
  // Names cycle through the 5 entries. Codes count up from "005930", six digits wide. Columns 2 to
  // 11 hold 1000 × (r + 1) + c, so row 0, column 2 reads "1,002".
  for (int r = 0; r < 3000; ++r) {
    const int row = report.InsertItem(r, names[r % 5]);
    char code[8];
    std::snprintf(code, sizeof code, "%06d", 5930 + r);
    report.SetItemText(row, 1, std::u16string(code, code + 6));
    for (int c = 2; c < 12; ++c) report.SetItemText(row, c, Number(1000L * (r + 1) + c));
  }
  report.SetItemUserData(2, nullptr);
  // Row 2's item data is reached after SetItemUserData to give the whole row a pink background.
  report.GetItemData(2)->back = Rgb(255, 240, 240);
  report.SetCellColors(1, 2, Rgb(231, 17, 14));
  report.SetCellColors(1, 3, Rgb(30, 40, 235), Rgb(235, 240, 255));

  // The main frame's four-pane splitter, small.
  grid.CreateStatic(this, 2, 2);
  grid.SetSize(420, 300, 240, 270);
  const wxColour paneColors[] = {wxColour(60, 60, 60), wxColour(90, 90, 90), wxColour(120, 120, 120),
                                 wxColour(150, 150, 150)};
  // The panes are children of grid, since it lays them out.
  for (int i = 0; i < 4; ++i) gridPanes.push_back(Pane(&grid, wxRect(0, 0, 10, 10), paneColors[i]));
  grid.SetColumnInfo(0, 110, 40);
  grid.SetRowInfo(0, 150, 10);
  // Pane i goes to row i / 2 and column i % 2: 0 is top-left, 1 top-right, 2 bottom-left, 3
  // bottom-right. The layout is recalculated only after all four are set.
  for (int i = 0; i < 4; ++i) grid.SetPane(i / 2, i % 2, gridPanes[i]);
  grid.RecalcLayout();
}

}  // namespace yul::test
