#pragma once
// The past-time picker at the right edge of the scan-result view: the
// trading dates the server announced and, below, the minutes of the chosen
// date, newest first. Choosing a minute asks for the current 뮤켄 scan as it
// stood then (search kind 3016 with HTIME), through the view's switch: the
// picker's parent must be the scan-result view. UI thread only.

#include <string>

#include <wx/listbox.h>
#include <wx/window.h>

#include "controls/kj_combo.h"

namespace yul {

class CDataManager;

class CKJTime : public wxWindow {
 public:
  static constexpr int kDateComboId = 110;
  static constexpr int kMinuteListId = 111;
  static constexpr int kInset = 5;       // the controls' margin
  static constexpr int kListOffset = 25;  // the minute list below the combo

  CKJTime() = default;
  // The controls are made over `rect`'s size. `dataManager` outlives the
  // picker.
  bool Create(wxWindow* parent, int id, const wxRect& rect, CDataManager& dataManager);

  // After every complete scan answer: the date combo from the data
  // manager's date list (rebuilt only when it lacks the business date), the
  // chosen date selected again while it is listed, and, after a current 뮤켄
  // answer, the minutes.
  void FillDates();
  // The minutes of the selected date.
  void ListMinutes();
  // The past-time request for the selected minute.
  void QueryAtTime();

  CKJCombo& DateCombo() { return *m_pDateCombo; }
  wxListBox& MinuteList() { return *m_pMinuteList; }
  const std::u16string& ChosenDate() const { return m_chosenDate; }

 private:
  void OnSize(wxSizeEvent& event);
  std::u16string SelectedDate() const;

  CDataManager* m_pDataManager = nullptr;
  CKJCombo* m_pDateCombo = nullptr;  // child windows: the toolkit deletes them
  wxListBox* m_pMinuteList = nullptr;
  wxSize m_listLeast;  // GTK's own least size of the list, measured once
  std::u16string m_chosenDate;  // the date last taken from the combo
};

}  // namespace yul
