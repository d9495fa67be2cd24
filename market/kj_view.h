#pragma once
// The scan-result view (grid or tile board of the current scan).
// For now an empty pane that takes its place in the main frame and its
// messages.

#include <wx/window.h>

#include "platform/core/event_loop.h"

namespace yul {

class CTopBar;

class CKJView : public wxWindow, public IMessageTarget {
 public:
  CKJView() = default;
  ~CKJView() override;
  bool Create(wxWindow* parent, int id, IEventLoop& loop);
  WindowHandle Handle() const { return m_handle; }
  // Gives up the handle: no message or timer reaches the window any more.
  // The main frame does this before the event loop or the window goes.
  void Detach();

  void OnMessage(WindowMessage&) override {}

  // Set by the main frame once every pane exists.
  CTopBar* m_pTopBar = nullptr;

 private:
  IEventLoop* m_pLoop = nullptr;
  WindowHandle m_handle = kNoWindow;
};

}  // namespace yul
