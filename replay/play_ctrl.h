#pragma once
// The replay's control bar, the 136-pixel strip under the charts: the play
// clock and the speed in their boxes, RF, PLAY and FF, the trading-day combo
// (the session's business dates, the newest first, selected at creation),
// the time slider and the strip chart of the day's summary over 08:00 to
// 16:00 with its crosshair. It keeps the values playback reads (PlayValues,
// the player's): FF and RF change the speed, PLAY the playing flag, and it
// shows the clock once a second. It tells the owner (the player) of another
// day with UM_SELECT_STOCK (0, 0) and of a chosen time with UM_PLAY_SEEK
// (the time HHMMSS, 0), from a slider release or a click in the strip; a
// post to a player that is gone fails and goes nowhere. UI thread only.

#include <cstdint>
#include <deque>
#include <string>

#include <wx/font.h>
#include <wx/window.h>

#include "controls/bit_button.h"
#include "controls/kj_combo_box.h"
#include "controls/my_line.h"
#include "market/model/yul.h"
#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"
#include "replay/core/play_bar_math.h"
#include "replay/core/play_values.h"
#include "replay/play_slider_ctrl.h"

namespace yul {

class CDataManager;

class CPlayCtrl : public wxWindow, public IMessageTarget {
 public:
  static constexpr int kId = 4550;
  static constexpr int kDateComboId = 6560;
  static constexpr int kFfId = 6561;
  static constexpr int kPlayId = 6562;
  static constexpr int kRfId = 6563;
  static constexpr int kSliderId = 6564;
  static constexpr int kRange = play_bar::kRange;  // seconds from 08:00:00 to 16:00:00
  static constexpr std::uint32_t kClockTimer = 6700;      // every second
  static constexpr std::uint32_t kCrosshairTimer = 6701;  // every 10 ms while the pointer is over the bar

  CPlayCtrl() = default;
  ~CPlayCtrl() override;
  // A visible child at `rect`; `values` and `owner` are the player's. The
  // bar registers with the loop for its timers.
  bool Create(wxWindow* parent, int id, const wxRect& rect, IEventLoop& loop, CDataManager& dataManager,
              PlayValues& values, WindowHandle owner);
  // Stops the timers and the messages to the owner.
  void Detach();

  // The day combo's text (YYYYMMDD), or the business date when it is empty.
  std::u16string GetYmd() const;
  void SelectFirstDay();
  void SetSliderPos(int seconds);
  int GetSliderPos() const;
  // The player's summary (it outlives the bar); redraws the strip.
  void SetSummary(const std::deque<YUL>* summary);
  const std::deque<YUL>* Summary() const { return m_pSummary; }

  PlayValues& Values() { return *m_pValues; }
  CKJComboBox& DateCombo() { return m_cbDate; }
  CPlaySliderCtrl& Slider() { return m_slider; }
  CBitButton& PlayButton() { return m_btnPlay; }
  CBitButton& FfButton() { return m_btnFF; }
  CBitButton& RfButton() { return m_btnRF; }
  CMyLine& VerticalLine() { return m_lineV; }
  bool CrosshairTicking() const { return m_bCrosshairTicking; }
  CMyLine& HorizontalLine() { return m_lineH; }
  const play_bar::Layout& Places() const { return m_layout; }
  const std::string& ClockText() const { return m_strClock; }
  std::string SpeedText() const;

  void OnMessage(WindowMessage&) override {}
  void OnTimer(std::uint32_t timerId) override;

 private:
  void OnPaint(wxPaintEvent&);
  void OnSize(wxSizeEvent&);
  void OnDay(wxCommandEvent&);
  void OnFaster(wxCommandEvent&);
  void OnSlower(wxCommandEvent&);
  void OnPlay(wxCommandEvent&);
  void OnPointer(wxMouseEvent&);
  void OnPress(wxMouseEvent&);
  void ClockTick();
  void MoveCrosshair();
  void Seek(std::int64_t hhmmss);
  void PaintClock(wxDC& dc);
  void PaintSpeed(wxDC& dc);
  void PaintStrip(wxDC& dc);
  // A mouse event's position in the bar's client coordinates, whichever of
  // the bar and its lines it came to.
  wxPoint BarPoint(const wxMouseEvent& event) const;

  LoopRegistration m_registration;
  IEventLoop* m_pLoop = nullptr;
  CDataManager* m_pDataManager = nullptr;
  PlayValues* m_pValues = nullptr;
  WindowHandle m_hOwner = kNoWindow;
  const std::deque<YUL>* m_pSummary = nullptr;
  CBitButton m_btnPlay;
  CBitButton m_btnFF;
  CBitButton m_btnRF;
  play_bar::Layout m_layout;
  CMyLine m_lineH;
  CMyLine m_lineV;
  wxFont m_speedFont;
  CKJComboBox m_cbDate;
  CPlaySliderCtrl m_slider;
  std::string m_strClock = "00:00:00";
  int m_nSliderHeight = 20;
  // The pointer's last place from motion and leave events, and where the
  // crosshair was put for it.
  wxPoint m_ptPointer{-1, -1};
  bool m_bCrosshairTicking = false;  // timer 6701 runs
  wxPoint m_ptCrosshair{-1, -1};
};

}  // namespace yul
