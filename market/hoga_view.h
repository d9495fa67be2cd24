#pragma once
// The live order book with its tick list and memo.
// For now an empty pane that takes its place in the main frame and its
// messages.

#include <wx/window.h>

#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"
#include "session/hoga_view_link.h"

namespace yul {

class CDataManager;
class IPayloadDecoder;

class CHogaView : public wxWindow, public IMessageTarget, public IHogaViewLink {
 public:
  CHogaView() = default;
  ~CHogaView() override;
  bool Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
              const IPayloadDecoder& decoder);
  WindowHandle Handle() const { return m_registration.Handle(); }
  // Gives up the handle (its children's too): no message or timer reaches
  // them any more. The main frame does this before the event loop or the
  // window goes.
  void Detach();

  CDataManager* DataManager() const { return m_pDataManager; }
  const IPayloadDecoder* Decoder() const { return m_pDecoder; }

  void OnMessage(WindowMessage&) override {}

  // The socket's routing. Until the book is built here, its packets are
  // freed on arrival; it shows no stock and has no replay window.
  void PushPacket(std::unique_ptr<Packet> packet) override { packet.reset(); }
  std::u16string GetCurrentCode() const override { return {}; }
  WindowHandle GetReplayWindow() const override { return kNoWindow; }

  // The panes this view tells of its stock, by handle; set by the main
  // frame once every pane exists.
  WindowHandle m_pTopBar = kNoWindow;
  WindowHandle m_pChartView = kNoWindow;
  WindowHandle m_pRatioView = kNoWindow;

 private:
  LoopRegistration m_registration;
  CDataManager* m_pDataManager = nullptr;
  const IPayloadDecoder* m_pDecoder = nullptr;
};

}  // namespace yul
