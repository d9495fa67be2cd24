/*
 * Draws the ratio pane and keeps its list of minute points. A minute-history packet replaces the
 * whole list. While a day is loaded, each quote notice from the order-book view's window may
 * append one live point. Both paths call Redraw, and the paint handler rebuilds the plot
 * rectangle, draws the grid and stores it, then draws one bar per point against that grid. Paint
 * and size both recompute the plot, so the bars always use the current client size.
 */
#include "market/yul_view.h"

#include <string>

#include <wx/dcclient.h>
#include <wx/pen.h>

#include "market/model/hoga_quote_source.h"
#include "platform/ui/fonts.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/wx_color.h"
#include "platform/ui/wx_text.h"
#include "session/data_manager.h"
#include "session/protocol.h"
#include "session/window_messages.h"

namespace yul {
namespace {

using namespace ratio_pane;

wxString Number(int value) { return wxString::Format("%d", value); }

}  // namespace

bool CYULView::Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
                      const IPayloadDecoder& decoder) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
    return false;
  SetFont(FontLabel());
  m_pDataManager = &dataManager;
  m_pDecoder = &decoder;
  Bind(wxEVT_PAINT, &CYULView::OnPaint, this);
  Bind(wxEVT_SIZE, &CYULView::OnSize, this);
  m_registration.Attach(loop, *this);
  return true;
}

CYULView::~CYULView() { Detach(); }

void CYULView::Detach() { m_registration.Detach(); }

void CYULView::OnMessage(WindowMessage& message) {
  if (message.code == UM_PACKET_EVENT && message.wParam == static_cast<std::uintptr_t>(gbn::kMinuteHistory)) {
    const std::unique_ptr<Packet> packet = message.Take<Packet>();
    // A message without a packet leaves the pane empty rather than keeping the previous day.
    points = packet ? LoadMinuteHistory(packet->ViewValue(tag::DATA)) : std::vector<YUL>();
    Redraw();
    return;
  }
  if (message.code == UM_QUOTE_CHANGED) {
    // Only the order-book view's notices count, and only with a day loaded.
    if (m_pQuoteSource == nullptr || points.empty()) return;
    const WindowHandle from = m_pQuoteSource->QuoteWindow();
    if (from == kNoWindow || message.wParam != from) return;
    const HogaQuoteCopy copy = m_pQuoteSource->CopyQuote();
    // Without a data manager the business date passed on is 0.
    const std::int32_t date = m_pDataManager != nullptr ? m_pDataManager->GetBusinessDate() : 0;
    // LiveMinutePoint decides from the existing points, the date and the quote's time whether this
    // push opens a new minute. When it returns nothing, the pane is not repainted.
    if (std::optional<YUL> point = LiveMinutePoint(points, date, copy.time, copy.quote.totalBid, copy.quote.totalAsk)) {
      points.push_back(std::move(*point));
      Redraw();
    }
  }
}

void CYULView::OnSize(wxSizeEvent& event) {
  event.Skip();
  const wxSize client = GetClientSize();
  plot = PlotRect(client.x, client.y);
  pixelsPerSecond = ratio_pane::PixelsPerSecond(plot);
}

void CYULView::OnPaint(wxPaintEvent&) {
  wxPaintDC target(this);
  CMemoryDC dc(target);
  PaintAll(dc);
}

void CYULView::PaintAll(wxDC& dc) {
  const wxSize client = GetClientSize();
  // Recomputed here as well as in OnSize, so a paint that comes before any size event still uses
  // the current size.
  plot = PlotRect(client.x, client.y);
  pixelsPerSecond = ratio_pane::PixelsPerSecond(plot);
  DrawGrid(dc);
  DrawBars(dc);
}

void CYULView::DrawGrid(wxDC& dc) {
  const wxSize client = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(0, 0, client.x, client.y);
  const wxFont oldFont = dc.GetFont();
  const wxPen oldPen = dc.GetPen();
  dc.SetFont(FontLabel());
  dc.SetTextForeground(*wxBLACK);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetPen(wxPen(ToWxColour(kGridLine), 1));

  grid = GridOf(plot);
  const int n = grid.steps;
  const int u = grid.unit;
  // A label right-aligned in the column left of the plot, at the top of its
  // 12-pixel box.
  const auto label = [&](int value, int boxTop) {
    const wxString text = Number(value);
    const wxSize size = dc.GetTextExtent(text);
    dc.DrawText(text, plot.left - 3 - size.x, boxTop);
  };
  // Lines below the middle start at i = 1, because the i = 0 loop below draws the middle line.
  // Every third line gets a label.
  for (int i = 1; i < n; ++i) {
    const int y = grid.midY + i * u;
    dc.DrawLine(plot.left, y, plot.right, y);
    // The 12-px label box is centred on its line: its top is 6 px above it.
    if (i % 3 == 0) label(i, y - 6);
  }
  for (int i = 0; i < n; ++i) {
    const int y = grid.midY - i * u;
    dc.DrawLine(plot.left, y, plot.right, y);
    // Upper labels sit one unit higher, relative to their line. For example, with unit 10 and i =
    // 3, the line is at midY − 30 and the label box top is at midY − 34.
    if (i % 3 == 0) label(i, grid.midY + 6 - (i + 1) * u);
  }
  dc.DrawLine(plot.left, grid.lowerY, plot.left, grid.upperY);
  dc.DrawLine(plot.right, grid.lowerY, plot.right, grid.upperY);
  // 16:00 falls right of the plot: the day closes at 15:30.
  for (int k = 0; k <= 7; ++k) {
    // Eight hour lines, k = 0 to 7, are labelled 9 to 16. Each label is centred on its line, 4 px
    // above the plot's bottom.
    const int x = XOfHour(k, plot);
    dc.DrawLine(x, grid.lowerY, x, grid.upperY);
    const wxString text = Number(9 + k);
    const wxSize size = dc.GetTextExtent(text);
    dc.DrawText(text, x - size.x / 2, plot.bottom - 4);
  }
  // Restores the pen and font that were saved above.
  dc.SetPen(oldPen);
  dc.SetFont(oldFont);
}

void CYULView::DrawBars(wxDC& dc) {
  const int width = GetClientSize().x;
  dc.SetPen(*wxTRANSPARENT_PEN);
  for (const YUL& point : points) {
    const Bar bar = BarOf(point, plot, grid);
    // A stamp far outside the day has an x no window reaches.
    if (bar.x < -1 || bar.x > width || bar.bottom <= bar.top) continue;
    dc.SetBrush(wxBrush(ToWxColour(bar.color)));
    // Each point is one pixel wide and runs from bar.top to bar.bottom. A zero or negative height
    // is skipped above.
    dc.DrawRectangle(static_cast<int>(bar.x), bar.top, 1, bar.bottom - bar.top);
  }
}

}  // namespace yul
