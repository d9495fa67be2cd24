#pragma once
// The replay's control bar, the 136-pixel strip under the charts, as far as
// the player uses it: the trading-day combo (the session's business dates,
// the newest first, selected at creation), the time slider over 08:00 to
// 16:00, the play clock, speed and playing flag that playback reads
// (PlayValues, the player's), and the day's summary it draws its strip from.
// Choosing another day tells the owner with UM_SELECT_STOCK (0, 0). UI
// thread only.

#include <cstdint>
#include <deque>
#include <string>

#include <wx/slider.h>
#include <wx/window.h>

#include "controls/kj_combo_box.h"
#include "market/model/yul.h"
#include "platform/core/window_message.h"
#include "replay/core/play_values.h"

namespace yul {

class CDataManager;

class CPlayCtrl : public wxWindow {
 public:
  static constexpr int kId = 4550;
  static constexpr int kDateComboId = 6560;
  static constexpr int kSliderId = 6564;
  static constexpr int kRange = 28800;  // seconds from 08:00:00 to 16:00:00

  CPlayCtrl() = default;
  // A visible child at `rect`; `values` and `owner` are the player's.
  bool Create(wxWindow* parent, int id, const wxRect& rect, IMessagePoster& poster, CDataManager& dataManager,
              PlayValues& values, WindowHandle owner);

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
  wxSlider& Slider() { return m_slider; }

 private:
  void OnPaint(wxPaintEvent&);
  void OnSize(wxSizeEvent&);
  void OnDay(wxCommandEvent&);

  IMessagePoster* m_pPoster = nullptr;
  CDataManager* m_pDataManager = nullptr;
  PlayValues* m_pValues = nullptr;
  WindowHandle m_hOwner = kNoWindow;
  const std::deque<YUL>* m_pSummary = nullptr;
  CKJComboBox m_cbDate;
  wxSlider m_slider;
  int m_nSliderHeight = 20;
};

}  // namespace yul
