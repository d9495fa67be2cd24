#pragma once
// The stock chart: one stock's candles of one period in a price pane above
// a volume pane, with the period buttons, the minute box and the average
// toggles in the top band and the scroll bar and zoom slider at the bottom;
// zoom by dragging across the candles, and a crosshair with a date tip, a
// value tip and, where the mouse rests on a candle, its tooltip.
//
// The owner creates it with the event loop and the data manager, sets
// m_strCode and m_nChartId, calls SetPeriod once, and then hands it every
// chart reply of its chart id (SetChartData) and every live quote of the
// stock (UpdateQuote, then UpdateTick(1); a 0 from UpdateTick asks the owner
// to request the chart again, with MakeChartRequest(..., k400), and tells
// the chart with OnRequestSent). A period button sends the chart request
// itself through the data manager's socket. After a new stock's or a
// period's request the chart folds no live quote until its reply (see
// ChartReplyWait: past a bound it asks once more, then folds without one,
// but only into candles known to be of its stock and period; others go).
//
// A minute chart's live quotes change the candles at once but leave the
// averages, the shown range and the scroll bar to Settle, which runs once
// per turn of the UI, and before anything reads them (a paint, the
// crosshair, a scroll, zoom or slider event).
// UI thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <wx/scrolbar.h>
#include <wx/slider.h>
#include <wx/window.h>

#include "chart/kj_chart_candle.h"
#include "chart/kj_chart_volume.h"
#include "chart/model/chart_tracker.h"
#include "chart/model/chart_window_layout.h"
#include "chart/model/chart_window_model.h"
#include "chart/model/pane_chart.h"
#include "controls/kj_combo_box.h"
#include "controls/ma_button.h"
#include "controls/my_line.h"
#include "controls/my_splitter.h"
#include "controls/my_zone.h"
#include "controls/round_button.h"
#include "controls/tip_wnd.h"
#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"
#include "platform/ui/pane_least.h"

namespace yul {

class CDataManager;
class CKJSocket;
class CPKT;

class CKJChartWnd : public wxWindow, public IMessageTarget, public IPaneChart, public IPaneLeast {
 public:
  static constexpr std::uint32_t kScrollTimer = 1410;  // one shot after a scroll-bar action
  // Mouse tracking, every 5 ms while the pointer is over the panes or the
  // crosshair still shows, so an idle chart does not wake the program.
  static constexpr std::uint32_t kTrackTimer = 1411;

  CKJChartWnd() = default;
  ~CKJChartWnd() override;
  bool Create(wxWindow* parent, int id, const wxRect& rect, IEventLoop& loop, CDataManager& dataManager);
  WindowHandle Handle() const { return m_registration.Handle(); }
  // No message or timer reaches the window any more.
  void Detach() { m_registration.Detach(); }

  // Set by the owner.
  std::u16string m_strCode = u"000000";
  std::int32_t m_nChartId = 0;
  // The clock of the reply wait's bound; the steady clock when empty (tests
  // set their own).
  std::function<std::chrono::steady_clock::time_point()> m_fnNow;

  std::int32_t ChartId() const override { return m_nChartId; }
  const std::u16string& GetCode() const override { return m_strCode; }
  void SetCode(std::u16string_view code) override { m_strCode.assign(code); }
  void OnRequestSent(const Packet& request, std::uint64_t connection, bool pausing) override;
  const ChartReplyWait& ReplyWait() const override { return m_model.ReplyWait(); }

  // The period ("M", "J", "D", "m1" ... "m60") and the shown window's end by
  // it; nothing is requested or redrawn.
  void SetPeriod(std::u16string_view period);
  const std::u16string& GetPeriod() const override { return m_model.Period(); }
  // A chart reply: the decoded DATA and the CPKT line.
  void SetChartData(std::u16string_view data, std::u16string_view quoteLine) override;
  void RefuseChartData(std::u16string_view quoteLine) override;
  // A live quote of the stock; `lineRead` is the owner's word that its line
  // was read in full (CPKT::ParseLine's answer).
  void UpdateQuote(const CPKT& quote, bool lineRead) override;
  std::int32_t UpdateTick(std::int32_t flag) override;
  // The work the last quotes put off, if any.
  void Settle();
  // Ends a drag at the release x: zooms to the candles between.
  void ZoomToSelection(int x);

  // The candles; owned.
  CTickSeries* Series() const { return m_model.Series(); }
  const ChartWindowModel& Model() const { return m_model; }
  const ChartWindowLayout& GetChartLayout() const { return m_layout; }
  const ChartTracker& Tracker() const { return m_tracker; }
  CKJChartCandle& PricePane() { return m_wndCandle; }
  CKJChartVolume& VolumePane() { return m_wndVolume; }
  CMySplitter& Splitter() { return m_wndSplitter; }
  wxScrollBar& ScrollBar() { return m_wndScroll; }
  wxSlider& Slider() { return m_wndSlider; }
  CTipWnd& DateTip() { return m_tipDate; }
  CTipWnd& ValueTip() { return m_tipValue; }
  CTipWnd& CandleTip() { return m_tipOHLC; }
  CMyLine& VerticalLine() { return m_wndVLine; }
  bool Tracking() const { return m_bTracking; }
  CMyLine& HorizontalLine() { return m_wndHLine; }
  CMyZone& Zone() { return m_wndZone; }
  CRoundButton& PeriodButton(int index);
  CMAButton& AverageButton(int index);
  CKJComboBox& MinuteBox() { return m_cmbMinute; }

  // Lays the children out from the splitter bar's ratio.
  bool Layout() override;
  // Smaller, the top band's buttons, the toggles and the bottom band run
  // into each other.
  wxSize LeastPaneSize() const override { return ToWxSize(ChartWindowLeast(m_nSliderMinHeight)); }
  // One tracking step (timer 1411).
  void TrackMouse();

  void OnMessage(WindowMessage& message) override;
  void OnTimer(std::uint32_t timerId) override;

 private:
  ChartEnv Env() const;
  std::chrono::steady_clock::time_point Now() const;
  void Apply(const ChartChange& change);
  void ApplyOverlay();
  TrackFrame Frame();
  void UpdatePeriodButtons();
  void ChoosePeriod(std::u16string_view period);
  void OnPaint(wxPaintEvent&);
  void OnSize(wxSizeEvent&);
  void OnPeriodButton(wxCommandEvent&);
  void OnMinuteBox(wxCommandEvent&);
  void OnAverageButton(wxCommandEvent&);
  void OnScroll(wxScrollEvent&);
  void OnSlider(wxCommandEvent&);
  void OnSliderScroll(wxScrollEvent&);
  void OnPointer(wxMouseEvent&);
  void OnPointerLeave(wxMouseEvent&);
  void OnPress(wxMouseEvent&);
  void OnRelease(wxMouseEvent&);
  wxPoint InChart(const wxMouseEvent& event) const;
  void StartTracking();

  CKJChartCandle m_wndCandle;
  CKJChartVolume m_wndVolume;
  CMySplitter m_wndSplitter;
  CRoundButton m_btnMonth, m_btnWeek, m_btnDay, m_btnMinute;
  CKJComboBox m_cmbMinute;
  CMAButton m_btnMA5, m_btnMA10, m_btnMA20, m_btnMA60, m_btnMA120;
  // The framework's scroll bar and slider stand for the custom-drawn ones.
  wxScrollBar m_wndScroll;
  wxSlider m_wndSlider;
  CMyLine m_wndHLine, m_wndVLine;
  CMyZone m_wndZone;
  CTipWnd m_tipDate, m_tipValue, m_tipOHLC;
  // The slider's position while its thumb is dragged.
  CTipWnd m_tipSlider;
  int m_nSliderMinHeight = 20;
  wxSize m_szScrollLeast{1, 1};  // the toolkit's least size of the scroll bar
  int m_nTooltipHeight = 90;

  ChartWindowModel m_model;
  ChartWindowLayout m_layout;
  ChartTracker m_tracker;
  ChartOverlay m_applied;  // what the overlay windows show now
  bool m_bOverlayPlaced = false;
  bool m_bSettleQueued = false;  // a Settle waits for the next turn

  LoopRegistration m_registration;
  CDataManager* m_pDataManager = nullptr;
  wxPoint m_ptPointer{-1, -1};  // last pointer position over the panes, chart coordinates
  bool m_bPointerInside = false;
  bool m_bTracking = false;  // timer 1411 runs
};

}  // namespace yul
