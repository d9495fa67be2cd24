#pragma once
// The tick list of both order books: the latest trades, newest at the top,
// at most 50 rows: time, price coloured by the quote's sign and volume
// coloured by the trade's side. UI thread only; workers hand their ticks
// over to the UI thread in order.

#include <wx/window.h>

#include "controls/list_ctrl_ex.h"
#include "market/model/hoga_window_work.h"
#include "session/cpkt.h"

namespace yul {

class CHogaChe : public CListCtrlEx {
 public:
  static constexpr int kMaxTicks = hoga_work::kMaxTickRows;

  // A list without a column header at `rect` of the parent.
  bool CreateList(wxWindow* parent, int id, const wxRect& rect);
  // The owners' columns: "시간" left 60, "가격" right 80, "체결량" right 80.
  void InsertTickColumns();

  // The quote as a row at `row` (0: the top), with its record and colours;
  // past 50 rows the last one goes, with its record.
  void AddTick(const CPKT& quote, int row);
  // Every row record, then every row.
  void ClearTicks();

 protected:
  // Even rows on RGB(248, 248, 248), odd ones white; each cell's text in its
  // record's colour. A row without a record, or a cell without one, ends the
  // row's drawing.
  void DrawItem(wxDC& dc, int row, const wxRect& rowRect) override;
};

}  // namespace yul
