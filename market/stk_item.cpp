/*
 * Draws one stock record as a tile. SetStock binds a CKJData and writes this window's handle into
 * its tile field, so the dispatcher posts that record's packet events here. Each paint copies the
 * record under the reader into m_copy and draws the chart, heat strip, quote lines and header from
 * that copy only. Pointer events from the tile, its crosshair and its price label keep m_point and
 * m_pointerInside up to date. A 100 ms hover timer then moves the crosshair, price label and
 * candle popup, and a one-second timer shows the heat-cell tip. A press posts the stock's select
 * message to the top bar, and the wheel goes to the parent.
 */
#include "market/stk_item.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/pen.h>
#include <wx/toplevel.h>

#include "controls/cell_text.h"
#include "market/model/record_reader.h"
#include "market/model/tile_chart_plan.h"
#include "market/model/tile_heat.h"
#include "market/model/tile_texts.h"
#include "platform/core/text_number.h"
#include "platform/ui/fonts.h"
#include "platform/ui/frame_pen.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/wx_color.h"
#include "platform/ui/wx_text.h"
#include "resources/resource_ids.h"
#include "session/data_manager.h"
#include "session/kj_data.h"
#include "session/protocol.h"
#include "session/select_stock_message.h"
#include "session/window_messages.h"

namespace yul {
namespace {

const wxColour kBackground(218, 218, 218);
const wxColour kText(50, 50, 50);
const wxColour kUp(231, 17, 14);
const wxColour kDown(30, 40, 235);
const wxColour kMa5(206, 32, 183);
const wxColour kMa20(245, 176, 0);
const wxColour kPriceLine(160, 1, 35);
const wxColour kCaptureLabel(203, 23, 67);
const wxColour kAlarmLabel(241, 100, 21);
const wxColour kQuoteUp(207, 0, 0);
const wxColour kQuoteDown(0, 0, 184);
const wxColour kHeaderGrey(128, 128, 128);
constexpr int kBadgeWidth = 28;
constexpr int kBadgeStep = 29;
constexpr int kLineHeight = 17;

wxRect ToWxRect(const Rect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

void Fill(wxDC& dc, const Rect& r, const wxBrush& brush) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  dc.SetBrush(brush);
  dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());
}

}  // namespace

// Not Detach: the data manager, and with it the records, may be gone by the
// time the toolkit deletes the windows. The owner detaches the tile first.
CSTKItem::~CSTKItem() { m_registration.Detach(); }

bool CSTKItem::Create(wxWindow* parent, int id, const wxRect& rect, IEventLoop& loop, CDataManager& dataManager,
                      const IRecordReader& reader) {
  // The paint handler fills the whole client itself, so no background is erased first.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
  m_pLoop = &loop;
  m_pDataManager = &dataManager;
  m_pReader = &reader;
  // Layout comes before the crosshair is made, because the crosshair's width is read from the
  // laid-out price area.
  Layout();
  m_askHeavyBadge = LoadResourceBitmap(res::IDB_TILE_ASK_HEAVY);
  m_nearBadge = LoadResourceBitmap(res::IDB_TILE_NEAR);

  m_crosshair.Create(this, false, m_geometry.priceArea.Width(), 1, Rgb(203, 23, 67));
  // The labels start outside the client area, so they show nothing until the hover places them.
  const wxRect offScreen(-45, -15, 45, 15);
  m_priceLabel.Create(this, offScreen, kPriceLabelId);
  m_priceLabel.SetColors(Rgb(255, 223, 114), Rgb(0, 0, 0));
  m_ohlcPopup.Create(this, offScreen, kOhlcPopupId);
  m_ohlcPopup.SetColors(Rgb(240, 240, 240), Rgb(0, 0, 0));
  m_ohlcPopup.SetMargin(10);
  m_ohlcPopup.Hide();
  m_heatTip.Create(this, offScreen, wxID_ANY);
  m_heatTip.SetColors(Rgb(255, 255, 225), Rgb(0, 0, 0));
  m_heatTip.SetMargin(2);
  m_heatTip.Hide();

  Bind(wxEVT_PAINT, &CSTKItem::OnPaint, this);
  Bind(wxEVT_SIZE, &CSTKItem::OnSize, this);
  Bind(wxEVT_SHOW, &CSTKItem::OnShow, this);
  Bind(wxEVT_LEFT_DOWN, &CSTKItem::OnPress, this);
  // The crosshair lies over the chart, so a press on it must select as well.
  m_crosshair.Bind(wxEVT_LEFT_DOWN, &CSTKItem::OnPress, this);
  // The pointer can be over the crosshair or the price label as well as the tile; OnPointer
  // converts their positions into tile coordinates.
  BindPointer(*this);
  BindPointer(m_crosshair);
  BindPointer(m_priceLabel);
  // Attached last, so no timer or message reaches a tile whose children are not yet made.
  m_registration.Attach(loop, *this);
  return true;
}

void CSTKItem::BindPointer(wxWindow& window) {
  window.Bind(wxEVT_ENTER_WINDOW, &CSTKItem::OnPointer, this);
  window.Bind(wxEVT_LEAVE_WINDOW, &CSTKItem::OnPointer, this);
  window.Bind(wxEVT_MOTION, &CSTKItem::OnPointer, this);
  window.Bind(wxEVT_MOUSEWHEEL, &CSTKItem::OnWheel, this);
}

void CSTKItem::Detach() {
  // A record still naming this tile would have the dispatcher tell a handle
  // that is gone (or, later, another window that gets its number). The tile
  // lets the record go with it, so it never reads it again either.
  if (m_pRecord != nullptr && m_registration.IsAttached()) {
    WindowHandle mine = Handle();
    // The exchange clears the field only while it still holds this window's handle; a record that
    // another tile has taken is left alone.
    m_pRecord->tile.compare_exchange_strong(mine, kNoWindow);
  }
  m_pRecord = nullptr;
  m_hoverTicking = false;  // its timers stop with the registration
  m_registration.Detach();
}

void CSTKItem::SetStock(CKJData* record) {
  CKJData* previous = m_pRecord;
  m_pRecord = record;
  // A record names only the window that shows it, or the dispatcher would
  // tell this window of the previous record's pushes. One that another
  // window has taken meanwhile keeps naming that one.
  if (previous != nullptr && previous != record) {
    WindowHandle mine = Handle();
    previous->tile.compare_exchange_strong(mine, kNoWindow);
  }
  StartAfresh();
  // An unbound tile has nothing to hover over, so the hover tick stops.
  if (record == nullptr) {
    StopHoverTick();
    Refresh(false);
    return;
  }
  // A plain store, so the newest tile to bind a record takes it from any other.
  record->tile.store(Handle());
  std::int32_t windowEnd = 0;
  // The series window end is read under the reader; a record without a series leaves it at 0.
  m_pReader->Read([&] {
    if (CTickSeries* series = record->series.get()) {
      series->ClampWindowEnd();
      windowEnd = series->WindowEnd();
    }
  });
  m_geometry.SetWindowEnd(windowEnd);
  // Bound under a pointer that rests on the tile: it hovers at once, and the
  // heat tip shows after its second of rest.
  if (m_pointerInside) {
    StartHoverTick();
    if (m_geometry.heatStrip.Contains(m_point.x, m_point.y)) ArmHeatTip();
  }
  Refresh(false);
}

// Nothing the hover showed or kept of the previous record survives: until
// the next paint there is no copy to hover over, and the heat tip's cell and
// text are read again from the new values.
void CSTKItem::StartAfresh() {
  HideHover();
  m_copy = TileRecordCopy{};
  m_heatValues = {};
  // -1 matches no cell, so the first rest over any cell reads its text again. (-1, -1) is never a
  // pointer position inside the tile, so the next tick counts as movement rather than rest.
  m_lastHeatCell = -1;
  m_heatTipText.clear();
  m_lastPoint = wxPoint(-1, -1);
}

void CSTKItem::ArmHeatTip() {
  m_registration.SetTimer(kHeatTipTimer, std::chrono::milliseconds(1000));
  // The flag tells HideHover and OnPointer that a heat-tip timer is pending and must be killed.
  m_heatTipArmed = true;
}

void CSTKItem::StartHoverTick() {
  // The flag keeps motion events from setting the timer again while it already runs.
  if (m_hoverTicking) return;
  m_hoverTicking = true;
  m_registration.SetTimer(kHoverTimer, std::chrono::milliseconds(100));
}

void CSTKItem::StopHoverTick() {
  if (!m_hoverTicking) return;
  m_hoverTicking = false;
  m_registration.KillTimer(kHoverTimer);
}

void CSTKItem::SetHeader(bool hasHeader) {
  if (m_geometry.hasHeader == hasHeader) return;
  m_geometry.hasHeader = hasHeader;
  Layout();
  Refresh(false);
}

bool CSTKItem::Layout() {
  const wxSize client = GetClientSize();
  // The geometry is rebuilt from the client size, keeping the current header flag.
  m_geometry.Layout(client.x, client.y, m_geometry.hasHeader);
  return true;
}

TileRecordCopy CSTKItem::ReadCopy() const {
  TileRecordCopy copy;
  // Taken under the reader, so painting and hovering read a private copy rather than the shared
  // record; an unbound tile gives a default copy.
  if (CKJData* record = m_pRecord) m_pReader->Read([&] { copy = CopyTileRecord(record); });
  return copy;
}

void CSTKItem::PaintTo(wxDC& dc) {
  // The hover works from the copy of the last paint until the next paint.
  m_copy = ReadCopy();
  const wxSize client = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(kBackground));
  dc.DrawRectangle(0, 0, client.x, client.y);
  DrawChart(dc);
  DrawHeatStrip(dc);
  DrawQuoteText(dc);
  // The header comes last, because its date is drawn over the top left corner of the price area.
  DrawHeader(dc);
}

void CSTKItem::DrawChart(wxDC& dc) {
  const TileGeometry& g = m_geometry;
  dc.SetPen(FramePen(*wxBLACK));
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(ToWxRect(g.priceArea));
  dc.DrawRectangle(ToWxRect(g.volumeArea));
  const TileChartPlan plan = PlanTileChart(g, m_copy);
  // When the plan has nothing to draw, both area frames stay drawn, empty and white.
  if (!plan.drawn) return;

  dc.SetPen(*wxTRANSPARENT_PEN);
  const wxBrush up(kUp);
  const wxBrush down(kDown);
  for (const TileCandleMarks& m : plan.candles) {
    const wxBrush& body = m.bodyTone == CandleTone::kUp ? up : down;
    Fill(dc, m.body, body);
    Fill(dc, m.wick, body);
    Fill(dc, m.volume, m.volumeTone == CandleTone::kUp ? up : down);
  }
  for (const auto* line : {&plan.ma5, &plan.ma20}) {
    // The two lines are told apart by address: ma5 gets kMa5, ma20 gets kMa20.
    dc.SetPen(wxPen(line == &plan.ma5 ? kMa5 : kMa20, 1));
    for (const TileSegment& s : *line) dc.DrawLine(s.from.x, s.from.y, s.to.x, s.to.y);
  }

  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetFont(FontLabel());
  dc.SetTextForeground(*wxWHITE);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const wxBrush lineBrush(kPriceLine);
  for (const TilePriceLine& p : plan.priceLines) {
    Fill(dc, {g.pricePlot.left, p.y, g.pricePlot.right, p.y + 1}, lineBrush);
    const wxSize extent = dc.GetTextExtent(ToWx(p.text));
    const int h = extent.y;
    // The label is centred on the line. With text 15 high it spans y - 5 to y + 11, one pixel
    // wider than the text.
    const Rect label{g.pricePlot.left, p.y - (h - 4) / 2, g.pricePlot.left + extent.x + 1, p.y + h - 4};
    Fill(dc, label, wxBrush(p.capture ? kCaptureLabel : kAlarmLabel));
    DrawCellText(dc, p.text, ToWxRect(label), TextAlign::kCenter, 0, {extent.x, h});
  }
}

void CSTKItem::DrawHeatStrip(wxDC& dc) {
  const TileGeometry& g = m_geometry;
  dc.SetPen(*wxTRANSPARENT_PEN);
  Fill(dc, g.heatStrip, wxBrush(kBackground));
  const int w = g.HeatCellWidth();
  const int top = g.HeatCellTop();
  for (int k = 0; k < TileGeometry::kHeatCells; ++k) {
    Fill(dc, {g.HeatCellLeft(k), top, g.HeatCellLeft(k) + w, top + TileGeometry::kHeatCellHeight}, *wxWHITE_BRUSH);
  }
  // White cells are always drawn; red is added only for a bound, valid copy with heat text.
  const bool painted = m_copy.bound && m_copy.valid == 1 && !m_copy.YUL_YMD.empty();
  const TileHeat heat = painted ? ParseTileHeat(m_copy.YUL_YMD) : TileHeat{};
  // Kept so that the hover tip reads the same values that were painted; an unpainted strip leaves
  // them empty.
  m_heatValues = heat.values;
  if (heat.pieces == 0) return;
  // Red at the piece's opacity over the white cell.
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  for (int k = 0; k < heat.pieces; ++k) {
    const int a = heat.alpha[static_cast<std::size_t>(k)];
    const int x = g.HeatCellLeft(k);
    if (gc != nullptr) {
      gc->SetPen(*wxTRANSPARENT_PEN);
      gc->SetBrush(wxBrush(wxColour(255, 0, 0, static_cast<unsigned char>(a))));
      gc->DrawRectangle(x, top, w, TileGeometry::kHeatCellHeight);
    } else {
      // Without a graphics context the blend is computed here. Red at alpha a over white is (255,
      // 255 - a, 255 - a), so a = 100 gives (255, 155, 155).
      const auto c = static_cast<unsigned char>(255 - a);
      Fill(dc, {x, top, x + w, top + TileGeometry::kHeatCellHeight}, wxBrush(wxColour(255, c, c)));
    }
  }
}

void CSTKItem::DrawQuoteText(wxDC& dc) {
  const TileGeometry& g = m_geometry;
  dc.SetPen(*wxTRANSPARENT_PEN);
  Fill(dc, g.textArea, wxBrush(kBackground));
  const TileRecordCopy& c = m_copy;
  // Only the background is drawn unless the record is bound and its quote is valid.
  if (!c.bound || !c.hasQuote || c.quote.valid != 1) return;
  int x = g.tileRect.left + 1;
  const int y = g.volumeArea.bottom + 2;
  if (c.nearCapture) {
    if (m_nearBadge.IsOk()) dc.DrawBitmap(m_nearBadge, x, y);
    // Each badge moves the text 29 pixels, its 28 plus a one-pixel gap, even when its bitmap
    // failed to load. With both badges the name starts at left + 59.
    x += kBadgeStep;
  }
  if (c.askHeavy) {
    if (m_askHeavyBadge.IsOk()) dc.DrawBitmap(m_askHeavyBadge, x, y);
    x += kBadgeStep;
  }
  static_assert(kBadgeStep == kBadgeWidth + 1);
  dc.SetFont(FontNormal());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(kText);
  DrawCellText(dc, TileNameLine(c.HNAME, c.SHCODE), wxRect(x, y, g.tileRect.right - x, kLineHeight),
               TextAlign::kLeft, 0);
  switch (QuoteToneOf(c.quote.sign)) {
    case QuoteTone::kUp: dc.SetTextForeground(kQuoteUp); break;
    case QuoteTone::kDown: dc.SetTextForeground(kQuoteDown); break;
    case QuoteTone::kFlat: break;
  }
  // The quote line starts at x 1 on the next line, not after the badges.
  DrawCellText(dc, TileQuoteLine(c.quote.price, c.quote.sign, c.quote.change, c.quote.rate),
               wxRect(1, y + kLineHeight, g.tileRect.right - 1, kLineHeight), TextAlign::kLeft, 0);
}

void CSTKItem::DrawHeader(wxDC& dc) {
  if (!m_geometry.hasHeader || !m_copy.bound) return;
  const int right = m_geometry.tileRect.right;
  dc.SetFont(FontNormal());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(kText);
  DrawCellText(dc, m_copy.SOC, wxRect(1, 1, right - 1, 17), TextAlign::kLeft, 0);
  // REGDT is drawn in kQuoteUp when TileHeaderDateInMonth holds for it and the business date, and
  // in grey otherwise.
  const bool inMonth = TileHeaderDateInMonth(m_copy.REGDT, m_pDataManager->GetBusinessDate());
  dc.SetTextForeground(inMonth ? kQuoteUp : kHeaderGrey);
  // Over the top left corner of the price area.
  DrawCellText(dc, TileHeaderDate(m_copy.REGDT), wxRect(5, 23, right + 4 - 5, 17), TextAlign::kLeft, 0);
}

// Both lookups read the painted copy's series and give nothing when there is none.
std::u16string CSTKItem::PriceAtY(int x, int y) const {
  if (!m_copy.hasSeries) return {};
  return m_geometry.PriceAtY(x, y, m_copy.series);
}

const TICK* CSTKItem::CandleAtX(int x, int y) const {
  if (!m_copy.hasSeries) return nullptr;
  return m_geometry.CandleAtX(x, y, m_copy.series);
}

void CSTKItem::OnQuotePush() {
  CKJData* record = m_pRecord;
  if (record == nullptr) return;
  std::int32_t changed = 0;
  // Only a push that changed the price repaints; the flag is read under the reader.
  m_pReader->Read([&] { changed = record->priceChanged; });
  if (changed != 0) Refresh(false);
}

void CSTKItem::OnMessage(WindowMessage& message) {
  if (message.code != UM_PACKET_EVENT) return;
  if (message.wParam == static_cast<std::uintptr_t>(gbn::kRealTime)) {
    OnQuotePush();
  } else if (message.wParam == static_cast<std::uintptr_t>(gbn::kYulYmdUpdate)) {
    RefreshRect(ToWxRect(m_geometry.heatStrip), false);
  }
}

void CSTKItem::OnTimer(std::uint32_t timerId) {
  if (timerId == kHoverTimer) {
    HoverTick();
  } else if (timerId == kHeatTipTimer) {
    ShowHeatTip();
  }
}

void CSTKItem::HideHover() {
  m_crosshair.Hide();
  if (m_priceLabel.IsShown()) m_priceLabel.SetText(u"");
  if (m_ohlcPopup.IsShown()) m_ohlcPopup.Hide();
  if (m_heatTip.IsShown()) m_heatTip.Hide();
  // A pending heat-tip timer is killed so that it cannot show the tip after the hover has ended.
  if (m_heatTipArmed) {
    m_registration.KillTimer(kHeatTipTimer);
    m_heatTipArmed = false;
  }
}

// Every 100 ms while the pointer is over the bound tile, and once after it
// has left, which hides what the hover showed and stops the tick: a board
// of idle tiles has no timer running. The pointer is followed by events,
// never asked for.
void CSTKItem::HoverTick() {
  if (!m_pointerInside) {
    HideHover();
    StopHoverTick();
    return;
  }
  // A tile no longer shown on screen is treated as left, so the hover clears and the tick stops.
  if (!IsShownOnScreen()) {
    m_pointerInside = false;
    HideHover();
    StopHoverTick();
    return;
  }
  // Without a valid copy, or outside the active top-level window, the tick does nothing and waits
  // for the next one.
  if (m_copy.valid != 1) return;
  auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
  if (top == nullptr || !top->IsActive()) return;

  const TileGeometry& g = m_geometry;
  const wxPoint p = m_point;
  // Rest means the same point at two ticks 100 ms apart.
  if (p == m_lastPoint) {
    // At rest for a tick.
    if (g.heatStrip.Contains(p.x, p.y)) {
      const int j = g.HeatCellAt(p.x);
      // A new cell replaces the tip text and updates a shown tip in place; a j below 0 keeps the
      // old text.
      if (j >= 0 && j != m_lastHeatCell) {
        m_lastHeatCell = j;
        m_heatTipText = IntToText(m_heatValues[static_cast<std::size_t>(j)]);
        if (m_heatTip.IsShown()) m_heatTip.SetText(m_heatTipText);
      }
    }
    if (g.priceArea.Contains(p.x, p.y)) {
      if (const TICK* c = CandleAtX(p.x, p.y)) {
        const auto q = m_copy.hasSeries ? g.PriceAt(p.y, m_copy.series) : std::nullopt;
        // The popup shows only when the pointer's price lies between the candle's low and high,
        // each widened by 0.001%. A high of 10000 still counts up to 10000.1.
        if (q && c->high * (1 + 0.00001) > static_cast<double>(*q) && c->low * (1 - 0.00001) < static_cast<double>(*q)) {
          const wxPoint at = ClientToScreen(p) + wxPoint(5, 5);
          // 150 x 90 at least; the lines in our font may need more.
          const std::u16string text = CandlePopupText(*c);
          const wxSize size = m_ohlcPopup.FittingSize(text, wxSize(150, 90));
          m_ohlcPopup.SetSize(at.x, at.y, size.x, size.y, wxSIZE_ALLOW_MINUS_ONE);
          m_ohlcPopup.SetText(text);
        } else {
          m_ohlcPopup.SetText(u"");
        }
      }
    }
  }
  // The crosshair and price label follow the pointer on every tick, whether it moves or rests.
  if (g.priceArea.Contains(p.x, p.y)) {
    m_crosshair.MoveTo(p.x, p.y);
    const std::u16string t = PriceAtY(p.x, p.y);
    if (!t.empty()) {
      m_priceLabel.SetText(t);
      // The label is 6 pixels per character plus one character: a six-character price gives a
      // label 42 wide and 15 high at the plot's left.
      PlaceWindow(m_priceLabel, g.pricePlot.left, p.y, static_cast<int>(t.size() + 1) * 6, 15);
    }
  } else {
    m_crosshair.Hide();
    if (m_priceLabel.IsShown()) m_priceLabel.SetText(u"");
    if (m_ohlcPopup.IsShown()) m_ohlcPopup.Hide();
  }
  m_lastPoint = p;
}

void CSTKItem::ShowHeatTip() {
  // One-shot: the timer is killed first. The pointer is checked again because it may have left the
  // strip during the second.
  m_registration.KillTimer(kHeatTipTimer);
  m_heatTipArmed = false;
  if (m_pRecord == nullptr || !m_pointerInside || !m_geometry.heatStrip.Contains(m_point.x, m_point.y)) return;
  // The text is set only when the hover has rested on a cell.
  if (m_heatTipText.empty()) return;
  const wxPoint at = ClientToScreen(m_point) + wxPoint(5, 20);
  // The tip is (length + 2) * 6 wide and 16 high, placed 5 right of and 20 below the pointer on
  // screen.
  m_heatTip.SetSize(at.x, at.y, static_cast<int>(m_heatTipText.size() + 2) * 6, 16, wxSIZE_ALLOW_MINUS_ONE);
  m_heatTip.SetText(m_heatTipText);
}

void CSTKItem::OnPaint(wxPaintEvent&) {
  wxPaintDC target(this);
  CMemoryDC dc(target);
  PaintTo(dc);
}

void CSTKItem::OnSize(wxSizeEvent& event) {
  Layout();
  // Skipped so the default size handling still runs.
  event.Skip();
}

void CSTKItem::OnPointer(wxMouseEvent& event) {
  event.Skip();
  auto* from = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (event.GetEventType() == wxEVT_LEAVE_WINDOW) {
    // Leaving only clears the flag; the next hover tick hides what was shown and stops.
    m_pointerInside = false;
    return;
  }
  wxPoint p = event.GetPosition();
  // A child's event position is in the child's own coordinates. Adding the child's position gives
  // tile coordinates: (10, 0) on a crosshair at (30, 50) becomes (40, 50).
  if (from != nullptr && from != this) p += from->GetPosition();
  m_point = p;
  const wxSize size = GetSize();
  // A 3-pixel border counts as outside: on a 200 by 150 tile, only x 3 to 196 and y 3 to 146 count
  // as inside.
  m_pointerInside = p.x >= 3 && p.y >= 3 && p.x < size.x - 3 && p.y < size.y - 3;
  if (m_pointerInside && m_pRecord != nullptr) StartHoverTick();
  // The heat value shows after the pointer has rested a second over the strip.
  if (m_pointerInside && m_pRecord != nullptr && m_geometry.heatStrip.Contains(p.x, p.y)) {
    // A tip that is already shown is not re-armed, so resting keeps it up.
    if (!m_heatTip.IsShown()) ArmHeatTip();
  } else {
    if (m_heatTip.IsShown()) m_heatTip.Hide();
    if (m_heatTipArmed) {
      m_registration.KillTimer(kHeatTipTimer);
      m_heatTipArmed = false;
    }
  }
}

// The press, not the click, selects: with a record bound, its code's master
// entry is copied and sent to the top bar.
void CSTKItem::OnPress(wxMouseEvent& event) {
  event.Skip();
  if (m_heatTip.IsShown()) m_heatTip.Hide();
  CKJData* record = m_pRecord;
  if (record == nullptr) return;
  std::u16string code;
  // The code is read under the reader; nothing is posted when no select message can be made for
  // it.
  m_pReader->Read([&] { code = record->SHCODE; });
  if (auto message = MakeSelectStockMessage(*m_pDataManager, code)) {
    m_pLoop->Post(m_pDataManager->TopBar(), std::move(*message));
  }
}

// The tile scrolls nothing itself: its owner (the tile board) does.
void CSTKItem::OnWheel(wxMouseEvent& event) {
  wxWindow* parent = GetParent();
  if (parent == nullptr) {
    event.Skip();
    return;
  }
  // A copy is marked as the parent's, so the board handles it as its own wheel event. If the
  // parent does not handle it, the original event goes on.
  wxMouseEvent forwarded(event);
  forwarded.SetEventObject(parent);
  forwarded.SetId(parent->GetId());
  if (!parent->GetEventHandler()->ProcessEvent(forwarded)) event.Skip();
}

void CSTKItem::OnShow(wxShowEvent& event) {
  event.Skip();
  // Hiding the tile ends the hover at once, as leaving would on the next tick.
  if (!event.IsShown()) {
    m_pointerInside = false;
    HideHover();
    StopHoverTick();
  }
}

}  // namespace yul
