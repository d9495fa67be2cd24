#pragma once
// The splash dialog of BOQRun: the picture, a progress bar, and one update
// run one second after it opens. It ends when a listed program was started,
// or when the user closes it.

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/timer.h>

#include "updater/app/progress_bar.h"
#include "updater/update_run.h"

namespace yul::updater {

class CBOQRunDlg : public wxDialog, private IUpdateProgress {
 public:
  static constexpr int kTimerId = 1200;
  static constexpr int kProgressId = 1003;
  // The line over the bar, as wide as the bar and no wider.
  static constexpr char kStatusText[] = "최신 파일을 확인하고 있습니다. 잠시만 기다려 주십시오.";

  CBOQRunDlg();
  // The whole run; ends the dialog with OK when a program was started.
  void RunUpdate();

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnEraseBkgnd(wxEraseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnCharHook(wxKeyEvent& event);
  // The status line's place, font and text (cut with an ellipsis only when
  // even the smallest font is wider than the bar).
  void FitStatusText();

  void SetRange(int total) override;
  void UpdateProgress(int done) override;

  wxBitmap splash_;
  CProgressBar* progress_ = nullptr;
  wxRect statusRect_;
  wxFont statusFont_;
  wxString statusText_;
  wxTimer timer_;
};

}  // namespace yul::updater
