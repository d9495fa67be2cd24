#pragma once
// The splash dialog of BOQRun: the picture, a progress bar, and one update
// run one second after it opens. It ends when a listed program was started,
// or when the user closes it.

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include "updater/app/progress_bar.h"
#include "updater/update_run.h"

namespace yul::updater {

class CBOQRunDlg : public wxDialog, private IUpdateProgress {
 public:
  static constexpr int kTimerId = 1200;
  static constexpr int kProgressId = 1003;

  CBOQRunDlg();
  // The whole run; ends the dialog with OK when a program was started.
  void RunUpdate();

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnTimer(wxTimerEvent& event);
  void OnEraseBkgnd(wxEraseEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnCharHook(wxKeyEvent& event);

  void SetRange(int total) override;
  void UpdateProgress(int done) override;

  wxBitmap splash_;
  CProgressBar* progress_ = nullptr;
  wxTimer timer_;
};

}  // namespace yul::updater
