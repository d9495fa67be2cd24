#pragma once
// The replay bar's time slider: a horizontal slider on the bar's grey,
// RGB(83,83,83), over 0 ... 28800 seconds from 08:00:00 with a page of 300.
// Each release of the left button on it reports the position once, whether
// the thumb was dragged or the track clicked; keys move it without a report.
// While the thumb is held its position shows in a tip under the pointer,
// 100 ms after the press. UI thread only.

#include <functional>
#include <string>

#include <wx/font.h>
#include <wx/slider.h>
#include <wx/timer.h>

#include "controls/tip_popup.h"

namespace yul {

class CPlaySliderCtrl : public wxSlider {
 public:
  static constexpr int kTipDelayMs = 100;

  CPlaySliderCtrl() = default;
  ~CPlaySliderCtrl() override;
  bool Create(wxWindow* parent, int id, const wxRect& rect, int range, int page);

  // Called once per left-button release with the position the toolkit
  // settled on.
  void SetOnRelease(std::function<void(int position)> onRelease) { m_onRelease = std::move(onRelease); }

  // The left button holds the thumb (or the track).
  bool IsHeld() const { return m_bHeld; }
  bool IsTipShown() const { return m_tip.GetHandle() != nullptr && m_tip.IsShown(); }
  const std::u16string& TipText() const { return m_tip.GetText(); }

 private:
  void OnLeftDown(wxMouseEvent&);
  void OnLeftUp(wxMouseEvent&);
  void OnMotion(wxMouseEvent&);
  void OnValue(wxCommandEvent&);
  void OnTipTimer(wxTimerEvent&);
  void ShowTip();
  void HideTip();
  void Released();

  std::function<void(int)> m_onRelease;
  wxTimer m_tipTimer;
  CTipPopup m_tip;
  wxFont m_tipFont;
  bool m_bHeld = false;
  int m_nPointerX = 0;  // of the last press or motion, in client coordinates
};

}  // namespace yul
