#pragma once
// The popup under a stock search box that lists the matches of the search
// (or the recent stocks). It shows without taking the focus, so the trader
// keeps typing in the box. While it is shown the main window knows it (by
// UM_POPUP_STATE) and tells it with UM_END_EDIT when the user presses a mouse
// button in any other window; it then hides 200 ms later.

#include <cstdint>
#include <vector>

#include <wx/popupwin.h>

#include "market/model/stock_search.h"
#include "market/stk_list_ctrl.h"
#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"

namespace yul {

class CDataManager;
class CStkWnd;

class CStkListWnd : public wxPopupWindow, public IMessageTarget {
 public:
  static constexpr int kListId = 8900;
  static constexpr std::uint32_t kHideTimer = 1242;
  static constexpr int kWidth = 230;
  static constexpr int kHeight = 200;
  static constexpr int kGapBelowBox = 3;

  CStkListWnd() = default;
  ~CStkListWnd() override;
  // Hidden, off the screen, registered with the loop for its timer and
  // UM_END_EDIT.
  bool CreatePopup(CStkWnd* owner, IEventLoop& loop, const CDataManager& dataManager);

  // Hides at once and deletes the rows (nothing is posted).
  void ClearRows();
  // Deletes the rows and leaves the popup shown or hidden.
  void DeleteRows();
  // Appends the rows of one fill.
  void AddRows(const std::vector<StockRow>& rows);
  void AddRow(const StockRow& row);
  // While the box is on the screen: under the box's left edge, 3 pixels
  // below it, 230 x 200, above other windows, not activated; then tells the
  // main window. A hide still pending from before is cancelled.
  void ShowPopup();
  // Hides in 200 ms and tells the main window the popup is closing.
  void CloseSoon();

  WindowHandle Handle() const { return m_registration.Handle(); }
  void Detach() { m_registration.Detach(); }
  CStkListCtrl& List() { return m_list; }
  const CStkListCtrl& List() const { return m_list; }
  // What the main window is told of this popup: its handle and the window
  // itself, which the main window only compares with the targets of presses.
  std::intptr_t Identity() const;

  // UM_END_EDIT: hides in 200 ms.
  void OnMessage(WindowMessage& message) override;
  // 1242: hides.
  void OnTimer(std::uint32_t timerId) override;

 private:
  void TellMainWindow(bool shown);
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnItemSelected(wxListEvent& event);
  void OnClick(wxListEvent& event);
  void OnDoubleClick(wxListEvent& event);

  CStkWnd* m_pOwner = nullptr;  // the box; it owns this popup
  IEventLoop* m_pLoop = nullptr;
  const CDataManager* m_pDataManager = nullptr;
  LoopRegistration m_registration;
  CStkListCtrl m_list;
};

}  // namespace yul
