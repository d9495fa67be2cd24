#pragma once
// The per-minute ratio pane of the ask and bid quantities.
// For now an empty pane that takes its place in the main frame and its
// messages.

#include <wx/window.h>

#include "platform/core/event_loop.h"

namespace yul {

class CYULView : public wxWindow, public IMessageTarget {
 public:
  CYULView() = default;
  ~CYULView() override;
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
