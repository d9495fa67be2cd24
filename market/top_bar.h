#pragma once
// The strip across the top of the main window (scan modes, market filter,
// stock search). For now an empty bar; the main frame gives it its height.

#include <wx/window.h>

#include "platform/core/event_loop.h"
#include "platform/core/loop_registration.h"

namespace yul {

class CDataManager;
class IHogaQuoteSource;
class IPayloadDecoder;

class CTopBar : public wxWindow, public IMessageTarget {
 public:
  CTopBar() = default;
  ~CTopBar() override;
  bool Create(wxWindow* parent, int id, IEventLoop& loop, CDataManager& dataManager,
              const IPayloadDecoder& decoder);
  WindowHandle Handle() const { return m_registration.Handle(); }
  // Gives up the handle (its children's too): no message or timer reaches
  // them any more. The main frame does this before the event loop or the
  // window goes.
  void Detach();

  CDataManager* DataManager() const { return m_pDataManager; }
  const IPayloadDecoder* Decoder() const { return m_pDecoder; }

  // The order-book view whose UM_QUOTE_CHANGED names the quote to show;
  // set by the main frame once the panes exist.
  void SetQuoteSource(const IHogaQuoteSource* source) { m_pQuoteSource = source; }
  const IHogaQuoteSource* QuoteSource() const { return m_pQuoteSource; }

  void OnMessage(WindowMessage&) override {}

 private:
  LoopRegistration m_registration;
  CDataManager* m_pDataManager = nullptr;
  const IPayloadDecoder* m_pDecoder = nullptr;
  const IHogaQuoteSource* m_pQuoteSource = nullptr;
};

}  // namespace yul
