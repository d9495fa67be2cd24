#include "replay/play_ctrl.h"

#include <algorithm>

#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/pen.h>

#include "platform/core/text_number.h"
#include "platform/ui/memory_dc.h"
#include "platform/ui/wx_text.h"
#include "session/data_manager.h"
#include "session/window_messages.h"

namespace yul {

bool CPlayCtrl::Create(wxWindow* parent, int id, const wxRect& rect, IMessagePoster& poster,
                       CDataManager& dataManager, PlayValues& values, WindowHandle owner) {
  m_pPoster = &poster;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  if (!wxWindow::Create(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE)) return false;
  m_pDataManager = &dataManager;
  m_pValues = &values;
  m_hOwner = owner;
  m_cbDate.Create(0, wxRect(20, 105, 100, 95), this, kDateComboId);
  m_cbDate.SetBorderColor(Rgb(131, 131, 131));
  for (const std::u16string& day : dataManager.CopyBusinessDates()) m_cbDate.AddString(ToWx(day));
  m_cbDate.SetCurSel(0);
  m_slider.Create(this, kSliderId, 0, 0, kRange, wxPoint(150, 5), wxSize(std::max(rect.width - 153, 10), 20),
                  wxSL_HORIZONTAL);
  m_slider.SetPageSize(300);
  // The toolkit draws no slider lower than its own minimum: it grows down.
  m_nSliderHeight = std::max(20, m_slider.GetBestSize().y);
  m_slider.SetSize(150, 5, std::max(rect.width - 153, 10), m_nSliderHeight);
  m_slider.SetBackgroundColour(wxColour(83, 83, 83));
  Bind(wxEVT_PAINT, &CPlayCtrl::OnPaint, this);
  Bind(wxEVT_SIZE, &CPlayCtrl::OnSize, this);
  m_cbDate.Bind(wxEVT_COMBOBOX, &CPlayCtrl::OnDay, this);
  return true;
}

std::u16string CPlayCtrl::GetYmd() const {
  const int sel = m_cbDate.GetCurSel();
  std::u16string text = sel >= 0 ? FromWx(m_cbDate.GetLBText(sel)) : std::u16string();
  if (text.empty() && m_pDataManager != nullptr) text = IntToText(m_pDataManager->GetBusinessDate());
  return text;
}

void CPlayCtrl::SelectFirstDay() { m_cbDate.SetCurSel(0); }

void CPlayCtrl::SetSliderPos(int seconds) { m_slider.SetValue(seconds); }

int CPlayCtrl::GetSliderPos() const { return m_slider.GetValue(); }

void CPlayCtrl::SetSummary(const std::deque<YUL>* summary) {
  m_pSummary = summary;
  Refresh(false);
}

void CPlayCtrl::OnDay(wxCommandEvent&) {
  if (m_hOwner == kNoWindow || m_pPoster == nullptr) return;
  m_pPoster->Post(m_hOwner, WindowMessage(UM_SELECT_STOCK, 0, 0));
}

void CPlayCtrl::OnSize(wxSizeEvent& event) {
  event.Skip();
  const wxSize client = GetClientSize();
  m_slider.SetSize(150, 5, std::max(client.x - 153, 10), m_nSliderHeight);
}

void CPlayCtrl::OnPaint(wxPaintEvent&) {
  wxPaintDC paint(this);
  CMemoryDC dc(paint);
  const wxSize client = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxColour(82, 82, 82)));
  dc.DrawRectangle(0, 0, client.x, client.y);
}

}  // namespace yul
