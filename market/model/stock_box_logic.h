#pragma once
// What a stock search box does with its keys, buttons and popup, without its
// windows: the search when the edit's text changes (typed, composed by an
// input method, pasted) and on Enter, the moves and the choice on a key
// press, the drop-down of recent stocks, the preview of a highlighted row and
// the choice of a row. The box's windows carry out the effects (IStockBoxSink)
// and report what the user did. UI thread only.
//
// One search per change of the text: the box remembers the text it last
// searched or set, and a key release that leaves the text as it was (Ctrl,
// Shift, Alt, a select-all) searches nothing, so it cannot choose the code in
// the box again and select it under the keys that follow.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "market/model/stock_popup_list.h"
#include "market/model/stock_search.h"
#include "platform/core/window_message.h"

namespace yul {

class CDataManager;

// The effects, carried out by the box's windows.
class IStockBoxSink {
 public:
  virtual ~IStockBoxSink() = default;
  virtual std::u16string EditText() const = 0;
  // Sets the edit's text without a text event.
  virtual void SetEditText(std::u16string_view text) = 0;
  // The list shows these rows (after ClearRows).
  virtual void FillRows(const std::vector<StockRow>& rows) = 0;
  // The list's rows go; the popup stays as it is until it is shown or
  // hidden, so a search that lists rows again does not flicker.
  virtual void ClearRows() = 0;
  // The popup hides at once; the main window is not told.
  virtual void HidePopup() = 0;
  virtual bool IsPopupShown() const = 0;
  // Places and shows the popup under the box and tells the main window.
  virtual void ShowPopup() = 0;
  // The popup hides in 200 ms; the main window is told it is closing.
  virtual void ClosePopupSoon() = 0;
  // Marks the row selected, redraws it and scrolls it into view; the list
  // then reports the selection back (StockBoxLogic::OnRowSelected).
  virtual void HighlightRow(int row) = 0;
  // The edit takes the focus back, its text selected, after `delay`.
  virtual void ArmRefocus(std::chrono::milliseconds delay) = 0;
  // A refocus still pending does not come.
  virtual void CancelRefocus() = 0;
  // Posts to the box's notify target.
  virtual void Notify(WindowMessage message) = 0;
};

class StockBoxLogic {
 public:
  static constexpr std::chrono::milliseconds kRefocusAfterChoice{200};
  static constexpr std::chrono::milliseconds kRefocusAfterPreview{500};

  StockBoxLogic(const CDataManager& dataManager, IStockBoxSink& sink) : m_search(dataManager), m_sink(sink) {}

  StockSearch& Search() { return m_search; }
  const StockSearch& Search() const { return m_search; }
  const StockPopupList& Popup() const { return m_popup; }

  // A key press in the edit; true when it is swallowed. The navigation keys
  // move the highlight of a shown popup and never reach the edit; Enter
  // chooses the current row of a shown popup and goes on.
  bool OnKeyDown(StockKey key);
  // A key release in the edit; true when it is swallowed. The navigation
  // keys are swallowed; Enter searches unless its press chose (so a hidden
  // popup shows again); any other release searches only when the text
  // differs from the text last searched or set.
  bool OnKeyUp(StockKey key);
  // The edit's text was changed by the user, whatever the way: a key typed
  // after a choice or a preview cancels the pending select-all, and the new
  // text is searched. No search when the text is the one last seen.
  void OnTextChanged();
  // The owner put `text` into the edit without a text event (after its
  // stock selection); the box takes it as seen and searches nothing.
  void OnTextSet(std::u16string_view text) { m_seenText.assign(text); }
  // The search of the edit's text; true when it chose a stock by its code.
  bool RunSearch();

  void OnDropButton();
  void OnSearchButton();
  // The list marked a row selected (-1: none).
  void OnRowSelected(int row);
  // A click or double click in the list on `row` (-1 off the rows). The
  // double click that ends a click which chose its row chooses nothing more.
  void OnListClick(int row, bool doubleClick);
  // UM_END_EDIT: the box ignores it from its own buttons.
  void OnEndEdit(bool fromOwnButton);

  void SelectStock(const StockRow& row);
  void PreviewStock(const StockRow& row);

 private:
  void Fill(std::vector<StockRow> rows);
  void SetEditText(std::u16string_view text);

  StockSearch m_search;
  StockPopupList m_popup;
  IStockBoxSink& m_sink;
  int m_nClickChosen = -1;  // the row the last single click chose, in this fill
  std::u16string m_seenText;  // the edit's text as last searched or set
  bool m_bEnterChose = false;  // the last Enter press chose a row
};

}  // namespace yul
