#include "market/kj_view.h"

namespace yul {

bool CKJView::Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
                       const IPayloadDecoder& decoder) {
  if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
  SetBackgroundColour(*wxWHITE);
  m_pDataManager = &dataManager;
  m_pDecoder = &decoder;
  m_registration.Attach(loop, *this);
  return true;
}

CKJView::~CKJView() { Detach(); }

void CKJView::Detach() {
  m_registration.Detach();
}

}  // namespace yul
