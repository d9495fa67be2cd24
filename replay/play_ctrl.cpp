/*
 * Builds the replay play bar: a day combo, slower/play/faster buttons, a time slider and a strip
 * that draws the day's summary under a crosshair. It shares PlayValues with the player through
 * atomics. The buttons write m_nSpeed and m_bPlaying, and a one-second clock timer reads m_nClock
 * to update the clock text and the slider. Seeks and day changes are posted to the owner window as
 * messages. Geometry comes from play_bar's layout, recomputed on each resize. The crosshair
 * follows the last pointer place on a 10 ms timer that stops itself once the lines are hidden.
 */
#include "replay/play_ctrl.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/pen.h>
#include <wx/toplevel.h>

#include "platform/core/text_number.h"
#include "platform/ui/fonts.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/wx_color.h"
#include "platform/ui/wx_text.h"
#include "resources/resource_ids.h"
#include "session/data_manager.h"
#include "session/window_messages.h"

namespace yul {
namespace {

// Clamps width and height at 0, so a rectangle whose far edge lies before its near edge becomes an
// empty wxRect rather than one with a negative size.
wxRect ToWxRect(const Rect& r) { return {r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0)}; }
wxColour Wx(ColorRef c) { return ToWxColour(c); }

}  // namespace

bool CPlayCtrl::Create(wxWindow* parent, int id, const wxRect& rect, IEventLoop& loop, CDataManager& dataManager,
                       PlayValues& values, WindowHandle owner) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
  m_pLoop = &loop;
  m_pDataManager = &dataManager;
  m_pValues = &values;
  m_hOwner = owner;
  // The layout is computed from the requested rect before any child is placed, because the slider
  // and the crosshair lines take their places from it.
  m_layout = play_bar::LayoutFor(rect.width, rect.height);

  // The day combo: its list is 95 pixels high here, the combo makes it 100.
  m_cbDate.Create(0, ToWxRect(play_bar::kDateCombo), this, kDateComboId);
  m_cbDate.SetBorderColor(Rgb(131, 131, 131));

  const auto button = [&](CBitButton& b, const char* caption, int x, int bitmap, int bid) {
    if (!b.Create(caption, 0, wxRect(x, play_bar::kButtonY, 38, 26), this, bid)) return false;
    b.SetBitmap(bitmap);
    return true;
  };
  // Each button is 38 x 26 on the shared button row. The first one that fails to be created makes
  // Create return false.
  if (!button(m_btnRF, "RF", play_bar::kRfX, res::IDB_PLAY_BAR_RF, kRfId) ||
      !button(m_btnPlay, "PLAY", play_bar::kPlayX, res::IDB_PLAY_BAR_PLAY, kPlayId) ||
      !button(m_btnFF, "FF", play_bar::kFfX, res::IDB_PLAY_BAR_FF, kFfId))
    return false;
  // Play is a toggle with its own "on" bitmap; OnPlay reads the toggle state to set the playing
  // flag.
  m_btnPlay.SetMode(BitButtonLogic::kToggle);
  m_btnPlay.SetOnBitmapId(res::IDB_PLAY_BAR_PLAY_ON);

  if (!m_slider.Create(this, kSliderId, ToWxRect(m_layout.slider), kRange, play_bar::kSliderPage)) return false;
  // The toolkit draws no slider lower than its own minimum: it grows down.
  m_nSliderHeight = std::max(m_layout.slider.Height(), m_slider.GetBestSize().y);
  m_slider.SetSize(m_layout.slider.left, m_layout.slider.top, m_layout.slider.Width(), m_nSliderHeight);
  // The slider seeks only when its thumb is released, not while it is dragged.
  m_slider.SetOnRelease([this](int position) { Seek(play_bar::SliderSeekTime(position)); });

  // The first day is selected at once. GetYmd uses the data manager's business date only when no
  // entry is selected or the entry's text is empty.
  for (const std::u16string& day : dataManager.CopyBusinessDates()) m_cbDate.AddString(ToWx(day));
  m_cbDate.SetCurSel(0);

  m_lineV.Create(this, true, m_layout.vLine.Height(), 1, play_bar::kCrosshair);
  m_lineH.Create(this, false, m_layout.hLine.Width(), 1, play_bar::kCrosshair);
  m_speedFont = MakeFont("Arial Black", 12);

  Bind(wxEVT_PAINT, &CPlayCtrl::OnPaint, this);
  Bind(wxEVT_SIZE, &CPlayCtrl::OnSize, this);
  m_cbDate.Bind(wxEVT_COMBOBOX, &CPlayCtrl::OnDay, this);
  Bind(wxEVT_BUTTON, &CPlayCtrl::OnFaster, this, kFfId);
  Bind(wxEVT_BUTTON, &CPlayCtrl::OnSlower, this, kRfId);
  Bind(wxEVT_BUTTON, &CPlayCtrl::OnPlay, this, kPlayId);
  // Presses in the strip seek, whether they land on the bar or on one of
  // the crosshair lines (which sit under the pointer); they go on to the
  // default handling. Without double-click messages in the original, the
  // second press of a double click is a press too.
  for (wxWindow* w : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(&m_lineV),
                      static_cast<wxWindow*>(&m_lineH)}) {
    w->Bind(wxEVT_LEFT_DOWN, &CPlayCtrl::OnPress, this);
    w->Bind(wxEVT_LEFT_DCLICK, &CPlayCtrl::OnPress, this);
    w->Bind(wxEVT_MOTION, &CPlayCtrl::OnPointer, this);
    w->Bind(wxEVT_LEAVE_WINDOW, &CPlayCtrl::OnPointer, this);
  }
  // The max with 1 keeps each line at least one pixel long even when the layout gives it an empty
  // span.
  PlaceWindow(m_lineV, m_layout.vLine.left, m_layout.vLine.top, 1, std::max(m_layout.vLine.Height(), 1));
  PlaceWindow(m_lineH, m_layout.hLine.left, m_layout.hLine.top, std::max(m_layout.hLine.Width(), 1), 1);

  m_registration.Attach(loop, *this);
  // The clock timer starts only after registration, which comes last, so no tick arrives before
  // every child it touches exists.
  m_registration.SetTimer(kClockTimer, std::chrono::milliseconds(1000));
  return true;
}

CPlayCtrl::~CPlayCtrl() { Detach(); }

void CPlayCtrl::Detach() {
  m_registration.Detach();
  // With no owner, Seek and OnDay post nothing after detaching.
  m_hOwner = kNoWindow;
}

std::u16string CPlayCtrl::GetYmd() const {
  const int sel = m_cbDate.GetCurSel();
  std::u16string text = sel >= 0 ? FromWx(m_cbDate.GetLBText(sel)) : std::u16string();
  // The selection is -1 when nothing is chosen. Without a data manager, the result then stays
  // empty.
  if (text.empty() && m_pDataManager != nullptr) text = IntToText(m_pDataManager->GetBusinessDate());
  return text;
}

void CPlayCtrl::SelectFirstDay() { m_cbDate.SetCurSel(0); }

void CPlayCtrl::SetSliderPos(int seconds) { m_slider.SetValue(seconds); }

int CPlayCtrl::GetSliderPos() const { return m_slider.GetValue(); }

// Keeps the pointer, not a copy, so the deque must stay alive while it is set. Passing nullptr
// removes the bars. Update repaints the frame at once rather than waiting for idle.
void CPlayCtrl::SetSummary(const std::deque<YUL>* summary) {
  m_pSummary = summary;
  RefreshRect(ToWxRect(m_layout.frame), false);
  Update();
}

std::string CPlayCtrl::SpeedText() const { return play_bar::SpeedText(m_pValues->m_nSpeed.load()); }

// ---- Commands ----

void CPlayCtrl::Seek(std::int64_t hhmmss) {
  // Nothing is posted before Create or after Detach.
  if (m_hOwner == kNoWindow || m_pLoop == nullptr) return;
  m_pLoop->Post(m_hOwner, WindowMessage(UM_PLAY_SEEK, static_cast<std::uintptr_t>(hhmmss), 0));
}

void CPlayCtrl::OnDay(wxCommandEvent&) {
  if (m_hOwner == kNoWindow || m_pLoop == nullptr) return;
  // Only announces that the day changed; the chosen day itself stays in the combo.
  m_pLoop->Post(m_hOwner, WindowMessage(UM_SELECT_STOCK, 0, 0));
}

void CPlayCtrl::OnFaster(wxCommandEvent&) {
  // play_bar computes the next speed step from the current one, and only the speed box is
  // repainted.
  m_pValues->m_nSpeed.store(play_bar::FasterSpeed(m_pValues->m_nSpeed.load()));
  RefreshRect(ToWxRect(play_bar::kSpeedBox), false);
}

void CPlayCtrl::OnSlower(wxCommandEvent&) {
  m_pValues->m_nSpeed.store(play_bar::SlowerSpeed(m_pValues->m_nSpeed.load()));
  RefreshRect(ToWxRect(play_bar::kSpeedBox), false);
}

// Stores the inverse of the toggle state read here: state 0 stores 1, and any other state stores
// 0.
void CPlayCtrl::OnPlay(wxCommandEvent&) { m_pValues->m_bPlaying.store(m_btnPlay.GetToggleState() == 0 ? 1 : 0); }

// ---- Mouse ----

wxPoint CPlayCtrl::BarPoint(const wxMouseEvent& event) const {
  const auto* from = static_cast<const wxWindow*>(event.GetEventObject());
  // Events from a crosshair line carry positions in that line's own coordinates. Adding the line's
  // position turns them into the bar's coordinates, so a press on a line seeks the point under it.
  if (from == &m_lineV || from == &m_lineH) return from->GetPosition() + event.GetPosition();
  return event.GetPosition();
}

void CPlayCtrl::OnPointer(wxMouseEvent& event) {
  event.Skip();
  m_ptPointer = BarPoint(event);
  // The crosshair's tick runs while the pointer moves over the bar and until
  // the lines are hidden after it left the strip.
  if (!m_bCrosshairTicking) {
    // Started once and stopped only by OnTimer, so a stream of motion events does not restart the
    // 10 ms timer.
    m_registration.SetTimer(kCrosshairTimer, std::chrono::milliseconds(10));
    m_bCrosshairTicking = true;
  }
}

void CPlayCtrl::OnPress(wxMouseEvent& event) {
  event.Skip();
  const wxPoint p = BarPoint(event);
  m_ptPointer = p;
  // A press for which StripSeekTime gives no time seeks nothing, but it still records the pointer.
  if (const auto t = play_bar::StripSeekTime(m_layout.strip, p.x, p.y)) Seek(*t);
}

// ---- Timers ----

void CPlayCtrl::OnTimer(std::uint32_t timerId) {
  if (timerId == kClockTimer) ClockTick();
  // A clock tick ends here, because its id is not the crosshair's.
  if (timerId != kCrosshairTimer) return;
  MoveCrosshair();
  // Stops only when the pointer is outside the strip and both lines are hidden. While the window
  // is inactive MoveCrosshair hides nothing, so shown lines keep the timer ticking.
  if (!m_layout.strip.Contains(m_ptPointer.x, m_ptPointer.y) && !m_lineV.IsShown() && !m_lineH.IsShown() &&
      m_bCrosshairTicking) {
    m_registration.KillTimer(kCrosshairTimer);
    m_bCrosshairTicking = false;
  }
}

void CPlayCtrl::ClockTick() {
  // When ClockTimer gives nothing, the clock text and the slider stay as they were.
  const auto show = play_bar::ClockTimer(m_pValues->m_bPlaying.load() != 0, m_pValues->m_nClock.load());
  if (!show) return;
  // The clock box is repainted only when its text changes.
  if (show->text != m_strClock) {
    m_strClock = show->text;
    RefreshRect(ToWxRect(play_bar::kClockBox), false);
  }
  // A thumb the user holds stays where the user has it: the release seeks
  // from there.
  if (!m_slider.IsHeld()) m_slider.SetValue(show->sliderPosition);
}

// From the last pointer place that motion and leave events gave, not from
// a pointer query per tick; only while the replay window is the active one.
void CPlayCtrl::MoveCrosshair() {
  auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
  // With no top-level window, or an inactive one, the crosshair neither moves nor hides.
  if (top == nullptr || !top->IsActive()) return;
  if (m_layout.strip.Contains(m_ptPointer.x, m_ptPointer.y)) {
    // A pointer that rests where both shown lines already are causes no move on each 10 ms tick.
    if (m_ptPointer == m_ptCrosshair && m_lineV.IsShown() && m_lineH.IsShown()) return;
    m_lineV.MoveTo(m_ptPointer.x, m_ptPointer.y);
    m_lineH.MoveTo(m_ptPointer.x, m_ptPointer.y);
    m_ptCrosshair = m_ptPointer;
  } else {
    m_lineV.Hide();
    m_lineH.Hide();
    // The reset keeps the check above from matching a place the lines left.
    m_ptCrosshair = {-1, -1};
  }
}

// ---- Layout and painting ----

void CPlayCtrl::OnSize(wxSizeEvent& event) {
  event.Skip();
  const wxSize client = GetClientSize();
  // The strip, frame and line spans all follow the new client size.
  m_layout = play_bar::LayoutFor(client.x, client.y);
  const wxPoint v = m_lineV.GetPosition();
  const wxPoint h = m_lineH.GetPosition();
  // The lines keep where the crosshair has them along their free axis.
  PlaceWindow(m_lineV, m_lineV.IsShown() ? v.x : m_layout.vLine.left, m_layout.vLine.top, 1,
              std::max(m_layout.vLine.Height(), 1));
  PlaceWindow(m_lineH, m_layout.hLine.left, m_lineH.IsShown() ? h.y : m_layout.hLine.top,
              std::max(m_layout.hLine.Width(), 1), 1);
  // The slider keeps the height settled at creation, not the new layout's.
  m_slider.SetSize(m_layout.slider.left, m_layout.slider.top, m_layout.slider.Width(), m_nSliderHeight);
  Refresh(false);
}

void CPlayCtrl::OnPaint(wxPaintEvent&) {
  wxPaintDC paint(this);
  CMemoryDC dc(paint);
  const wxSize client = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(Wx(play_bar::kBackground)));
  // The whole client is filled first; the clock, the speed box and the strip then draw over it in
  // that order.
  dc.DrawRectangle(0, 0, client.x, client.y);
  PaintClock(dc);
  PaintSpeed(dc);
  PaintStrip(dc);
}

void CPlayCtrl::PaintClock(wxDC& dc) {
  dc.SetFont(FontNormal());
  dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  dc.SetTextBackground(Wx(play_bar::kBackground));
  dc.SetTextForeground(Wx(play_bar::kClockText));
  dc.DrawLabel(wxString::FromUTF8(m_strClock), ToWxRect(play_bar::kClockBox), wxALIGN_CENTER);
}

void CPlayCtrl::PaintSpeed(wxDC& dc) {
  const wxRect box = ToWxRect(play_bar::kSpeedBox);
  dc.SetPen(wxPen(Wx(play_bar::kSpeedRim), 2));
  dc.SetBrush(wxBrush(Wx(play_bar::kSpeedFill)));
  dc.DrawRoundedRectangle(box, 2);
  dc.SetFont(m_speedFont);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(Wx(play_bar::kClockText));
  dc.DrawLabel(wxString::FromUTF8(SpeedText()), box, wxALIGN_CENTER);
}

void CPlayCtrl::PaintStrip(wxDC& dc) {
  const Rect& s = m_layout.strip;
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  // The frame is drawn even for an empty strip; the axes, labels and bars need a non-empty one.
  dc.DrawRoundedRectangle(ToWxRect(m_layout.frame), 2);
  if (s.IsEmpty()) return;
  const play_bar::Axes a = play_bar::AxesFor(s);
  dc.SetPen(wxPen(Wx(play_bar::kRatioLine), 1));
  // The horizontal ratio lines span the strip's full width.
  for (int y : a.lineY) dc.DrawLine(s.left, y, s.right, y);
  dc.SetFont(FontLabel());
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetTextForeground(Wx(play_bar::kLabelText));
  for (const auto& label : a.labels)
    dc.DrawLabel(wxString::Format("%d", label.value), ToWxRect(label.box), wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
  // The two edges and every hour mark run from bottomY to topY in the ratio-line pen that is still
  // set.
  dc.DrawLine(s.left, a.bottomY, s.left, a.topY);
  dc.DrawLine(s.right, a.bottomY, s.right, a.topY);
  for (const auto& hour : a.hours) {
    dc.DrawLine(hour.x, a.bottomY, hour.x, a.topY);
    dc.DrawLabel(wxString::Format("%d", hour.hour), ToWxRect(hour.labelBox), wxALIGN_CENTER);
  }
  // Without a summary, or with an empty one, the grid is left without bars.
  if (m_pSummary == nullptr || m_pSummary->empty()) return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  // The bars are filled rectangles with no outline, each in the colour SummaryBars gives it,
  // placed by the layout's pixelsPerSecond.
  for (const play_bar::Bar& bar : play_bar::SummaryBars(*m_pSummary, s, a, m_layout.pixelsPerSecond)) {
    dc.SetBrush(wxBrush(Wx(bar.color)));
    dc.DrawRectangle(ToWxRect(bar.rect));
  }
}

}  // namespace yul
