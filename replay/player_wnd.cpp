/*
 * Builds the player pane: a PlayerCore that does the work, and the children it drives through the
 * IPlayerSurface methods here, which are two search boxes, the book, two charts split by a bar,
 * the control bar and a hidden load panel. Create makes the children in a fixed order and starts
 * playback last; Close stops the core, which joins the tick thread, and only then detaches each
 * child from the loop. Every message but this splitter's move, and every timer, goes to the core.
 * Layout follows the client size and the splitter's ratio; painting covers the header strip and
 * the quote header.
 */
#include "replay/player_wnd.h"

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/toplevel.h>
#include <wx/pen.h>

#include "controls/tab_order.h"
#include "platform/ui/fonts.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/resource_images.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/wx_color.h"
#include "platform/ui/wx_text.h"
#include "replay/core/player_layout.h"
#include "replay/core/quote_header.h"
#include "resources/resource_ids.h"
#include "session/data_manager.h"
#include "session/protocol.h"
#include "session/window_messages.h"

namespace yul {
namespace {

const wxColour kBackground(58, 58, 58);
const wxColour kStripLine(50, 50, 50);

wxRect ToWxRect(const Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }
void Place(wxWindow& child, const Rect& r) { child.SetSize(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

bool CPlayerWnd::Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
                        const IPayloadDecoder& decoder, IHttpClient& http, std::string webBase,
                        DownloadSettings download) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
  // The core gets this window as its surface; the handle Attach returns is what the search boxes
  // and the control bar are given as their owner.
  m_core = std::make_unique<PlayerCore>(loop, dataManager, decoder, http, std::move(webBase),
                                        static_cast<IPlayerSurface&>(*this), download);
  const WindowHandle self = m_core->Attach();

  // The order of creation: the two search boxes, the book, the charts, the
  // control bar, the splitter, then the hidden load panel.
  if (!m_wndCodeBox.CreateBox(ToWxRect(player_layout::kCodeBox), this, kCodeBoxId, res::IDB_SEARCH_BUTTON,
                              res::IDB_COMBO_ARROW, loop, dataManager, self) ||
      !m_wndNameBox.CreateBox(ToWxRect(player_layout::kNameBox), this, kNameBoxId, 0, 0, loop, dataManager, self))
    return false;
  m_wndCodeBox.Edit().SetFont(FontNormal());
  m_wndNameBox.Edit().SetFont(FontNormal());
  // These creation rectangles are only starting places; LayoutChildren moves the book, the control
  // bar and the charts at each size event.
  if (!m_wndBook.Create(this, kBookId, wxRect(0, 30, 580, 726), loop, m_core->m_book)) return false;
  if (!m_wndUpperChart.Create(this, kUpperChartId, ToWxRect(player_layout::kUpperChartAtCreation), loop, dataManager) ||
      !m_wndLowerChart.Create(this, kLowerChartId, wxRect(580, 405, 680, 265), loop, dataManager))
    return false;
  if (!m_wndCtrl.Create(this, CPlayCtrl::kId, wxRect(582, 670, 692, 136), loop, dataManager, m_core->m_play, self))
    return false;
  // The splitter comes after both charts, since it takes pointers to them.
  m_wndSplitter.Create(this, false, &m_wndUpperChart, &m_wndLowerChart, player_layout::kSplitterThickness, Rgb(0, 0, 0));
  // These ids are how ChartPeriod and the chart callbacks below pick the upper or the lower chart.
  m_wndUpperChart.m_nChartId = PlayerCore::kUpperChartId;
  m_wndLowerChart.m_nChartId = PlayerCore::kLowerChartId;
  m_wndUpperChart.SetPeriod(period::kDay);
  m_wndLowerChart.SetPeriod(period::kMin1);
  m_wndCodeBox.BindLists(true, true);
  m_wndNameBox.BindLists(true, false);
  m_bmpHeader = LoadResourceBitmap(res::IDB_TOP_BAR_BACKGROUND);
  // As the top bar's quote strip: bold, by cell height.
  m_fontLarge = MakeFontByCellHeight(FontNormal(), 18, true);
  m_fontSmall = MakeFontByCellHeight(FontNormal(), 12, true);
  if (!m_wndLoad.Create(this, loop)) return false;
  // Tab walks the window's keyboard controls from either search box on.
  MoveFocusOnTabInside(*this);

  Bind(wxEVT_PAINT, &CPlayerWnd::OnPaint, this);
  Bind(wxEVT_SIZE, &CPlayerWnd::OnSize, this);
  // Last: the tick reads what was built above.
  m_core->StartPlayback();
  return true;
}

CPlayerWnd::~CPlayerWnd() { Close(); }

void CPlayerWnd::Close() {
  // The tick thread stops and is joined here, before any child or store
  // goes; the core's Close does that first.
  if (m_core) m_core->Close();
  m_wndBook.Detach();
  m_wndUpperChart.Detach();
  m_wndLowerChart.Detach();
  m_wndCodeBox.Detach();
  m_wndNameBox.Detach();
  m_wndLoad.Detach();
  m_wndCtrl.Detach();  // its timers read the core's play values
}

// ---- Messages ----

void CPlayerWnd::OnMessage(WindowMessage& message) {
  if (message.code == UM_SPLITTER_MOVED) {
    // Only the move of this window's own splitter, known by its address in wParam, re-places the
    // charts; the message stops here either way, so the core never sees it.
    if (message.wParam == reinterpret_cast<std::uintptr_t>(&m_wndSplitter)) PlaceCharts();
    return;
  }
  if (m_core) m_core->OnMessage(message);
}

void CPlayerWnd::OnTimer(std::uint32_t timerId) {
  if (m_core) m_core->OnTimer(timerId);
}

// ---- Layout ----

void CPlayerWnd::OnSize(wxSizeEvent& event) {
  event.Skip();
  LayoutChildren();
}

void CPlayerWnd::LayoutChildren() {
  // Size events can come before Create has made the core and the splitter; nothing is placed until
  // both exist.
  if (!m_core || m_wndSplitter.GetHandle() == nullptr) return;
  const wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
  // An iconized frame is not laid out; the next size event does it.
  if (top != nullptr && top->IsIconized()) return;
  const wxSize client = GetClientSize();
  // The split comes from the splitter's current ratio, so the charts keep the share the user
  // dragged to.
  const player_layout::Places p = player_layout::Layout(client.x, client.y, m_wndSplitter.GetRatio());
  Place(m_wndBook, p.book);
  Place(m_wndCtrl, p.ctrl);
  m_wndSplitter.SetLimits(ToWxRect(p.splitterLimits));
  // The splitter spans the limits' width at barY below their top, and MoveBar puts its bar at the
  // same place.
  m_wndSplitter.SetSize(p.splitterLimits.left, p.splitterLimits.top + p.barY, p.splitterLimits.Width(),
                        player_layout::kSplitterThickness);
  m_wndSplitter.MoveBar(p.splitterLimits.top + p.barY);
  PlaceCharts();
  // The load panel is re-centred only while it shows; ShowLoadPanel centres it whenever it is
  // shown again.
  if (m_wndLoad.IsShown()) Place(m_wndLoad, player_layout::CentredPanel(client.x, client.y));
}

// A chart the bar leaves no room is hidden, not left drawn where it was.
void CPlayerWnd::PlaceCharts() {
  PlacePane(m_wndUpperChart, m_wndSplitter.GetFirstPaneRect());
  PlacePane(m_wndLowerChart, m_wndSplitter.GetSecondPaneRect());
}

// ---- Painting ----

void CPlayerWnd::OnPaint(wxPaintEvent&) {
  wxPaintDC paint(this);
  const wxSize client = GetClientSize();
  // What the children leave uncovered below the strip: the player's
  // background.
  paint.SetPen(*wxTRANSPARENT_PEN);
  paint.SetBrush(wxBrush(kBackground));
  // The max keeps the height at zero when the client is shorter than the header.
  paint.DrawRectangle(0, player_layout::kHeaderHeight, client.x, std::max(0, client.y - player_layout::kHeaderHeight));

  // The header strip goes through a memory DC, at least one pixel wide, so it is never built over
  // an empty width.
  CMemoryDC dc(paint, wxRect(0, 0, std::max(client.x, 1), player_layout::kHeaderHeight));
  if (m_bmpHeader.IsOk()) {
    wxMemoryDC src(m_bmpHeader);
    // The bitmap is stretched to the full client width and the header height, whatever its own
    // size.
    dc.StretchBlit(0, 0, client.x, player_layout::kHeaderHeight, &src, 0, 0, m_bmpHeader.GetWidth(),
                   m_bmpHeader.GetHeight());
  }
  dc.SetPen(wxPen(kStripLine, 1));
  dc.DrawLine(player_layout::kBookRight + 1, 0, player_layout::kBookRight + 1, player_layout::kHeaderHeight);
  dc.DrawLine(0, player_layout::kHeaderHeight - 1, client.x, player_layout::kHeaderHeight - 1);
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(2, 4, 92, 20);
  dc.DrawRectangle(95, 4, 92, 20);
  DrawQuoteHeader(dc);
}

void CPlayerWnd::DrawQuoteHeader(wxDC& dc) {
  if (!m_core) return;
  // The quote is copied out of the core in one call, so the header is drawn from one snapshot.
  const PlayerCore::HeaderQuote h = m_core->CopyHeaderQuote();
  const QuoteHeaderTexts t = QuoteHeaderOf(h.quote, h.previousVolume);
  const Rect box = player_layout::kQuoteHeader;
  // The clip keeps the redraw inside the quote header; the whole bitmap is stretched into that
  // box, not just the matching slice of the strip.
  wxDCClipper clip(dc, ToWxRect(box));
  if (m_bmpHeader.IsOk()) {
    wxMemoryDC src(m_bmpHeader);
    dc.StretchBlit(box.left, box.top, box.Width(), box.Height(), &src, 0, 0, m_bmpHeader.GetWidth(),
                   m_bmpHeader.GetHeight());
  }
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const int top = box.top;
  dc.SetFont(m_fontLarge);
  dc.SetTextForeground(ToWxColour(t.color));
  const wxString price = ToWx(t.price);
  dc.DrawText(price, 200, top + 6);
  // For example, a price 60 pixels wide drawn at x 200 puts the change at x 270; each later text
  // follows the previous one plus its gap.
  int x = 200 + dc.GetTextExtent(price).x + 10;
  dc.SetFont(m_fontSmall);
  const auto text = [&](const std::u16string& s, ColorRef color, int gap) {
    const wxString w = ToWx(s);
    dc.SetTextForeground(ToWxColour(color));
    dc.DrawText(w, x, top + 9);
    x += dc.GetTextExtent(w).x + gap;
  };
  text(t.change, t.color, 12);
  text(t.rate, t.color, 12);
  text(t.volume, QuoteHeaderTexts::kFlat, 12);
  // The ratio is drawn only when the header texts have one, last and with no gap after it.
  if (!t.ratio.empty()) text(t.ratio, QuoteHeaderTexts::kRatio, 0);
}

// Only the quote header's rectangle is invalidated, without erasing; OnPaint redraws the strip and
// the header into it.
void CPlayerWnd::RepaintHeader() { RefreshRect(ToWxRect(player_layout::kQuoteHeader), false); }

// ---- IPlayerSurface ----

void CPlayerWnd::ShowStock(std::u16string_view code, std::u16string_view name) {
  m_wndCodeBox.ChangeValue(code);
  m_wndNameBox.ChangeValue(name);
}

// A new stock starts from the slider's left end, 08:00:00, and the combo's first, newest, business
// date.
void CPlayerWnd::ResetDay() {
  m_wndCtrl.SetSliderPos(0);
  m_wndCtrl.SelectFirstDay();
}

std::u16string CPlayerWnd::GetYmd() const { return m_wndCtrl.GetYmd(); }

// The core owns the summary and the bar only points at it; handing the pointer over again makes
// the strip redraw.
void CPlayerWnd::SummaryChanged() { m_wndCtrl.SetSummary(&m_core->m_summary); }

void CPlayerWnd::SetMemoText(std::u16string_view text) { m_wndBook.SetMemoText(text); }

void CPlayerWnd::SetChartCode(std::u16string_view code) {
  m_wndUpperChart.m_strCode.assign(code);
  m_wndLowerChart.m_strCode.assign(code);
}

std::u16string CPlayerWnd::ChartPeriod(std::int32_t chartId) const {
  return chartId == PlayerCore::kUpperChartId ? m_wndUpperChart.GetPeriod() : m_wndLowerChart.GetPeriod();
}

// Any id other than the upper chart's goes to the lower chart, here and in the two callbacks
// below.
void CPlayerWnd::ChartRequestSent(std::int32_t chartId, const Packet& request, std::uint64_t connection) {
  CKJChartWnd& chart = chartId == PlayerCore::kUpperChartId ? m_wndUpperChart : m_wndLowerChart;
  chart.OnRequestSent(request, connection, true);
}

void CPlayerWnd::SetChartData(std::int32_t chartId, std::u16string_view data, std::u16string_view quoteLine) {
  CKJChartWnd& chart = chartId == PlayerCore::kUpperChartId ? m_wndUpperChart : m_wndLowerChart;
  chart.SetChartData(data, quoteLine);
}

void CPlayerWnd::RefuseChartData(std::int32_t chartId, std::u16string_view quoteLine) {
  CKJChartWnd& chart = chartId == PlayerCore::kUpperChartId ? m_wndUpperChart : m_wndLowerChart;
  chart.RefuseChartData(quoteLine);
}

void CPlayerWnd::ShowLoadPanel(bool show) {
  // Placed, shown, raised above the charts and painted at once, so the panel is visible before the
  // download's first chunk arrives.
  if (show) {
    const wxSize client = GetClientSize();
    Place(m_wndLoad, player_layout::CentredPanel(client.x, client.y));
    m_wndLoad.Show();
    m_wndLoad.Raise();
    m_wndLoad.Update();
  } else {
    m_wndLoad.Hide();
  }
}

bool CPlayerWnd::IsLoadPanelShown() const { return m_wndLoad.IsShown(); }

void CPlayerWnd::ShowProgress(std::int32_t total, std::int32_t done) { m_wndLoad.DrawProgress(total, done); }

// Disabling the player disables its children with it, so no box, chart or button takes input
// meanwhile.
void CPlayerWnd::EnablePlayer(bool enable) { Enable(enable); }

}  // namespace yul
