#pragma once
// Sending (not posting) a window message: the receiving window handles it at
// once, on the calling (UI) thread, as a direct call.

#include "platform/core/window_message.h"

class wxWindow;

namespace yul {

// False when the window does not take window messages (is no IMessageTarget).
bool SendWindowMessage(wxWindow* window, WindowMessage& message);
bool SendWindowMessage(wxWindow* window, WindowMessage&& message);

}  // namespace yul
