/*
 * Builds the past-time picker: a date combo above a minute list. FillDates copies the data
 * manager's business dates, lets DateFill decide whether to rebuild the combo and which row to
 * select, and may then list the minutes. Choosing a date calls ListMinutes, which fills the list
 * for that date. Choosing a minute calls QueryAtTime, which forwards a time stamp to the parent
 * view's scan switch. m_chosenDate carries the last chosen date between fills.
 */
#include "market/kj_time.h"

#include <algorithm>
#include <vector>

#include <wx/arrstr.h>

#include "market/kj_view.h"
#include "market/model/date_fill.h"
#include "market/model/past_minutes.h"
#include "market/model/scan_switch.h"
#include "platform/core/text_number.h"
#include "platform/ui/fonts.h"
#include "platform/ui/toolkit_least_size.h"
#include "platform/ui/window_geometry.h"
#include "platform/ui/wx_text.h"
#include "session/data_manager.h"

namespace yul {

bool CKJTime::Create(wxWindow* parent, int id, const wxRect& rect, CDataManager& dataManager) {
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
  m_pDataManager = &dataManager;
  const wxRect inner(0, 0, rect.width, rect.height);
  m_pDateCombo = new CKJCombo;
  m_pDateCombo->Create(0, inner, this, kDateComboId);
  // The list starts at least 1 x 1 even for an empty rect; OnSize gives it its real place.
  m_pMinuteList = new wxListBox(this, kMinuteListId, wxPoint(0, 0), wxSize(std::max(1, rect.width), std::max(1, rect.height)),
                                0, nullptr, wxLB_SINGLE | wxBORDER_SIMPLE);
  m_pDateCombo->SetFont(FontNormal());
  m_pMinuteList->SetFont(FontNormal());
  m_pDateCombo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { ListMinutes(); });
  m_pMinuteList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { QueryAtTime(); });
  Bind(wxEVT_SIZE, &CKJTime::OnSize, this);
  return true;
}

void CKJTime::OnSize(wxSizeEvent& event) {
  event.Skip();
  const wxSize client = GetClientSize();
  // Clamped at 0, so a panel narrower or shorter than two insets gets empty sizes rather than
  // negative ones.
  const int width = std::max(0, client.x - 2 * kInset);
  const int height = std::max(0, client.y - 2 * kInset);
  // The combo's window is its box; the rectangle's height is its opened
  // list's.
  m_pDateCombo->SetSize(kInset, kInset, width, CKJComboBase::kBoxHeight);
  m_pDateCombo->SetDroppedHeight(height);
  // Below GTK's own least size the list's scroll bar cannot be laid out: the
  // list is hidden then, until the panel has room again.
  if (m_listLeast == wxSize()) m_listLeast = ToolkitLeastSize(*m_pMinuteList);
  // For example, a 200-high client gives height 190, so the list sits at y 30 and is 165 high.
  PlacePane(*m_pMinuteList, wxRect(kInset, kInset + kListOffset, width, std::max(0, height - kListOffset)), m_listLeast);
}

std::u16string CKJTime::SelectedDate() const {
  const int selected = m_pDateCombo->GetCurSel();
  // With no row selected the date is an empty string.
  return selected < 0 ? std::u16string() : FromWx(m_pDateCombo->GetLBText(selected));
}

void CKJTime::FillDates() {
  // The worker rewrites the list: one copy per fill.
  const std::vector<std::u16string> dates = m_pDataManager->CopyBusinessDates();
  std::vector<std::u16string> items;
  // The combo's current texts are read back so DateFill can compare them with the fresh list.
  items.reserve(static_cast<std::size_t>(m_pDateCombo->GetCount()));
  for (int i = 0; i < m_pDateCombo->GetCount(); ++i) items.push_back(FromWx(m_pDateCombo->GetLBText(i)));
  const DateFill fill = DateFill::Plan(items, dates, m_pDataManager->GetBusinessDate(), m_chosenDate,
                                       m_pDataManager->GetSearchKind());
  if (fill.rebuild) {
    m_pDateCombo->ResetContent();
    for (const std::u16string& date : dates) m_pDateCombo->AddString(ToWx(date));
  }
  // No row chosen: the combo and m_chosenDate stay as they are.
  if (fill.select < 0) return;
  m_chosenDate = fill.chosenDate;
  m_pDateCombo->SetCurSel(fill.select);
  if (fill.listMinutes) ListMinutes();
}

void CKJTime::ListMinutes() {
  m_pMinuteList->Clear();
  const std::int64_t serverTime = m_pDataManager->GetServerTime();
  // The chosen date follows the combo, so a later FillDates can select it again.
  m_chosenDate = SelectedDate();
  const std::vector<std::u16string> minutes =
      ListPastMinutes(ToInt32(m_chosenDate), m_pDataManager->GetBusinessDate(), serverTime);
  if (minutes.empty()) return;
  wxArrayString texts;
  texts.reserve(minutes.size());
  for (const std::u16string& m : minutes) texts.Add(ToWx(m));
  m_pMinuteList->Append(texts);
}

void CKJTime::QueryAtTime() {
  const int selected = m_pMinuteList->GetSelection();
  if (selected == wxNOT_FOUND) return;
  const std::u16string htime = PastMinuteStamp(SelectedDate(), FromWx(m_pMinuteList->GetString(selected)));
  // An empty stamp sends no request.
  if (htime.empty()) return;
  // The request goes out only when the parent really is the scan-result view.
  if (auto* view = dynamic_cast<CKJView*>(GetParent())) view->Scans().QueryAtTime(htime);
}

}  // namespace yul
