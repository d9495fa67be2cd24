#include "chart/chart_view.h"

namespace yul {

bool CChartView::Create(wxWindow* parent, int id, IEventLoop& loop) {
  if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
  SetBackgroundColour(*wxWHITE);
  m_pLoop = &loop;
  m_handle = loop.Register(this);
  return true;
}

CChartView::~CChartView() { Detach(); }

void CChartView::Detach() {
  if (m_pLoop != nullptr) m_pLoop->Unregister(m_handle);
  m_pLoop = nullptr;
  m_handle = kNoWindow;
}

}  // namespace yul
