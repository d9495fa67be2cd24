#include "market/top_bar.h"

namespace yul {

bool CTopBar::Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
                       const IPayloadDecoder& decoder) {
  if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
  SetBackgroundColour(wxColour(58, 58, 58));
  m_pDataManager = &dataManager;
  m_pDecoder = &decoder;
  m_registration.Attach(loop, *this);
  return true;
}

CTopBar::~CTopBar() { Detach(); }

void CTopBar::Detach() {
  m_registration.Detach();
}

}  // namespace yul
