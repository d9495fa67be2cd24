#pragma once
// The live order book with its tick list and memo.
// For now an empty pane that takes its place in the main frame and its
// messages.

#include <wx/window.h>

#include "platform/core/event_loop.h"
#include "session/hoga_view_link.h"

namespace yul {

class CTopBar;
class CChartView;
class CYULView;

class CHogaView : public wxWindow, public IMessageTarget, public IHogaViewLink {
 public:
  CHogaView() = default;
  ~CHogaView() override;
  bool Create(wxWindow* parent, int id, IEventLoop& loop);
  WindowHandle Handle() const { return m_handle; }
  // Gives up the handle: no message or timer reaches the window any more.
  // The main frame does this before the event loop or the window goes.
  void Detach();

  void OnMessage(WindowMessage&) override {}

  // The socket's routing. Until the book is built here, its packets are
  // freed on arrival; it shows no stock and has no replay window.
  void PushPacket(std::unique_ptr<Packet> packet) override { packet.reset(); }
  std::u16string GetCurrentCode() const override { return {}; }
  WindowHandle GetReplayWindow() const override { return kNoWindow; }

  // Set by the main frame once every pane exists.
  CTopBar* m_pTopBar = nullptr;
  CChartView* m_pChartView = nullptr;
  CYULView* m_pRatioView = nullptr;

 private:
  IEventLoop* m_pLoop = nullptr;
  WindowHandle m_handle = kNoWindow;
};

}  // namespace yul
