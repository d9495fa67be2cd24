#pragma once
// The strip across the top of the main window (scan modes, market filter,
// stock search). For now an empty bar; the main frame gives it its height.

#include <wx/window.h>

#include "platform/core/event_loop.h"

namespace yul {

class CTopBar : public wxWindow, public IMessageTarget {
 public:
  CTopBar() = default;
  ~CTopBar() override;
  bool Create(wxWindow* parent, int id, IEventLoop& loop);
  WindowHandle Handle() const { return m_handle; }
  // Gives up the handle: no message or timer reaches the window any more.
  // The main frame does this before the event loop or the window goes.
  void Detach();

  void OnMessage(WindowMessage&) override {}

 private:
  IEventLoop* m_pLoop = nullptr;
  WindowHandle m_handle = kNoWindow;
};

}  // namespace yul
