#include "market/top_bar.h"

namespace yul {

bool CTopBar::Create(wxWindow* parent, int id, IEventLoop& loop) {
  if (!wxWindow::Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)) return false;
  SetBackgroundColour(wxColour(58, 58, 58));
  m_pLoop = &loop;
  m_handle = loop.Register(this);
  return true;
}

CTopBar::~CTopBar() { Detach(); }

void CTopBar::Detach() {
  if (m_pLoop != nullptr) m_pLoop->Unregister(m_handle);
  m_pLoop = nullptr;
  m_handle = kNoWindow;
}

}  // namespace yul
