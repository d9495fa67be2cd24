/*
 * Builds and runs the stock chart window: it creates the two panes, the splitter, the top-band
 * controls, the scroll bar and slider, and the crosshair's lines, zone and tips, then routes each
 * event to ChartWindowModel or ChartTracker. Model calls return a ChartChange, which Apply turns
 * into pane redraws and scroll-bar or slider updates; Env gathers the data manager's dates, clock
 * and socket for each call. Pointer events only record the pointer and start a 5 ms timer; each
 * tick feeds the tracker one sample, and ApplyOverlay touches only the overlay windows whose
 * wanted state differs from m_applied.
 */
#include "chart/kj_chart_wnd.h"

#include <chrono>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>
#include <wx/toplevel.h>

#include "chart/chart_colors.h"
#include "chart/model/chart_request.h"
#include "platform/ui/fonts.h"
#include "platform/ui/toolkit_least_size.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/wx_color.h"
#include "platform/ui/wx_text.h"
#include "session/cpkt.h"
#include "session/data_manager.h"
#include "session/kj_socket.h"
#include "session/number_format.h"
#include "session/window_messages.h"

namespace yul {
namespace {

// Bound as id ranges in Create, so the period ids and the average ids must each stay consecutive;
// OnAverageButton subtracts kAverageIds[0] and OnPeriodButton switches on 101..103.
constexpr int kPeriodIds[4] = {101, 102, 103, 104};
constexpr int kMinuteBoxId = 105;
constexpr int kAverageIds[5] = {106, 107, 108, 109, 110};
constexpr int kScrollId = 111;
constexpr int kSliderId = 112;

void Place(wxWindow& w, const Rect& r) { PlaceWindow(w, r.left, r.top, r.Width(), r.Height()); }

// Any other type, wxEVT_SCROLL_CHANGED among them, becomes kEndScroll.
ScrollCode CodeOf(wxEventType type) {
  if (type == wxEVT_SCROLL_LINEUP) return ScrollCode::kLineLeft;
  if (type == wxEVT_SCROLL_LINEDOWN) return ScrollCode::kLineRight;
  if (type == wxEVT_SCROLL_PAGEUP) return ScrollCode::kPageLeft;
  if (type == wxEVT_SCROLL_PAGEDOWN) return ScrollCode::kPageRight;
  if (type == wxEVT_SCROLL_THUMBTRACK) return ScrollCode::kThumbTrack;
  if (type == wxEVT_SCROLL_THUMBRELEASE) return ScrollCode::kThumbPosition;
  if (type == wxEVT_SCROLL_TOP) return ScrollCode::kLeft;
  if (type == wxEVT_SCROLL_BOTTOM) return ScrollCode::kRight;
  return ScrollCode::kEndScroll;
}

}  // namespace

// Runs before the members are destroyed, so no timer tick or message reaches the panes while they
// go.
CKJChartWnd::~CKJChartWnd() { Detach(); }

CRoundButton& CKJChartWnd::PeriodButton(int index) {
  CRoundButton* buttons[4] = {&m_btnMonth, &m_btnWeek, &m_btnDay, &m_btnMinute};
  // The mask keeps any index in 0..3: 5 picks the week button (5 & 3 = 1), -1 the minute button.
  return *buttons[index & 3];
}

CMAButton& CKJChartWnd::AverageButton(int index) {
  CMAButton* buttons[5] = {&m_btnMA5, &m_btnMA10, &m_btnMA20, &m_btnMA60, &m_btnMA120};
  // An index outside 0..4 falls back to the 5-candle button.
  return *buttons[index < 0 || index > 4 ? 0 : index];
}

bool CKJChartWnd::Create(wxWindow* parent, int id, const wxRect& rect, IEventLoop& loop,
                         CDataManager& dataManager) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
  m_pDataManager = &dataManager;
  m_registration.Attach(loop, *this);

  const wxSize size = GetClientSize();
  m_model.DeferRecalc(true);
  // Both panes read the model's one series; their m_fnBeforeRead runs Settle so work the model put
  // off is done before a paint, crosshair or candle lookup reads it.
  m_wndCandle.m_pSeries = m_model.Series();
  m_wndCandle.m_fnBeforeRead = [this] { Settle(); };
  m_wndCandle.m_nLabelHeight = 20;
  // These start rectangles last only until the Layout at the end of Create places the panes.
  m_wndCandle.Create(this, 2014, wxRect(0, 30, size.x, 10));
  m_wndVolume.m_pSeries = m_model.Series();
  m_wndVolume.m_fnBeforeRead = [this] { Settle(); };
  m_wndVolume.Create(this, 2015, wxRect(0, 40, size.x, 10));
  m_wndSplitter.Create(this, false, &m_wndCandle, &m_wndVolume, 1, chart_color::kSplitter);

  const char* captions[4] = {"월", "주", "일", "분"};
  using L = ChartWindowLayout;
  for (int i = 0; i < 4; ++i) {
    // Made at the origin; Layout moves each button to its place.
    PeriodButton(i).Create(Utf8ToWx(captions[i]), wxRect(0, 0, L::kPeriodButtonWidth, L::kPeriodButtonHeight), this,
                           kPeriodIds[i]);
  }
  m_cmbMinute.Create(0, wxRect(L::kMinuteBoxLeft, 5, L::kMinuteBoxWidth, 100), this, kMinuteBoxId);
  m_cmbMinute.SetFont(FontNormal());
  for (const char* item : {"1분", "3분", "5분", "10분", "30분", "60분"}) m_cmbMinute.AddString(Utf8ToWx(item));
  // Gives MinutePeriod a valid index before the user picks one.
  m_cmbMinute.SetCurSel(0);
  const char* tips[5] = {"5일선", "10일선", "20일선", "60일선", "120일선"};
  for (int i = 0; i < 5; ++i) {
    CMAButton& b = AverageButton(i);
    b.Create(wxString(), wxRect(0, 0, L::kAverageButtonSize, L::kAverageButtonSize), this, kAverageIds[i]);
    b.SetFaceColor(chart_color::kAverageColors[i]);
    b.SetToolTip(Utf8ToWx(tips[i]));
    // The series starts with the 5- and 20-candle averages shown.
    b.SetCheck(m_model.Series()->GetShowMA(chart_color::kAverageLengths[i]));
  }

  m_wndScroll.Create(this, kScrollId, wxPoint(0, 0), wxSize(10, 20), wxSB_HORIZONTAL);
  // Asked once here; Layout hides the bar wherever its room is smaller than this.
  m_szScrollLeast = ToolkitLeastSize(m_wndScroll);
  // The range 1..10 holds only until Apply sets the model's slider state.
  m_wndSlider.Create(this, kSliderId, 1, 1, 10, wxPoint(0, 0), wxDefaultSize, wxSL_HORIZONTAL);
  m_wndSlider.SetLineSize(1);
  m_wndSlider.SetPageSize(10);
  // The toolkit's own height is the floor Layout keeps for the slider and LeastPaneSize passes to
  // ChartWindowLeast.
  m_nSliderMinHeight = m_wndSlider.GetBestSize().y;

  m_wndVLine.Create(this, true, 1, 1, chart_color::kCrosshair);
  m_wndHLine.Create(this, false, 1, 1, chart_color::kCrosshair);
  m_wndZone.Create(this, 116);
  const auto tipRect = [](const Rect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); };
  // Started at the tracker's start rectangles; ApplyOverlay moves them afterwards.
  m_tipDate.Create(this, tipRect(ChartTracker::kDateTipStart), 113, true);
  m_tipDate.SetColors(chart_color::kTipBack, Rgb(0, 0, 0));
  m_tipValue.Create(this, tipRect(ChartTracker::kValueTipStart), 114, true);
  m_tipValue.SetColors(chart_color::kTipBack, Rgb(0, 0, 0));
  m_tipOHLC.Create(this, tipRect(ChartTracker::kOhlcTipStart), 115, false);
  m_tipOHLC.SetColors(chart_color::kTooltipBack, Rgb(0, 0, 0));
  m_tipOHLC.SetMargin(10);
  {
    // A scratch 1×1 memory DC measures the tooltip font: six text lines, the 10-pixel margin on
    // both sides and 2 more pixels. A 13-pixel char height gives 6*13+20+2 = 100.
    wxBitmap one(1, 1);
    wxMemoryDC dc(one);
    dc.SetFont(MakeFont("굴림", 8));
    m_nTooltipHeight = 6 * dc.GetCharHeight() + 2 * 10 + 2;
  }
  m_tipSlider.Create(this, wxRect(0, 0, 40, 15), 117, false);
  m_tipSlider.SetColors(chart_color::kTipBack, Rgb(0, 0, 0));

  Bind(wxEVT_PAINT, &CKJChartWnd::OnPaint, this);
  Bind(wxEVT_SIZE, &CKJChartWnd::OnSize, this);
  Bind(wxEVT_BUTTON, &CKJChartWnd::OnPeriodButton, this, kPeriodIds[0], kPeriodIds[3]);
  Bind(wxEVT_COMBOBOX, &CKJChartWnd::OnMinuteBox, this, kMinuteBoxId);
  Bind(wxEVT_BUTTON, &CKJChartWnd::OnAverageButton, this, kAverageIds[0], kAverageIds[4]);
  // Every scroll type reaches both handlers, each filtered by its own control's id.
  for (const wxEventTypeTag<wxScrollEvent>& type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
                           wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM,
                           wxEVT_SCROLL_CHANGED}) {
    Bind(type, &CKJChartWnd::OnScroll, this, kScrollId);
    Bind(type, &CKJChartWnd::OnSliderScroll, this, kSliderId);
  }
  Bind(wxEVT_SLIDER, &CKJChartWnd::OnSlider, this, kSliderId);
  // The crosshair follows the pointer over the panes and over every window
  // that lies on them; a press on a pane or a line may start a drag.
  for (wxWindow* w : std::initializer_list<wxWindow*>{&m_wndCandle, &m_wndVolume, &m_wndVLine, &m_wndHLine, &m_wndZone,
                                                      &m_tipDate, &m_tipValue, &m_tipOHLC}) {
    w->Bind(wxEVT_MOTION, &CKJChartWnd::OnPointer, this);
    w->Bind(wxEVT_ENTER_WINDOW, &CKJChartWnd::OnPointer, this);
    w->Bind(wxEVT_LEAVE_WINDOW, &CKJChartWnd::OnPointerLeave, this);
    w->Bind(wxEVT_LEFT_UP, &CKJChartWnd::OnRelease, this);
  }
  // Only the panes and the lines start a drag; a press on the zone or a tip does not.
  for (wxWindow* w : std::initializer_list<wxWindow*>{&m_wndCandle, &m_wndVolume, &m_wndVLine, &m_wndHLine}) {
    w->Bind(wxEVT_LEFT_DOWN, &CKJChartWnd::OnPress, this);
    w->Bind(wxEVT_LEFT_DCLICK, &CKJChartWnd::OnPress, this);
  }

  // The buttons are checked and the panes get the period before the first Layout places
  // everything.
  UpdatePeriodButtons();
  Layout();
  return true;
}

bool CKJChartWnd::Layout() {
  // Until Create has made the splitter there is nothing to lay out.
  if (m_wndSplitter.GetHandle() == nullptr) return false;
  const wxSize client = GetClientSize();
  const int w = std::max(0, client.x);
  const int h = std::max(0, client.y);
  // The bar moves within the whole client, so its ratio is y / H.
  m_wndSplitter.SetLimits(wxRect(0, 0, w, h));
  // Every child's place comes from this one layout, worked out from the bar's current ratio.
  m_layout = ComputeChartWindowLayout(w, h, m_wndSplitter.GetRatio());
  const ChartWindowLayout& l = m_layout;
  for (int i = 0; i < 4; ++i) MoveWindowTo(PeriodButton(i), l.periodButtons[i].x, l.periodButtons[i].y);
  MoveWindowTo(m_cmbMinute, l.minuteBox.x, l.minuteBox.y);
  for (int i = 0; i < 5; ++i) MoveWindowTo(AverageButton(i), l.averageButtons[i].x, l.averageButtons[i].y);
  // A pane the bar leaves no room is hidden, and the scroll bar where it
  // has less than GTK's own least width (GTK complains, and draws it beyond
  // its room).
  PlacePane(m_wndCandle, l.pricePane);
  Place(m_wndVLine, l.vline);
  Place(m_wndHLine, l.hline);
  PlacePane(m_wndVolume, l.volumePane);
  PlacePane(m_wndScroll, l.scroll, m_szScrollLeast);
  // The toolkit's slider cannot be drawn lower than its own minimum (GTK
  // warns at 20 pixels): it grows upwards over the volume axis's foot.
  const int sliderHeight = std::max(l.slider.Height(), m_nSliderMinHeight);
  // Bottom-aligned: with 14 pixels of room and a 20-pixel minimum, the slider's top lands 6 pixels
  // above its room.
  PlaceWindow(m_wndSlider, l.slider.left, l.slider.bottom - sliderHeight, l.slider.Width(), sliderHeight);
  // The slider tip sits left of the slider, its bottom 1 pixel above the slider's top.
  PlaceWindow(m_tipSlider, l.slider.left - 40, l.slider.bottom - sliderHeight - 16, 40, 15);
  m_wndSplitter.SetSize(l.splitter.Width(), l.splitter.Height());
  // The bar is moved after the splitter has its new size.
  m_wndSplitter.MoveBar(l.splitY);
  // The lines stand at the top band's corner again; the overlay is placed
  // anew at the next tracking tick.
  m_applied.vline.pos = 0;
  m_applied.hline.pos = l.vline.top;
  m_bOverlayPlaced = false;
  return true;
}

void CKJChartWnd::OnSize(wxSizeEvent&) { Layout(); }

void CKJChartWnd::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const int w = GetClientSize().x;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(ToWxColour(chart_color::kTopBand)));
  // The top band is 31 pixels high; its 1-pixel line at y 29 lies inside the band.
  dc.DrawRectangle(0, 0, w, 31);
  dc.SetBrush(wxBrush(ToWxColour(chart_color::kTopBandLine)));
  dc.DrawRectangle(0, 29, w, 1);
}

ChartEnv CKJChartWnd::Env() const {
  ChartEnv env;
  env.businessDate = m_pDataManager->GetBusinessDate();
  env.serverTime = m_pDataManager->GetServerTime();
  // Takes the dispatch mutex: asked here, before any series lock.
  if (m_model.IsMinutes()) env.marketOpen = m_pDataManager->IsMarketPhaseOn();
  // Now honours m_fnNow, so tests drive the reply wait's clock.
  env.now = Now();
  env.socket = m_pDataManager->GetSocket();
  return env;
}

std::chrono::steady_clock::time_point CKJChartWnd::Now() const {
  return m_fnNow ? m_fnNow() : std::chrono::steady_clock::now();
}

void CKJChartWnd::OnRequestSent(const Packet& request, std::uint64_t connection, bool pausing) {
  m_model.OnRequestSent(request, connection, pausing, Now());
}

void CKJChartWnd::Apply(const ChartChange& change) {
  // Each pane is marked only for its own part: a volume-only change keeps the price picture.
  if (change.price) m_wndCandle.Redraw();
  if (change.volume) m_wndVolume.Redraw();
  if (change.scroll) {
    const ScrollState& s = m_model.Scroll();
    // The thumb size also serves as the page size.
    m_wndScroll.SetScrollbar(s.position, s.thumb, s.range, s.thumb);
  }
  if (change.slider) {
    const SliderState& s = m_model.Slider();
    // A max below min is raised to min, so the slider never gets an inverted range.
    m_wndSlider.SetRange(s.min, std::max(s.min, s.max));
    m_wndSlider.SetValue(s.position);
  }
}

void CKJChartWnd::SetPeriod(std::u16string_view period) {
  m_model.SetPeriod(period);
  UpdatePeriodButtons();
}

void CKJChartWnd::UpdatePeriodButtons() {
  const int checked = ChartWindowModel::PeriodButton(m_model.Period());
  for (int i = 0; i < 4; ++i) {
    // SetCheck is called only for a button whose state differs.
    if (PeriodButton(i).GetCheck() != (i == checked)) PeriodButton(i).SetCheck(i == checked);
  }
  m_wndCandle.m_strPeriod = m_model.Period();
  m_wndVolume.m_strPeriod = m_model.Period();
}

void CKJChartWnd::ChoosePeriod(std::u16string_view period) {
  m_model.ChoosePeriod(period);
  m_wndCandle.m_strPeriod = m_model.Period();
  m_wndVolume.m_strPeriod = m_model.Period();
  // Its live quotes wait for the reply; the candles and the shown window
  // stay until then.
  m_model.SendRequest(MakeChartRequest(m_strCode, period, m_nChartId), true, Env());
  UpdatePeriodButtons();
}

void CKJChartWnd::OnPeriodButton(wxCommandEvent& event) {
  switch (event.GetId()) {
    case 101: ChoosePeriod(u"M"); break;
    case 102: ChoosePeriod(u"J"); break;
    case 103: ChoosePeriod(u"D"); break;
    // Covers id 104, the minute button: the box's current pick gives the minute period.
    default: ChoosePeriod(ChartWindowModel::MinutePeriod(m_cmbMinute.GetCurSel())); break;
  }
}

// A new pick in the box requests at once, whichever period button is checked.
void CKJChartWnd::OnMinuteBox(wxCommandEvent&) { ChoosePeriod(ChartWindowModel::MinutePeriod(m_cmbMinute.GetCurSel())); }

void CKJChartWnd::OnAverageButton(wxCommandEvent& event) {
  const int i = event.GetId() - kAverageIds[0];
  // Guards ids outside the bound range.
  if (i < 0 || i > 4) return;
  // The button's check state as the toolkit left it after the click is passed as the wanted state.
  Apply(m_model.ToggleAverage(chart_color::kAverageLengths[i], AverageButton(i).GetCheck()));
}

void CKJChartWnd::SetChartData(std::u16string_view data, std::u16string_view quoteLine) {
  Apply(m_model.SetChartData(data, quoteLine, m_strCode, Env()));
}

void CKJChartWnd::RefuseChartData(std::u16string_view quoteLine) {
  Apply(m_model.RefuseChartData(quoteLine, m_strCode, Env()));
}

void CKJChartWnd::UpdateQuote(const CPKT& quote, bool lineRead) {
  Apply(m_model.UpdateQuote(quote, lineRead, m_strCode, Env()));
}

std::int32_t CKJChartWnd::UpdateTick(std::int32_t flag) {
  ChartChange change;
  const std::int32_t result = m_model.UpdateTick(flag, Env(), &change);
  Apply(change);
  // Only one Settle is ever queued; later quotes before it runs find m_bSettleQueued set.
  if (m_model.NeedsSettle() && !m_bSettleQueued) {
    // After the quotes already queued: a burst settles once.
    m_bSettleQueued = true;
    // CallAfter runs after the events already pending, so a burst of quotes settles once.
    CallAfter([this] {
      m_bSettleQueued = false;
      Settle();
    });
  }
  return result;
}

void CKJChartWnd::Settle() {
  // Without put-off work nothing is applied, so repeated calls are cheap.
  if (m_model.NeedsSettle()) Apply(m_model.Settle());
}

void CKJChartWnd::ZoomToSelection(int x) {
  // The view read below must see settled candles and range.
  Settle();
  // Both x values are chart coordinates: the press point kept by the tracker and the release x.
  const ChartChange change = m_model.ZoomToSelection(m_tracker.PressPoint().x, x, m_wndCandle.View());
  Apply(change);
}

void CKJChartWnd::OnScroll(wxScrollEvent& event) {
  // The toolkit's bar has moved already; the position the action asks for
  // is worked out from the one the bar had, and set on the bar.
  Settle();
  const std::int32_t pos = m_model.OnScrollAction(CodeOf(event.GetEventType()), event.GetPosition());
  if (m_wndScroll.GetThumbPosition() != pos) m_wndScroll.SetThumbPosition(pos);
  // A one-shot 1 ms timer: OnTimer kills it and applies OnScrollTimer from the thumb's position
  // then.
  m_registration.SetTimer(kScrollTimer, std::chrono::milliseconds(1));
}

void CKJChartWnd::OnSlider(wxCommandEvent&) {
  Settle();
  Apply(m_model.OnSlider(m_wndSlider.GetValue()));
}

void CKJChartWnd::OnSliderScroll(wxScrollEvent& event) {
  if (event.GetEventType() == wxEVT_SCROLL_THUMBTRACK) {
    // Shows the slider's position, formatted by FormatComma, while the thumb is dragged.
    m_tipSlider.SetText(FormatComma(event.GetPosition(), true));
    m_tipSlider.Raise();
  } else if (event.GetEventType() == wxEVT_SCROLL_THUMBRELEASE || event.GetEventType() == wxEVT_SCROLL_CHANGED) {
    // Emptied once the thumb is released or the value has changed.
    m_tipSlider.SetText(u"");
  }
  // Skip lets the slider's own handling of the event go on.
  event.Skip();
}

void CKJChartWnd::OnTimer(std::uint32_t timerId) {
  if (timerId == kTrackTimer) {
    TrackMouse();
  } else if (timerId == kScrollTimer) {
    // Killed first: the scroll timer fires once per scroll action.
    m_registration.KillTimer(kScrollTimer);
    Settle();
    Apply(m_model.OnScrollTimer(m_wndScroll.GetThumbPosition()));
  }
}

void CKJChartWnd::OnMessage(WindowMessage& message) {
  // Run the whole layout from the bar's new ratio: panes, tracking
  // rectangles and lines together, clamped between the bands.
  if (message.code == UM_SPLITTER_MOVED) Layout();
}

TrackFrame CKJChartWnd::Frame() {
  TrackFrame f;
  f.price = &m_wndCandle.View();
  // The pane origins let the tracker turn chart coordinates into pane coordinates.
  f.priceOrigin = {m_layout.pricePane.left, m_layout.pricePane.top};
  f.volume = &m_wndVolume.View();
  f.volumeOrigin = {m_layout.volumePane.left, m_layout.volumePane.top};
  f.candleTrack = m_layout.candleTrack;
  f.volumeTrack = m_layout.volumeTrack;
  f.clientWidth = GetClientSize().x;
  f.period = m_model.Period();
  return f;
}

void CKJChartWnd::TrackMouse() {
  auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
  CursorSample sample;
  // The crosshair is tracked as active only while the top-level window is active.
  sample.active = top != nullptr && top->IsActive();
  sample.inside = m_bPointerInside;
  sample.p = {m_ptPointer.x, m_ptPointer.y};
  // A zoom comes back when a drag ended within this tick.
  const std::optional<ZoomRequest> zoom = m_tracker.Tick(sample, Frame());
  // The overlay is updated before the zoom, which settles and redraws the panes.
  ApplyOverlay();
  if (zoom) ZoomToSelection(zoom->releaseX);
  // The pointer has gone and this tick has cleared what it left: the
  // timer rests until the pointer comes back.
  if (!m_bPointerInside && m_tracker.Idle() && m_bTracking) {
    m_registration.KillTimer(kTrackTimer);
    m_bTracking = false;
  }
}

void CKJChartWnd::StartTracking() {
  // Motion keeps calling this; a running timer is never armed twice.
  if (m_bTracking) return;
  m_registration.SetTimer(kTrackTimer, std::chrono::milliseconds(5));
  m_bTracking = true;
}

void CKJChartWnd::ApplyOverlay() {
  const ChartOverlay& o = m_tracker.Overlay();
  ChartOverlay& a = m_applied;
  // After a Layout every overlay window is placed, shown or hidden again, whatever m_applied says.
  const bool all = !m_bOverlayPlaced;
  auto line = [&](CMyLine& w, const OverlayLine& want, OverlayLine& have, bool vertical) {
    if (want.shown) {
      // The vertical line moves along x at y 0, the horizontal one along y at x 0.
      if (all || !have.shown || want.pos != have.pos) w.MoveTo(vertical ? want.pos : 0, vertical ? 0 : want.pos);
    } else if (all || have.shown) {
      w.Hide();
    }
    have = want;
  };
  line(m_wndVLine, o.vline, a.vline, true);
  line(m_wndHLine, o.hline, a.hline, false);
  auto tip = [&](CTipWnd& w, const OverlayTip& want, OverlayTip& have, bool raise) {
    const bool moved = all || want.rect != have.rect;
    // The tooltip's six lines need more than 90 pixels in this platform's
    // font: it grows to fit them.
    const int height = raise ? std::max(want.rect.Height(), m_nTooltipHeight) : want.rect.Height();
    // A negative width or height leaves the window where it was.
    if (moved && want.rect.Width() >= 0 && height >= 0)
      PlaceWindow(w, want.rect.left, want.rect.top, want.rect.Width(), height);
    if (all || want.text != have.text) w.SetText(want.text);
    // Only the candle tooltip is raised, and only when it has text that is new or moved.
    if (raise && !want.text.empty() && (moved || want.text != have.text)) w.Raise();
    have = want;
  };
  tip(m_tipDate, o.date, a.date, false);
  tip(m_tipValue, o.value, a.value, false);
  tip(m_tipOHLC, o.ohlc, a.ohlc, true);
  if (o.zoneShown) {
    // The zone is placed and raised only when it first shows or its rectangle changes.
    if (all || !a.zoneShown || o.zone != a.zone) {
      Place(m_wndZone, o.zone);
      if (!m_wndZone.IsShown()) m_wndZone.Show();
      m_wndZone.Raise();
    }
  } else if (all || a.zoneShown) {
    m_wndZone.Hide();
  }
  a.zoneShown = o.zoneShown;
  a.zone = o.zone;
  m_bOverlayPlaced = true;
}

wxPoint CKJChartWnd::InChart(const wxMouseEvent& event) const {
  const auto* w = dynamic_cast<const wxWindow*>(event.GetEventObject());
  // Every window bound to these handlers is a child of the chart, so adding its position gives
  // chart coordinates.
  return w != nullptr ? event.GetPosition() + w->GetPosition() : event.GetPosition();
}

void CKJChartWnd::OnPointer(wxMouseEvent& event) {
  m_ptPointer = InChart(event);
  const auto* w = dynamic_cast<const wxWindow*>(event.GetEventObject());
  const Point p{m_ptPointer.x, m_ptPointer.y};
  // While a button is held the pressed window keeps getting the motion,
  // also from outside it: inside means over one of the panes.
  m_bPointerInside = (w != nullptr && wxRect(w->GetClientSize()).Contains(event.GetPosition())) ||
                     m_layout.pricePane.Contains(p) || m_layout.volumePane.Contains(p);
  // Every motion or entry may start the timer; StartTracking ignores a running one.
  StartTracking();
  event.Skip();
}

void CKJChartWnd::OnPointerLeave(wxMouseEvent& event) {
  m_ptPointer = InChart(event);
  // A line or tip hidden or moved under the pointer sends a leave too: the
  // pointer has left only when it is off both panes.
  const Point p{m_ptPointer.x, m_ptPointer.y};
  m_bPointerInside = m_layout.pricePane.Contains(p) || m_layout.volumePane.Contains(p);
  StartTracking();  // the tick that clears the crosshair
  event.Skip();
}

void CKJChartWnd::OnPress(wxMouseEvent& event) {
  const wxPoint p = InChart(event);
  m_ptPointer = p;
  // Press returns true only when the tracker took the press; then the overlay shows it at once.
  if (m_tracker.Press({p.x, p.y}, Frame())) {
    ApplyOverlay();
    StartTracking();
  }
  event.Skip();
}

void CKJChartWnd::OnRelease(wxMouseEvent& event) {
  const wxPoint p = InChart(event);
  // A release that ends a drag zooms at once, without waiting for the next tick.
  if (const std::optional<ZoomRequest> zoom = m_tracker.Release({p.x, p.y})) {
    ApplyOverlay();
    ZoomToSelection(zoom->releaseX);
  }
  event.Skip();
}

}  // namespace yul
