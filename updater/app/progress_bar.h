#pragma once
// The splash's progress bar: a thin-bordered bar filled in proportion to
// position / range, drawn by us so it looks the same under every theme.

#include <wx/window.h>

namespace yul::updater {

class CProgressBar : public wxWindow {
 public:
  CProgressBar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
  void SetRange(int range);
  void SetPos(int pos);
  int GetRange() const { return range_; }
  int GetPos() const { return pos_; }

 private:
  void OnPaint(wxPaintEvent& event);

  int range_ = 0;
  int pos_ = 0;
};

}  // namespace yul::updater
