#pragma once
// The chart pane of the main window (candles and volume of the selected stock).
// For now an empty pane that takes its place in the main frame and its
// messages.

#include <wx/window.h>

#include "platform/core/event_loop.h"

namespace yul {

class CChartView : public wxWindow, public IMessageTarget {
 public:
  CChartView() = default;
  ~CChartView() override;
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
