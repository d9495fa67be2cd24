#include "chart/chart_view.h"

namespace yul {

bool CChartView::Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
                       const IPayloadDecoder& decoder) {
  if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
  SetBackgroundColour(*wxWHITE);
  m_pDataManager = &dataManager;
  m_pDecoder = &decoder;
  m_registration.Attach(loop, *this);
  return true;
}

CChartView::~CChartView() { Detach(); }

void CChartView::Detach() {
  m_registration.Detach();
}

}  // namespace yul
