/*
 * Delivers a message at once by calling OnMessage on the window, when the window is an
 * IMessageTarget.
 */
#include "platform/ui/send_message.h"

#include <wx/window.h>

namespace yul {

bool SendWindowMessage(wxWindow* window, WindowMessage& message) {
  auto* target = dynamic_cast<IMessageTarget*>(window);
  if (target == nullptr) return false;
  target->OnMessage(message);
  return true;
}

// A temporary binds to the reference overload and is destroyed after the handler returns.
bool SendWindowMessage(wxWindow* window, WindowMessage&& message) { return SendWindowMessage(window, message); }

}  // namespace yul
