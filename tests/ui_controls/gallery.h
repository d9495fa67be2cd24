#pragma once
// A window with every control in it, with sample content, as the tests and
// the screenshot see them.

#include <memory>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>

#include "controls/bit_button.h"
#include "controls/color_edit.h"
#include "controls/kj_combo.h"
#include "controls/kj_combo_box.h"
#include "controls/list_ctrl_ex.h"
#include "controls/ma_button.h"
#include "controls/my_line.h"
#include "controls/my_splitter.h"
#include "controls/my_splitter_wnd.h"
#include "controls/my_title_bar.h"
#include "controls/my_zone.h"
#include "controls/push_button.h"
#include "controls/round_button.h"
#include "controls/tip_wnd.h"
#include "platform/core/window_message.h"

namespace yul::test {

// The chart-like area: a price pane above a volume pane with a horizontal
// bar between, crosshair lines and the drag zone. It lays the panes out from
// the bar when the bar tells it so.
class ChartArea : public wxPanel, public IMessageTarget {
 public:
  explicit ChartArea(wxWindow* parent, const wxRect& rect);
  void OnMessage(WindowMessage& message) override;

  wxPanel* price = nullptr;
  wxPanel* volume = nullptr;
  CMySplitter splitter;
  CMyLine vline;
  CMyLine hline;
  CMyZone zone;
  int splitterMessages = 0;
  std::uintptr_t lastSplitter = 0;
};

// Two panes left and right of a vertical bar.
class PairArea : public wxPanel, public IMessageTarget {
 public:
  explicit PairArea(wxWindow* parent, const wxRect& rect);
  void OnMessage(WindowMessage& message) override;

  wxPanel* left = nullptr;
  wxPanel* right = nullptr;
  CMySplitter splitter;
  int splitterMessages = 0;
};

class Gallery : public wxFrame {
 public:
  Gallery();

  // Clicks seen by the frame: id and the state the control reported.
  struct Click {
    int id;
    int state;
  };
  std::vector<Click> clicks;
  std::vector<int> comboChanges;

  CBitButton toggle;      // mode 1, 325 / 327 with hover image
  CBitButton pressMove;   // mode 2
  CBitButton hover;       // 324 with hover image
  CRoundButton periods[4];
  CMAButton averages[5];
  CPushButton research;  // the scan view's re-search button
  CKJComboBox minuteBox;
  CKJComboBox emptyBox;
  CKJCombo dateCombo;
  CColorEdit idEdit;
  CColorEdit passwordEdit;
  CTipWnd tipDate;
  CTipWnd tipLong;
  CTipWnd tipOhlc;
  ChartArea* chart = nullptr;
  PairArea* pair = nullptr;
  CListCtrlEx ticks;   // tick list look: no header, pinned columns, cell colours
  CListCtrlEx report;  // 3000 rows, 12 columns with a header
  CMySplitterWnd grid;
  std::vector<wxPanel*> gridPanes;
};

}  // namespace yul::test
