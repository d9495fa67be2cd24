#pragma once
// The per-minute ratio pane of the ask and bid quantities.
// For now an empty pane that takes its place in the main frame and its
// messages.

#include <wx/window.h>

#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"

namespace yul {

class CDataManager;
class IPayloadDecoder;

class CYULView : public wxWindow, public IMessageTarget {
 public:
  CYULView() = default;
  ~CYULView() override;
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

 private:
  LoopRegistration m_registration;
  CDataManager* m_pDataManager = nullptr;
  const IPayloadDecoder* m_pDecoder = nullptr;
};

}  // namespace yul
