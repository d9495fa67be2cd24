#pragma once
// The stock search box: an edit in which the trader types the start of a
// stock's name or its six-character code, a search button and a drop-down
// button of recent stocks, and the popup list of the matches under it. A
// choice goes to the box's notify target as UM_SELECT_STOCK with an owned
// copy of the chosen entry; the search button posts UM_STK_SEARCH (0, 0).
//
// Any owner builds on it (the top bar's code and name boxes, the replay
// window's two): it names its loop, the data manager and the notify target
// when it creates the box, binds the lists once the session's stock list
// has come (BindLists), and sets the edit's text after a choice
// (ChangeValue). Until the lists are bound a key release only clears and
// hides the popup. UI thread only.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include <wx/window.h>

#include "controls/bit_button.h"
#include "controls/msg_hook.h"
#include "market/model/stock_box_logic.h"
#include "market/stk_edit.h"
#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"
#include "platform/ui/gtk_style.h"

namespace yul {

class CDataManager;
class CStkListWnd;

class CStkWnd : public wxWindow, public IMessageTarget, private IStockBoxSink {
 public:
  static constexpr int kEditId = 8911;
  static constexpr int kSearchButtonId = 8912;
  static constexpr int kDropButtonId = 8913;
  static constexpr std::uint32_t kRefocusTimer = 1032;

  CStkWnd() = default;
  ~CStkWnd() override;

  // A visible borderless child at `rect` of `parent`, with the edit, the two
  // buttons (`searchBitmap`: two frames stacked, normal above hovered;
  // `dropBitmap`: one frame; 0 for none: without a search bitmap the box
  // shows no buttons) and its hidden popup. The box and the popup register
  // with `loop`; choices and UM_STK_SEARCH are posted to `notify`; the popup
  // tells `dataManager.MainWindow()` when it shows and closes.
  bool CreateBox(const wxRect& rect, wxWindow* parent, int id, int searchBitmap, int dropBitmap, IEventLoop& loop,
                 CDataManager& dataManager, WindowHandle notify);

  // The owner's binding: search the data manager's stock list; offer its
  // recent stocks behind the drop-down button.
  void BindLists(bool stockList, bool recentList);

  // The edit's text; setting it sends no text event and starts no search,
  // now or at the next key release.
  void ChangeValue(std::u16string_view text);
  std::u16string GetValue() const;

  // Ends the search with the row's stock: the popup closes, the edit shows
  // the code and the notify target gets UM_SELECT_STOCK.
  void SelectStock(const StockRow& row) { m_logic->SelectStock(row); }
  // Shows a highlighted row's name in the edit.
  void PreviewStock(const StockRow& row) { m_logic->PreviewStock(row); }

  WindowHandle Handle() const { return m_registration.Handle(); }
  WindowHandle NotifyTarget() const { return m_hNotify; }
  // Gives up the box's and the popup's handles: no message or timer reaches
  // them any more. The owner's Detach calls it.
  void Detach();

  CStkEdit& Edit() { return m_edit; }
  CBitButton& SearchButton() { return m_searchButton; }
  CBitButton& DropButton() { return m_dropButton; }
  CStkListWnd& Popup() { return *m_pPopup; }
  const StockPopupList& Rows() const { return m_logic->Popup(); }

  // UM_END_EDIT: the popup closes unless wParam names one of the box's own
  // buttons.
  void OnMessage(WindowMessage& message) override;
  // 1032: the edit takes the focus back, its text selected.
  void OnTimer(std::uint32_t timerId) override;

  // From the popup's list.
  void OnPopupRowSelected(int row) { m_logic->OnRowSelected(row); }
  void OnPopupClick(int row, bool doubleClick) { m_logic->OnListClick(row, doubleClick); }

 private:
  // IStockBoxSink
  std::u16string EditText() const override { return GetValue(); }
  void SetEditText(std::u16string_view text) override { ChangeValue(text); }
  void FillRows(const std::vector<StockRow>& rows) override;
  void ClearRows() override;
  void HidePopup() override;
  bool IsPopupShown() const override;
  void ShowPopup() override;
  void ClosePopupSoon() override;
  void HighlightRow(int row) override;
  void ArmRefocus(std::chrono::milliseconds delay) override;
  void CancelRefocus() override;
  void Notify(WindowMessage message) override;

  void PlaceChildren();
  void FitEditText(const wxRect& edit, int clientHeight);
  void OnSize(wxSizeEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnButton(wxCommandEvent& event);
  void OnEditKeyDown(wxKeyEvent& event);
  void OnEditKeyUp(wxKeyEvent& event);
  void OnEditText(wxCommandEvent& event);
  void OnEditKillFocus(wxFocusEvent& event);
  // Whether `window` is the box, a window inside it or its popup.
  bool Holds(const wxWindow* window) const;

  int m_nSearchBitmap = 0;
  int m_nDropBitmap = 0;
  IEventLoop* m_pLoop = nullptr;
  CDataManager* m_pDataManager = nullptr;
  WindowHandle m_hNotify = kNoWindow;
  LoopRegistration m_registration;
  CStkEdit m_edit;
  WidgetCss m_editCss;
  int m_nEditRowsHidden = -1;  // the edit's rows below the box, as its CSS has them
  CBitButton m_searchButton;
  CBitButton m_dropButton;
  CStkListWnd* m_pPopup = nullptr;  // owned
  CMsgHook m_hook;
  std::unique_ptr<StockBoxLogic> m_logic;
};

}  // namespace yul
