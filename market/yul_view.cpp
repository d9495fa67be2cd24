#include "market/yul_view.h"

namespace yul {

bool CYULView::Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
                       const IPayloadDecoder& decoder) {
  if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
  SetBackgroundColour(*wxWHITE);
  m_pDataManager = &dataManager;
  m_pDecoder = &decoder;
  m_registration.Attach(loop, *this);
  return true;
}

CYULView::~CYULView() { Detach(); }

void CYULView::Detach() {
  m_registration.Detach();
}

}  // namespace yul
