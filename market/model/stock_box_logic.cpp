#include "market/model/stock_box_logic.h"

#include <utility>

#include "session/window_messages.h"

namespace yul {

void StockBoxLogic::Fill(std::vector<StockRow> rows) {
  m_popup.Assign(std::move(rows));
  m_nClickChosen = -1;
  m_sink.FillRows(m_popup.Rows());
}

bool StockBoxLogic::OnKeyDown(StockKey key) {
  if (IsNavigationKey(key)) {
    if (m_sink.IsPopupShown()) {
      const int row = m_popup.MoveSelection(key);
      if (row >= 0) m_sink.HighlightRow(row);
    }
    return true;
  }
  if (key == StockKey::kEnter) {
    m_bEnterChose = false;
    if (m_sink.IsPopupShown()) {
      if (const StockRow* row = m_popup.GetCurrentRow()) {
        m_bEnterChose = true;
        SelectStock(StockRow(*row));
      }
    }
  }
  return false;
}

bool StockBoxLogic::OnKeyUp(StockKey key) {
  if (IsNavigationKey(key)) return true;
  if (key == StockKey::kEnter) {
    // An Enter that chose on its press searches nothing: the code now in
    // the edit would choose the same stock a second time.
    if (std::exchange(m_bEnterChose, false)) return false;
    return RunSearch();
  }
  // The text event searched the change already; a release that changed
  // nothing searches nothing.
  if (m_sink.EditText() == m_seenText) return false;
  return RunSearch();
}

void StockBoxLogic::OnTextChanged() {
  if (m_sink.EditText() == m_seenText) return;
  // The user types on: the select-all of a choice or a preview would put
  // the next keys over what was just typed.
  m_sink.CancelRefocus();
  RunSearch();
}

void StockBoxLogic::SetEditText(std::u16string_view text) {
  m_seenText.assign(text);
  m_sink.SetEditText(text);
}

bool StockBoxLogic::RunSearch() {
  const std::u16string text = m_sink.EditText();
  m_seenText = text;
  m_sink.ClearRows();
  m_popup.Clear();
  m_nClickChosen = -1;
  if (!m_search.IsStockListBound()) {
    m_sink.HidePopup();
    return false;
  }
  if (const Packet* chosen = m_search.Search(text, m_popup.Refill())) {
    m_sink.HidePopup();
    SelectStock(StockRow{chosen, nullptr, {}, {}});
    return true;
  }
  m_sink.FillRows(m_popup.Rows());
  if (m_popup.Count() > 0) {
    m_sink.ShowPopup();
  } else {
    m_sink.HidePopup();
  }
  return false;
}

void StockBoxLogic::OnDropButton() {
  if (m_sink.IsPopupShown()) {
    m_sink.ClosePopupSoon();
    return;
  }
  m_sink.ClearRows();
  Fill(m_search.RecentRows());
  m_sink.ShowPopup();
}

void StockBoxLogic::OnSearchButton() { m_sink.Notify(WindowMessage(UM_STK_SEARCH, 0, 0)); }

void StockBoxLogic::OnRowSelected(int row) {
  m_popup.SetCurrent(row);
  if (const StockRow* r = m_popup.Row(row)) PreviewStock(*r);
}

void StockBoxLogic::OnListClick(int row, bool doubleClick) {
  m_popup.SetCurrent(row);
  const StockRow* r = m_popup.Row(row);
  if (r == nullptr) return;
  if (doubleClick && row == m_nClickChosen) return;
  m_nClickChosen = doubleClick ? -1 : row;
  SelectStock(StockRow(*r));
}

void StockBoxLogic::OnEndEdit(bool fromOwnButton) {
  if (!fromOwnButton) m_sink.ClosePopupSoon();
}

void StockBoxLogic::SelectStock(const StockRow& row) {
  m_sink.ClosePopupSoon();
  StockChoice choice = m_search.Read(row);
  if (choice.name.empty()) return;
  SetEditText(choice.code);
  m_sink.Notify(std::move(choice.message));
  m_sink.ArmRefocus(kRefocusAfterChoice);
}

void StockBoxLogic::PreviewStock(const StockRow& row) {
  if (row.name.empty()) return;
  SetEditText(row.name);
  m_sink.ArmRefocus(kRefocusAfterPreview);
}

}  // namespace yul
